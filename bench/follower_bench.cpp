// 32 rescued followers' per-frame step beside the physics step: 16 trace a trail of breadcrumbs in a
// section without waypoints, 16 stand behind a wall in a section of 8 waypoints and ask the route search
// every frame with their answer dropped each time (the worst case), or keep it as in play. Target: at most
// 0.3 ms a frame.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "core/AppData.h"
#include "enemies/EnemyManager.h"
#include "engine/app/HeadlessHarness.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Canvas.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Template.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/ToggleGroup.h"
#include "play/GameController.h"
#include "player/DetouringPosManager.h"
#include "player/OwnedPlayers.h"
#include "player/Player.h"
#include "player/PlayerParts.h"
#include "player/Zadova.h"
#include "player/ZadovaManager.h"

namespace {

// Times direct calls to Zadova::Update on 32 followers; no engine frame runs inside the timed
// loop, so the figure holds their step alone. The setup builds a small stage by hand: application
// data, a GameController with a player, the registry that creates the followers, a waypoint source
// and a wall. Half the followers are placed in section 1 and half in section 2. The benchmark's
// argument decides whether a follower's stored waypoint is cleared before its Update.
void BM_ThirtyTwoFollowersStep(benchmark::State& state) {
    eng::HeadlessHarness h(ZOMBIE_TEST_ASSETS);
    auto* app = eng::GameObject::Create("AppData")->AddComponent<AppData>();
    app->SaveData().SetHavePlayerId({1});
    // AppData gets a frame before the stage row and the scene list are read from it below.
    h.Frames(1);
    app->AreaId = 1;
    app->StageId = 1;
    app->SelectPlayerId = 1;
    app->Stamina = 100;
    auto* gc = eng::GameObject::Create("GameController")->AddComponent<GameController>();
    // GetNowStage can return null; stageData then keeps its default values.
    if (StageEntity* row = app->GetNowStage()) gc->stageData = *row;
    gc->sceneDataList = app->Db().GetSceneListByAreaIdAndStageIdAndPatternId(1, 1, 1);
    gc->EnemyMgr = std::make_unique<EnemyManager>(*gc, 5);

    auto* canvas = eng::GameObject::Create("GameCanvas", nullptr, true);
    canvas->AddComponent<eng::Canvas>();
    auto* world = eng::GameObject::Create("StageRectWorld1", &canvas->transform(), true)->rectTransform();
    world->pivot = {0, 0};
    world->sizeDelta = {750, 1034 * 5};
    world->anchoredPosition = {-375, -667};
    gc->StageRectWorldList = {world};
    auto playerTpl = eng::Resources::Load<eng::Template>("Templates/Player/Player");
    eng::GameObject* playerRoot = playerTpl->Instantiate(world);
    gc->PlayerRect = playerRoot->rectTransform();
    playerRoot->rectTransform()->SetLocalPosition({375, 1300, 0});
    gc->PlayerData = SelectedPlayer(*app);
    gc->PlayerData->InitPlay(*gc);
    gc->SetPlayerView(gc->PlayerData);
    gc->PlayerData->SetNowFloor(1);
    gc->startFlag = true;
    auto* body = playerRoot->GetComponent<PlayerParts>()->PlayerRigidbody.Get();
    // Forces and contacts do not change a kinematic body's velocity, so the one set next stays as
    // given.
    body->SetBodyType(eng::RigidbodyType2D::Kinematic);
    body->SetVelocity({0, 1});  // moving: the followers walk

    auto registry = std::make_unique<ZadovaManager>(*gc, false);
    // The raw pointer is taken before the move, because registry is null afterwards. The
    // controller owns the manager from then on, and reg is valid only as long as it does.
    ZadovaManager* reg = registry.get();
    gc->ZadovaMgr = std::move(registry);
    gc->DetouringPosMgr = std::make_unique<DetouringPosManager>(
        [gc](float x, float y, int section) { return gc->GetPos(x, y, section); },
        [](int section, int) {
            std::vector<DetouringPosEntity> rows;
            if (section != 2) return rows;
            // The waypoints zigzag upward: odd ones at x 0.15, even ones at 0.85, with y running
            // from 0.1 to 0.8. Each links only to its neighbours in the chain (1 to 2, 4 to 3 and
            // 5, 8 to 7), so a route from 8 to 1 has no shortcut and passes through all eight.
            for (int i = 1; i <= 8; ++i) {
                DetouringPosEntity w;
                w.SceneId = 2;
                w.FloorId = 1;
                w.SequenceNo = i;
                w.PosX = i % 2 ? 0.15f : 0.85f;
                w.PosY = 0.1f * static_cast<float>(i);
                if (i > 1) w.AdjoinTargetList.push_back(i - 1);
                if (i < 8) w.AdjoinTargetList.push_back(i + 1);
                rows.push_back(w);
            }
            return rows;
        });
    gc->DetouringPosMgr->SetDetouringPos(*world, 2, 1);
    // A wall across section 2 between the player (below it) and the followers standing above it.
    auto* wall = eng::GameObject::Create("Wall", world);
    wall->SetLayer(static_cast<int>(ConstValue::GameLayer::Wall1F));
    // Centred on x 375 and 600 wide, the wall covers x 75 to 675. The straight line from each
    // routed follower (x 60 to 660, y 1700) to the player at (375, 1300) crosses it, even from x
    // 60, which lies outside the wall's edge.
    wall->transform().SetLocalPosition({375, 1500, 0});
    wall->AddComponent<eng::BoxCollider2D>()->SetSize({600, 40});

    auto tpl = eng::Resources::Load<eng::Template>("Templates/S5/Gimmicks/Zadova");
    std::vector<Zadova*> followers;
    for (int i = 0; i < 32; ++i) {
        eng::GameObject* root = tpl->Instantiate(world);
        const bool routed = i >= 16;
        const float x = 60.0f + 40.0f * static_cast<float>(i % 16);
        // The x positions repeat after 16, so followers 0 and 16 both get 60. The trail group
        // climbs in steps of 10 from y 400 to 550, while the routed group shares y 1700.
        root->transform().SetLocalPosition({x, routed ? 1700.0f : 400.0f + 10.0f * static_cast<float>(i), 0});
        GimmickEntity row;
        row.AreaId = 1;
        row.StageId = 1;
        row.SceneId = routed ? 2 : 1;
        row.FloorId = 1;
        row.GimmickId = static_cast<int>(ConstValue::GimmickId::Zadova);
        GimmickEntity::TargetList targets;
        targets.Add(static_cast<int>(ConstValue::GimmickTarget::CreateEnemy), {901});
        targets.Add(static_cast<int>(ConstValue::GimmickTarget::Serif), {101});
        targets.Add(static_cast<int>(ConstValue::GimmickTarget::SequanceNo), {1});
        row.TargetPatternAndIdList = targets;
        reg->CreateZadova(*root, {1, 1, 1}, *gc, row);
        Zadova* z = reg->GetNewZadova();
        z->Rescue();
        followers.push_back(z);
    }
    h.Frames(2);  // the followers start; the physics world holds every collider

    for (auto _ : state) {
        for (Zadova* z : followers) {
            // Keeps the trail from running out however long the benchmark runs: a list of 7 grows
            // to 27, the new points rising from y 1000 to 1285. A follower whose list is null is
            // left alone.
            if (z->MoveTargetPosList && z->MoveTargetPosList->size() < 8)
                for (int k = 0; k < 20; ++k) z->MoveTargetPosList->push_back({375, 1000.0f + 15.0f * k});
            if (state.range(0)) z->detouringPos.reset();
            z->Update();
        }
        benchmark::ClobberMemory();
    }
    state.counters["followers"] = static_cast<double>(followers.size());
}
// Argument 1: every routed follower asks again each frame; 0: it keeps its waypoint as in play.
BENCHMARK(BM_ThirtyTwoFollowersStep)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

}  // namespace
