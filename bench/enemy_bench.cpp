// 150 awake enemies on area 1 stage 1: the whole frame (no drawing), Box2D's step included, with its parts
// (the enemies' decisions, sight casts and movement in Update; the physics step) beside it.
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
    bench_stage::TimeFrames(state, h);
    int awake = 0;
    for (auto& e : enemies) awake += e.Get() != nullptr;
    state.counters["awake"] = awake;
}
BENCHMARK(BM_HundredFiftyAwakeEnemies)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(200);

}  // namespace
