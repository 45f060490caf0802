#pragma once
// The game scene of a stage entered straight for a benchmark, with the character chosen and the tutorials
// and the stick question answered as for a player who played it before; runs until play has begun.
#include <benchmark/benchmark.h>

#include <string>

#include "core/AppData.h"
#include "enemies/AbstractEnemy.h"
#include "engine/app/HeadlessHarness.h"
#include "engine/scene/GameObject.h"
#include "play/DirectStart.h"
#include "play/GameController.h"

namespace bench_stage {

/// Runs one enemy's frame from outside (its Update is what the frame loop calls).
struct FrameOf : AbstractEnemy {
    static void Run(AbstractEnemy& e) { static_cast<FrameOf&>(e).Update(); }
};

/// The play controller once play has begun, or null (the benchmark is then skipped with the reason).
inline GameController* Start(eng::HeadlessHarness& h, benchmark::State& state, int area, int stage) {
    std::string error;
    if (!DirectStart::StartGameScene(h.engine(), area, stage, &error)) {
        state.SkipWithError(error.c_str());
        return nullptr;
    }
    AppData& app = *AppData::Instance();
    app.RetryFlag = true;
    app.SaveData().SetConfirmPuniCon(true);
    auto tutorials = app.SaveData().TutorialState();
    for (auto& t : tutorials) t = 1;
    app.SaveData().SetTutorialState(tutorials);
    auto gc = [] { return eng::GameObject::FindObjectOfType<GameController>(); };
    if (!h.RunUntil([&] { return gc() && gc()->startFlag; }, 900)) {
        state.SkipWithError("the play did not begin");
        return nullptr;
    }
    return gc();
}

}  // namespace bench_stage
