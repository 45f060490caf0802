#pragma once
// Followers in a play of area 1 stage 1 without its scene (PlayFixture): the registry handed to the play
// controller, followers made from their real template and a gimmick row built here, walls on the first
// floor's wall layer, a striking object of the player's weapons, and the enemy registry recording the
// enemies a dead follower turns into.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "PlayerTestSupport.h"
#include "enemies/EnemyManager.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/Canvas.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Template.h"
#include "player/Zadova.h"
#include "player/ZadovaManager.h"
#include "player/weapons/IWeaponHit.h"
#include "tests/player/TestStriker.h"

namespace zadova_test {

/// A striking object of the player's weapons: answers damage (1) for every hit, counts them.
struct TestStrike : weapon_test::TestStriker {
    TestStrike() { damage = 1; }
};

/// The stage's enemy registry, recording the enemies created from pop rows instead of making them.
class RecordingEnemies : public EnemyManager {
public:
    explicit RecordingEnemies(GameController& gc) : EnemyManager(gc, 5) {}
    struct Made {
        int key;
        eng::Vec3 pos;
    };
    std::vector<Made> made;
    int CreateEnemyByKeyAndPos(int popEnemyKey, eng::Vec3 pos) override {
        made.push_back({popEnemyKey, pos});
        return -static_cast<int>(made.size());
    }
};

struct FollowerFixture : player_test::PlayFixture {
    FollowerFixture() {
        auto owned = std::make_unique<ZadovaManager>(*gc, false);
        registry = owned.get();
        gc->ZadovaMgr = std::move(owned);
        auto enemyMgr = std::make_unique<RecordingEnemies>(*gc);
        enemies = enemyMgr.get();
        gc->EnemyMgr = std::move(enemyMgr);
        app->Stamina = 100;
        app->SaveData().SetTextSpeed(0);
        // The stage world inside the game canvas, as in the game scene: local positions are canvas units.
        eng::GameObject* canvas = eng::GameObject::Create("GameCanvas", nullptr, true);
        canvas->AddComponent<eng::Canvas>();
        eng::GameObject* worldObj = eng::GameObject::Create("StageRectWorld1", &canvas->transform(), true);
        world = worldObj->rectTransform();
        world->pivot = {0, 0};
        world->sizeDelta = {750, 1034};
        world->anchoredPosition = {-375, -667};
        gc->StageRectWorldList = {world};
        gc->PlayerRect->SetParent(world, false);
        Begin(100);
    }

    /// A follower of area 1 (m_zadova sequence seq) standing with its feet at pos.
    Zadova* Add(eng::Vec2 pos, int seq = 1, int serif = 101, bool tappable = true) {
        auto tpl = eng::Resources::Load<eng::Template>("Templates/S5/Gimmicks/Zadova");
        EXPECT_TRUE(tpl);
        eng::GameObject* root = tpl->Instantiate(world);
        root->transform().SetLocalPosition({pos.x, pos.y, 0});
        GimmickEntity row;
        row.AreaId = 1;
        row.StageId = 1;
        row.SceneId = 1;
        row.FloorId = 1;
        row.PatternId = 1;
        row.SequenceNo = 900 + seq;
        row.GimmickId = static_cast<int>(ConstValue::GimmickId::Zadova);
        GimmickEntity::TargetList targets;
        targets.Add(static_cast<int>(ConstValue::GimmickTarget::CreateEnemy), {901});
        targets.Add(static_cast<int>(ConstValue::GimmickTarget::Serif), {static_cast<float>(serif)});
        targets.Add(static_cast<int>(ConstValue::GimmickTarget::SequanceNo), {static_cast<float>(seq)});
        if (!tappable) targets.Add(static_cast<int>(ConstValue::GimmickTarget::Flag), {1});
        row.TargetPatternAndIdList = targets;
        const int before = registry->ZadovaSequenceNo;
        registry->CreateZadova(*root, {1, 1, 1}, *gc, row);
        return registry->ZadovaSequenceNo == before ? nullptr : registry->GetNewZadova();
    }

    /// A wall (layer Wall1F) covering the rectangle centred at centre.
    eng::GameObject* Wall(eng::Vec2 centre, eng::Vec2 size) {
        eng::GameObject* wall = eng::GameObject::Create("Wall", world);
        wall->SetLayer(static_cast<int>(ConstValue::GameLayer::Wall1F));
        wall->transform().SetLocalPosition({centre.x, centre.y, 0});
        wall->AddComponent<eng::BoxCollider2D>()->SetSize(size);
        return wall;
    }

    /// A striking object (tagged "Script", its collider on the weapon layer) centred at pos.
    TestStrike* Strike(eng::Vec2 pos, eng::Vec2 size = {40, 40}) {
        eng::GameObject* obj = eng::GameObject::Create("Strike", world);
        obj->tag = "Script";
        obj->transform().SetLocalPosition({pos.x, pos.y, 0});
        eng::GameObject* hit = eng::GameObject::Create("Bullet", &obj->transform());
        hit->SetLayer(static_cast<int>(ConstValue::GameLayer::Weapon));
        auto* box = hit->AddComponent<eng::BoxCollider2D>();
        box->SetSize(size);
        box->SetIsTrigger(true);
        strikeCollider = box;
        return obj->AddComponent<TestStrike>();
    }

    void PlacePlayer(eng::Vec2 pos) { gc->PlayerRect->SetLocalPosition({pos.x, pos.y, 0}); }

    eng::RectTransform* world = nullptr;
    ZadovaManager* registry = nullptr;
    RecordingEnemies* enemies = nullptr;
    eng::BoxCollider2D* strikeCollider = nullptr;
};

}  // namespace zadova_test
