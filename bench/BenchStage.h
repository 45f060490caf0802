#pragma once
// The game scene of a stage entered straight for a benchmark, with the character chosen and the tutorials
// and the stick question answered as for a player who played it before; runs until play has begun.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>

#include "core/AppData.h"
#include "enemies/AbstractEnemy.h"
#include "engine/app/Engine.h"
#include "engine/app/HeadlessHarness.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/GameObject.h"
#include "play/DirectStart.h"
#include "play/GameController.h"

namespace bench_stage {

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

/// Milliseconds a frame, means over the timed frames: the whole frame (Box2D's step included), and its parts
/// as the engine's frame profile and the physics world's solver clock measured them inside those frames.
struct FrameTimes {
    double wholeMs = 0;    // the engine's whole frame, as the benchmark's time
    double physicsMs = 0;  // the physics step: transforms in and out, Box2D's step, the callbacks
    double box2dMs = 0;    // Box2D's own step within it
    double fixedMs = 0;    // every FixedUpdate
    double updateMs = 0;   // Start, input, Update and the routines
    double lateMs = 0;     // animators, tweens, LateUpdate
    double endMs = 0;      // destroys and scene loads
};

/// Times whole frames: each iteration runs one frame of the engine (each object's Update once, the physics
/// step with Box2D's), which is the benchmark's manual time. between() runs untimed before each frame (to
/// keep a scene as busy as it was: relaunching bullets, say). Reports the parts as counters.
template <class Between>
FrameTimes TimeFrames(benchmark::State& state, eng::HeadlessHarness& h, Between between) {
    using clock = std::chrono::steady_clock;
    eng::Engine& engine = h.engine();
    eng::PhysicsWorld* world = eng::PhysicsWorld::Current();
    engine.ResetProfile();
    engine.SetProfiling(true);
    if (world) {
        world->ResetSolverMs();
        world->SetMeasureSolver(true);
    }
    double whole = 0;
    for (auto _ : state) {
        between();
        auto t0 = clock::now();
        h.Frames(1);
        auto t1 = clock::now();
        whole += std::chrono::duration<double, std::milli>(t1 - t0).count();
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
    }
    engine.SetProfiling(false);
    if (world) world->SetMeasureSolver(false);
    const eng::FrameProfile& p = engine.profile();
    const double n = std::max(1.0, static_cast<double>(state.iterations()));
    FrameTimes t{whole / n,           p.physicsMs / n, world ? world->solverMs() / n : 0,
                 p.fixedUpdateMs / n, p.updateMs / n,  p.lateUpdateMs / n,
                 p.endMs / n};
    state.counters["whole_frame_ms"] = t.wholeMs;
    state.counters["physics_step_ms"] = t.physicsMs;
    state.counters["box2d_step_ms"] = t.box2dMs;
    state.counters["step_over_box2d"] = t.box2dMs > 0 ? t.physicsMs / t.box2dMs : 0;
    state.counters["fixed_update_ms"] = t.fixedMs;
    state.counters["update_ms"] = t.updateMs;
    state.counters["late_update_ms"] = t.lateMs;
    state.counters["frame_end_ms"] = t.endMs;
    return t;
}

inline FrameTimes TimeFrames(benchmark::State& state, eng::HeadlessHarness& h) {
    return TimeFrames(state, h, [] {});
}

}  // namespace bench_stage
