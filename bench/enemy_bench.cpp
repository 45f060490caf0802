// 150 awake enemies on area 1 stage 1: their decisions, sight casts and movement once per frame, measured
// apart from the physics step; Box2D's own step of the same scene and the whole frame (drawing included) are
// reported beside it.
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/BenchStage.h"
#include "enemies/EnemyManager.h"
#include "engine/app/HeadlessHarness.h"
#include "engine/core/Random.h"
#include "play/GameController.h"

namespace {

void BM_HundredFiftyAwakeEnemies(benchmark::State& state) {
    eng::HeadlessHarness h(ZOMBIE_TEST_ASSETS);
    GameController* gc = bench_stage::Start(h, state, 1, 1);
    if (!gc) return;
    auto& reg = dynamic_cast<EnemyManager&>(*gc->EnemyMgr);
    eng::Random::Seed(5);
    std::vector<eng::Handle<AbstractEnemy>> enemies;
    for (int i = 0; i < 150; ++i) {
        eng::Vec3 pos{eng::Random::Range(60.0f, 690.0f), eng::Random::Range(500.0f, 1400.0f), 0};
        int seq = reg.CreateEnemyByKeyAndPos(1, pos);
        if (AbstractEnemy* e = reg.Find(gc->GetNowPosSceneId(pos), seq)) {
            e->SearchedAction();
            enemies.emplace_back(e);
        }
    }
    h.Frames(2);
    const bench_stage::FrameTimes t = bench_stage::TimeFrames(state, h, [&] {
        for (auto& e : enemies)
            if (AbstractEnemy* p = e.Get()) bench_stage::FrameOf::Run(*p);
    });
    state.counters["enemies_ms"] = t.ownMs;
    state.counters["whole_frame_ms"] = t.frameMs;
    state.counters["box2d_step_ms"] = t.box2dMs;
    state.counters["awake"] = static_cast<double>(enemies.size());
}
BENCHMARK(BM_HundredFiftyAwakeEnemies)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(200);

}  // namespace
