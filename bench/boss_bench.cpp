// The slime boss of area 3 split into its twelve fragments, all awake and fighting, with forty homing shots
// in flight: the whole frame (no drawing), Box2D's step included, with its parts beside it.
#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

#include "bench/BenchStage.h"
#include "enemies/Boss3Big.h"
#include "enemies/Boss3Small.h"
#include "enemies/EnemyManager.h"
#include "enemies/EnemyThrowItem.h"
#include "engine/app/HeadlessHarness.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Template.h"
#include "engine/scene/GameObject.h"
#include "play/GameController.h"
#include "player/Player.h"
#include "tests/player/TestStriker.h"

namespace {

void BM_SlimeSplitWithShotsInFlight(benchmark::State& state) {
    eng::HeadlessHarness h(ZOMBIE_TEST_ASSETS);
    if (!bench_stage::Start(h, state, 3, 0)) return;
    auto gc = [] { return eng::GameObject::FindObjectOfType<GameController>(); };
    auto slime = [] { return eng::GameObject::FindObjectOfType<Boss3Big>(); };
    if (!h.RunUntil([&] { return gc()->bossAnimeCount == 0 && slime(); }, 600)) {
        state.SkipWithError("the fight did not begin");
        return;
    }
    // One blow takes the slime to half: it splits into its twelve fragments.
    eng::GameObject* weapon = eng::GameObject::Create("Weapon", gc()->StageRectWorldList[0].Get(), true);
    weapon->tag = "Script";
    weapon->SetLayer(static_cast<int>(ConstValue::GameLayer::Weapon));
    // A weapon striking once (the weapon-hit contract).
    auto* blow = weapon->AddComponent<weapon_test::TestStriker>();
    blow->damage = 100000;
    blow->useCount = 1;
    slime()->HitTriggerAction(*weapon);
    auto fragments = [] { return eng::GameObject::FindObjectsOfType<Boss3Small>(); };
    if (!h.RunUntil([&] { return fragments().size() == Boss3Big::SmallCount && !slime(); }, 300)) {
        state.SkipWithError("the slime did not split");
        return;
    }
    std::vector<eng::Handle<AbstractEnemy>> enemies;
    for (Boss3Small* f : fragments()) {
        f->SearchedAction();
        enemies.emplace_back(f);
    }
    // Forty homing shots around the stage, all flying at the player.
    auto shot = eng::Resources::Load<eng::Template>("Templates/S5/Enemies/Shots/Boss4HomingShot");
    std::vector<eng::Handle<EnemyThrowItem>> shots;
    for (int i = 0; shot && i < 40; ++i) {
        eng::GameObject* obj = shot->Instantiate(gc()->OverLayObjContainer.Get());
        auto* item = obj ? obj->GetComponentInChildren<EnemyThrowItem>() : nullptr;
        if (!item) continue;
        eng::Vec3 at =
            gc()->StageRectWorldList[0]->position() + eng::Vec3{60.0f + 16 * i, 600.0f + 10 * i, 0};
        item->HomingInit(
            *gc(), [](eng::Collider2D&, EnemyThrowItem&) {}, 0, gc()->OverLayObjContainer.Get(), {},
            {1, 1, 1}, at, gc()->PlayerBodyAreaRect(), 200, false,
            EnemyThrowItem::TriggerActionStatus::Continuation, std::nullopt, 0);
        shots.emplace_back(item);
    }
    // The character outlasts the run: the scene stays a fight throughout.
    if (gc()->PlayerData) gc()->PlayerData->NowHp = 1e6f;
    h.Frames(2);
    bench_stage::TimeFrames(state, h);
    int fighting = 0, flying = 0;
    for (auto& e : enemies) fighting += e.Get() != nullptr;
    for (auto& s : shots) flying += s.Get() != nullptr;
    state.counters["fragments_left"] = fighting;
    state.counters["shots_left"] = flying;
    state.counters["fragments"] = static_cast<double>(enemies.size());
    state.counters["shots"] = static_cast<double>(shots.size());
}
BENCHMARK(BM_SlimeSplitWithShotsInFlight)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(200);

}  // namespace
