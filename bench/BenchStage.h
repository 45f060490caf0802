#pragma once
// The game scene of a stage entered straight for a benchmark, with the character chosen and the tutorials
// and the stick question answered as for a player who played it before; runs until play has begun.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "core/AppData.h"
#include "enemies/AbstractEnemy.h"
#include "engine/app/HeadlessHarness.h"
#include "engine/physics/PhysicsWorld.h"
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

/// Mean milliseconds a frame: our own work, the whole frame after it, and Box2D's own step of the scene.
struct FrameTimes {
    double ownMs = 0, frameMs = 0, box2dMs = 0;
};

/// Times each iteration's own work (ownWork()), then one whole frame and Box2D's own step of the same
/// scene beside it; the benchmark's manual time is the own work alone.
template <class OwnWork>
FrameTimes TimeFrames(benchmark::State& state, eng::HeadlessHarness& h, OwnWork ownWork) {
    using clock = std::chrono::steady_clock;
    auto ms = [](clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); };
    FrameTimes sum;
    eng::PhysicsWorld* world = eng::PhysicsWorld::Current();
    for (auto _ : state) {
        auto t0 = clock::now();
        ownWork();
        auto t1 = clock::now();
        h.Frames(1);  // the whole frame: the physics step and every object's own frame again
        auto t2 = clock::now();
        if (world) world->SimulateSolverOnly(1.0f / 30);
        auto t3 = clock::now();
        sum.ownMs += ms(t1 - t0);
        sum.frameMs += ms(t2 - t1);
        sum.box2dMs += ms(t3 - t2);
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
    }
    const double n = static_cast<double>(state.iterations());
    return {sum.ownMs / n, sum.frameMs / n, sum.box2dMs / n};
}

}  // namespace bench_stage
