// 150 awake enemies on area 1 stage 1: their decisions, sight casts and movement once per frame, measured
// apart from the physics step; Box2D's own step of the same scene and the whole frame (drawing included) are
// reported beside it.
#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

#include "bench/BenchStage.h"
#include "core/AppData.h"
#include "enemies/EnemyManager.h"
#include "engine/app/HeadlessHarness.h"
#include "engine/core/Random.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/GameObject.h"
#include "play/DirectStart.h"
#include "play/GameController.h"

namespace {

void BM_HundredFiftyAwakeEnemies(benchmark::State& state) {
    eng::HeadlessHarness h(ZOMBIE_TEST_ASSETS);
    GameController* started = bench_stage::Start(h, state, 1, 1);
    if (!started) return;
    auto gc = [started] { return started; };
    auto& reg = dynamic_cast<EnemyManager&>(*gc()->EnemyMgr);
    eng::Random::Seed(5);
    std::vector<eng::Handle<AbstractEnemy>> enemies;
    for (int i = 0; i < 150; ++i) {
        eng::Vec3 pos{eng::Random::Range(60.0f, 690.0f), eng::Random::Range(500.0f, 1400.0f), 0};
        int seq = reg.CreateEnemyByKeyAndPos(1, pos);
        if (AbstractEnemy* e = reg.Find(gc()->GetNowPosSceneId(pos), seq)) {
            e->SearchedAction();
            enemies.emplace_back(e);
        }
    }
    h.Frames(2);
    using clock = std::chrono::steady_clock;
    double enemyMs = 0, frameMs = 0, solverMs = 0;
    eng::PhysicsWorld* world = eng::PhysicsWorld::Current();
    for (auto _ : state) {
        auto t0 = clock::now();
        for (auto& e : enemies)
            if (AbstractEnemy* p = e.Get()) bench_stage::FrameOf::Run(*p);
        auto t1 = clock::now();
        h.Frames(1);  // the whole frame: the physics step and every object's own frame again
        auto t2 = clock::now();
        if (world) world->SimulateSolverOnly(1.0f / 30);  // Box2D's own step of the same scene
        auto t3 = clock::now();
        solverMs += std::chrono::duration<double, std::milli>(t3 - t2).count();
        enemyMs += std::chrono::duration<double, std::milli>(t1 - t0).count();
        frameMs += std::chrono::duration<double, std::milli>(t2 - t1).count();
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
    }
    double n = static_cast<double>(state.iterations());
    state.counters["enemies_ms"] = enemyMs / n;
    state.counters["whole_frame_ms"] = frameMs / n;
    state.counters["box2d_step_ms"] = solverMs / n;
    state.counters["awake"] = static_cast<double>(enemies.size());
}
BENCHMARK(BM_HundredFiftyAwakeEnemies)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(200);

}  // namespace
