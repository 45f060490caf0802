// The most crowded stage play can build: area 1 stage 1 with 150 awake enemies, 32 rescued followers walking
// behind the player, 200 bullets in flight and the slime boss split into its twelve fragments. The whole
// frame (no drawing), Box2D's step included, with its parts beside it. Target: at most 2 ms a frame.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/BenchStage.h"
#include "core/AppData.h"
#include "enemies/Boss3Big.h"
#include "enemies/Boss3Small.h"
#include "enemies/EnemyManager.h"
#include "engine/app/HeadlessHarness.h"
#include "engine/core/Random.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Template.h"
#include "engine/scene/GameObject.h"
#include "play/GameController.h"
#include "player/Player.h"
#include "player/Zadova.h"
#include "player/ZadovaManager.h"
#include "player/weapons/Bullet.h"
#include "player/weapons/ShotProcess.h"

namespace {

constexpr int kEnemies = 150, kFollowers = 32, kBullets = 200;

void BM_WorstStage(benchmark::State& state) {
    eng::HeadlessHarness h(ZOMBIE_TEST_ASSETS);
    GameController* started = bench_stage::Start(h, state, 1, 1);
    if (!started) return;
    GameController& gc = *started;
    auto& reg = dynamic_cast<EnemyManager&>(*gc.EnemyMgr);
    AppData& app = *AppData::Instance();
    eng::Random::Seed(5);

    std::vector<eng::Handle<AbstractEnemy>> enemies;
    for (int i = 0; i < kEnemies; ++i) {
        eng::Vec3 pos{eng::Random::Range(60.0f, 690.0f), eng::Random::Range(500.0f, 1400.0f), 0};
        int seq = reg.CreateEnemyByKeyAndPos(1, pos);
        if (AbstractEnemy* e = reg.Find(gc.GetNowPosSceneId(pos), seq)) {
            e->SearchedAction();
            enemies.emplace_back(e);
        }
    }
    // The slime's fragments as its split leaves them (its three colours, from area 3's own pool rows).
    int fragments = 0;
    for (int i = 0; i < Boss3Big::SmallCount; ++i) {
        PopEnemyEntity row = app.Db().GetPopEnemyByKey(3, 0, 0, 32 + i % 3);
        if (row.EnemyId == 0) continue;
        const int section = 1 + i % 2;
        row.AreaId = 1;
        row.StageId = 1;
        row.SceneId = section;
        row.FloorId = 1;
        row.SequenceNo = 2000 + i;
        row.PopPositionX = eng::Random::Range(0.15f, 0.85f);
        row.PopPositionY = section == 1 ? eng::Random::Range(0.4f, 1.0f) : eng::Random::Range(0.0f, 0.3f);
        reg.SetPopEnemyListFirst(section, {row});
        reg.DoorTargetCheck(section, row.SequenceNo);
        if (AbstractEnemy* e = reg.Find(section, row.SequenceNo)) {
            e->SearchedAction();
            enemies.emplace_back(e);
            fragments += dynamic_cast<Boss3Small*>(e) != nullptr;
        }
    }
    // Followers rescued and walking on the player's trail.
    auto* followers = dynamic_cast<ZadovaManager*>(gc.ZadovaMgr.get());
    auto follower = eng::Resources::Load<eng::Template>("Templates/S5/Gimmicks/Zadova");
    eng::Transform* world = gc.StageRectWorldList[0].Get();
    std::vector<eng::Handle<Zadova>> caravan;
    for (int i = 0; followers && follower && i < kFollowers; ++i) {
        eng::GameObject* root = follower->Instantiate(world);
        root->transform().SetLocalPosition({60.0f + 20.0f * static_cast<float>(i), 300.0f, 0});
        GimmickEntity row;
        row.AreaId = 1;
        row.StageId = 1;
        row.SceneId = 1;
        row.FloorId = 1;
        row.GimmickId = static_cast<int>(ConstValue::GimmickId::Zadova);
        GimmickEntity::TargetList targets;
        targets.Add(static_cast<int>(ConstValue::GimmickTarget::Serif), {101});
        targets.Add(static_cast<int>(ConstValue::GimmickTarget::SequanceNo), {static_cast<float>(100 + i)});
        row.TargetPatternAndIdList = targets;
        followers->CreateZadova(*root, {1, 1, 1}, gc, row);
        if (Zadova* z = followers->GetNewZadova()) {
            z->Rescue();
            caravan.emplace_back(z);
        }
    }
    // The character outlasts the run and its weapons stay out of it: the scene stays as crowded throughout.
    if (gc.PlayerData) gc.PlayerData->NowHp = 1e6f;
    // Bullets from the bottom of the stage fanning upward through the crowd, harmless so that the crowd
    // stays; topped up (untimed) before each frame to 200 in flight.
    auto bulletTemplate = eng::Resources::Load<eng::Template>("Templates/Game/Weapons/MachineGunBullet");
    std::vector<eng::Handle<Bullet>> bullets;
    int launched = 0;
    auto topUp = [&] {
        std::erase_if(bullets, [](const eng::Handle<Bullet>& b) { return !b.Get(); });
        while (bulletTemplate && bullets.size() < kBullets) {
            const int k = launched++;
            const eng::Vec3 from = world->position() + eng::Vec3{static_cast<float>(40 + (k % 17) * 40),
                                                                 static_cast<float>(200 + (k % 7) * 40), 0};
            Bullet* b = ShotProcess::Shot(bulletTemplate, &gc, 0, 900, from,
                                          static_cast<float>(k % 9) * 10.0f - 40.0f, 0,
                                          WeaponType::MachineGun, 1200.0f);
            if (!b) break;
            bullets.emplace_back(b);
        }
    };
    topUp();
    h.Frames(2);
    bench_stage::TimeFrames(state, h, topUp);
    int awake = 0;
    for (auto& e : enemies) awake += e.Get() != nullptr;
    int walking = 0;
    for (auto& z : caravan) walking += z.Get() != nullptr;
    state.counters["enemies"] = awake;
    state.counters["fragments"] = fragments;
    state.counters["followers"] = walking;
    state.counters["bullets"] = static_cast<double>(bullets.size());
}
BENCHMARK(BM_WorstStage)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(200);

}  // namespace
