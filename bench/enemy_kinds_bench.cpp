// 300 awake enemies of mixed kinds and 100 thrown items in flight on area 3 stage 1: the whole frame (no
// drawing), Box2D's step included, with its parts (the enemies' and items' Update, the physics step) beside
// it.
#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

#include "bench/BenchStage.h"
#include "core/AppData.h"
#include "core/MyLibrary.h"
#include "enemies/EnemyManager.h"
#include "enemies/EnemyThrowItem.h"
#include "engine/app/HeadlessHarness.h"
#include "engine/core/Random.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Template.h"
#include "engine/scene/GameObject.h"
#include "play/DirectStart.h"
#include "play/GameController.h"

namespace {

/// The kinds met in areas 1 to 3 (the nest left out: it would keep adding enemies).
constexpr int KINDS[] = {1, 2, 4, 5, 6, 7, 8, 11, 12, 14};
const char* const ITEMS[] = {"Stone", "GrowingShot", "HomingShot", "WaterGust"};

void BM_ThreeHundredMixedEnemiesAndAHundredThrownItems(benchmark::State& state) {
    eng::HeadlessHarness h(ZOMBIE_TEST_ASSETS);
    GameController* started = bench_stage::Start(h, state, 3, 1);
    if (!started) return;
    GameController& c = *started;
    auto& reg = dynamic_cast<EnemyManager&>(*c.EnemyMgr);
    eng::Random::Seed(5);
    std::vector<eng::Handle<AbstractEnemy>> enemies;
    for (int i = 0; i < 300; ++i) {
        const int id = KINDS[i % std::size(KINDS)];
        // Sections 1 and 2, within the player's reach: all of them awake and in the physics world.
        const int section = 1 + i % 2;
        PopEnemyEntity row;
        row.AreaId = 3;
        row.StageId = 1;
        row.SceneId = section;
        row.FloorId = 1;
        row.PatternId = 1;
        row.SequenceNo = 1000 + i;
        row.EnemyId = id;
        row.PopPositionX = eng::Random::Range(0.1f, 0.9f);
        row.PopPositionY = section == 1 ? eng::Random::Range(0.3f, 1.0f) : eng::Random::Range(0.0f, 0.3f);
        row.Scale = 1;
        row.ColorR = row.ColorG = row.ColorB = 220;
        row.ImagePath = std::vector<std::string>{std::to_string(id)};
        row.PopProbability = 100;
        reg.SetPopEnemyListFirst(section, {row});
        reg.DoorTargetCheck(section, row.SequenceNo);
        if (AbstractEnemy* e = reg.Find(section, row.SequenceNo)) {
            e->SearchedAction();
            enemies.emplace_back(e);
        }
    }
    std::vector<eng::Handle<EnemyThrowItem>> items;
    eng::Transform* floor = c.StageRectWorldList[0].Get();
    for (int i = 0; i < 100; ++i) {
        auto templ = eng::Resources::Load<eng::Template>(std::string("Templates/S5/Enemies/ThrowItems/") +
                                                         ITEMS[i % 4]);
        eng::GameObject* obj = templ ? templ->Instantiate(floor) : nullptr;
        eng::GameObject* script = obj ? MyLibrary::SelectChildByTag(*obj, "Script") : nullptr;
        auto* item = script ? script->GetComponent<EnemyThrowItem>() : nullptr;
        if (!item) continue;
        // Within the culling distance of the player, so they stay in flight.
        eng::Vec3 pos = c.GetPos(eng::Random::Range(0.1f, 0.9f), eng::Random::Range(0.1f, 1.3f), 1);
        eng::Vec2 v{eng::Random::Range(-30.0f, 30.0f), eng::Random::Range(-30.0f, 30.0f)};
        if (i % 4 == 2)
            item->HomingInit(c, nullptr, 0, floor, {}, {1, 1, 1}, pos,
                             enemies[static_cast<size_t>(i)]->parent(), 30, true,
                             EnemyThrowItem::TriggerActionStatus::Continuation, v, 0);
        else
            item->Init(c, nullptr, 0, floor, v, {}, {1, 1, 1}, pos, true,
                       EnemyThrowItem::TriggerActionStatus::Continuation);
        items.emplace_back(item);
    }
    h.Frames(2);
    bench_stage::TimeFrames(state, h);
    int alive = 0, flying = 0;
    for (auto& e : enemies) alive += e.Get() != nullptr;
    for (auto& i : items) flying += i.Get() != nullptr;
    state.counters["enemies"] = alive;
    state.counters["items"] = flying;
}
BENCHMARK(BM_ThreeHundredMixedEnemiesAndAHundredThrownItems)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(200);

}  // namespace
