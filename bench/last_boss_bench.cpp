// The last boss on 7-0 with its summons out (the growing boss, the throwing boss, the slime and the queen),
// the two statues still standing and a full volley of 28 frames in flight: the whole frame (no drawing),
// Box2D's step included, with its parts beside it and the frame without Box2D's own step.
#include <benchmark/benchmark.h>

#include "bench/BenchStage.h"
#include "enemies/Boss3Big.h"
#include "enemies/Boss4.h"
#include "enemies/Boss7.h"
#include "enemies/EnemyManager.h"
#include "enemies/EnemyThrowItem.h"
#include "engine/app/HeadlessHarness.h"
#include "engine/scene/GameObject.h"
#include "play/GameController.h"
#include "player/Player.h"
#include "tests/player/TestStriker.h"

namespace {

void BM_LastBossWithSummonsStatuesAndAFullVolley(benchmark::State& state) {
    eng::HeadlessHarness h(ZOMBIE_TEST_ASSETS);
    if (!bench_stage::Start(h, state, 7, 0)) return;
    auto gc = [] { return eng::GameObject::FindObjectOfType<GameController>(); };
    auto boss = [] { return eng::GameObject::FindObjectOfType<Boss7>(); };
    if (!h.RunUntil([&] { return gc()->bossAnimeCount == 0 && boss() && boss()->MoveFlag(); }, 900)) {
        state.SkipWithError("the fight did not begin");
        return;
    }
    if (gc()->PlayerData) gc()->PlayerData->NowHp = 1e6f;
    // One blow to just below half: the statues 1 to 4 light and summon; 5 and 6 stand.
    eng::GameObject* weapon = eng::GameObject::Create("Weapon", gc()->StageRectWorldList[0].Get(), true);
    weapon->tag = "Script";
    weapon->SetLayer(static_cast<int>(ConstValue::GameLayer::Weapon));
    auto* blow = weapon->AddComponent<weapon_test::TestStriker>();
    blow->damage = static_cast<int>(boss()->EnemyData().Hp * 0.52f);
    blow->useCount = 1;
    boss()->HitTriggerAction(*weapon);
    if (!h.RunUntil([&] { return boss() && !boss()->WaitSummonFlag(); }, 600)) {
        state.SkipWithError("the summoning did not end");
        return;
    }
    h.Seconds(3);  // the summons' entrances
    EnemyManager* registry = EnemyManager::Of(gc());
    const int summons = registry ? registry->ServiveSummonBossCount() - 1 : 0;
    const bool slime = eng::GameObject::FindObjectOfType<Boss3Big>() != nullptr;
    const bool queen = eng::GameObject::FindObjectOfType<Boss4>() != nullptr;
    eng::Handle<Boss7> last(boss());
    // Keeps a whole sequence's worth of frames (28) in flight, fired as its longest fans.
    auto volley = [&] {
        Boss7* b = last.Get();
        if (b && eng::GameObject::FindObjectsOfType<EnemyThrowItem>().size() < 28)
            for (int i = 0; i < 4; ++i) b->shotFrame(7);
    };
    volley();
    h.Frames(2);
    bench_stage::FrameTimes t = bench_stage::TimeFrames(state, h, volley);
    if (gc()->PlayerData) gc()->PlayerData->NowHp = 1e6f;
    state.counters["without_box2d_ms"] = t.wholeMs - t.box2dMs;
    state.counters["summons"] = summons;
    state.counters["slime_and_queen"] = (slime ? 1 : 0) + (queen ? 1 : 0);
    state.counters["statues_standing"] = static_cast<double>(gc()->StatueDict.size());
    state.counters["frames_in_flight"] =
        static_cast<double>(eng::GameObject::FindObjectsOfType<EnemyThrowItem>().size());
}
BENCHMARK(BM_LastBossWithSummonsStatuesAndAFullVolley)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(200);

}  // namespace
