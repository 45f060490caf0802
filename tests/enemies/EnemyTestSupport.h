#pragma once
// The game scene of a stage with its enemies, a test striker that carries the weapon-hit contract, and small
// look-ups of the registry.
#include <gtest/gtest.h>

#include "enemies/AbstractEnemy.h"
#include "enemies/EnemyManager.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/scene/GameObject.h"
#include "play/PlaySeams.h"
#include "player/Player.h"
#include "player/weapons/IWeaponHit.h"
#include "tests/play/GameSceneHarness.h"
#include "tests/player/TestStriker.h"

namespace enemy_test {

/// A striking object on the weapon layer: every Hit deals `damage`; UseCount is the current swing.
using weapon_test::TestStriker;

/// A striker object tagged "Script" on layer 10 with a trigger circle, under parent at local position pos.
inline TestStriker* makeStriker(eng::Transform* parent, eng::Vec3 pos, float radius = 20) {
    eng::GameObject* g = eng::GameObject::Create("Striker", parent, true);
    g->tag = "Script";
    g->SetLayer(10);
    g->transform().SetLocalPosition(pos);
    auto* body = g->AddComponent<eng::Rigidbody2D>();
    body->SetBodyType(eng::RigidbodyType2D::Kinematic);
    auto* circle = g->AddComponent<eng::CircleCollider2D>();
    circle->SetRadius(radius);
    circle->SetIsTrigger(true);
    return g->AddComponent<TestStriker>();
}

/// A striker away from everything on the stage's first floor: a test hands it to an enemy's hit intake
/// itself.
struct Striker {
    TestStriker* s;
    explicit Striker(IStage& gc) : s(makeStriker(gc.StageRectWorldList[0].Get(), {-3000, -3000, 0})) {}
    /// One weapon use of `damage` on the enemy (a bullet: every use counts).
    void hit(AbstractEnemy& e, int damage) {
        s->damage = damage;
        ++s->useCount;
        e.HitTriggerAction(s->gameObject());
    }
};

/// A pop row of the enemy at (x, y) of the section: one image set named after the enemy id unless given.
inline PopEnemyEntity popRow(int areaId, int stageId, int sceneId, int seq, int enemyId, float x, float y,
                             float probability = 100, std::string image = "") {
    PopEnemyEntity r;
    r.AreaId = areaId;
    r.StageId = stageId;
    r.SceneId = sceneId;
    r.FloorId = 1;
    r.PatternId = 1;
    r.SequenceNo = seq;
    r.EnemyId = enemyId;
    r.PopPositionX = x;
    r.PopPositionY = y;
    r.Scale = 1;
    r.ColorR = r.ColorG = r.ColorB = 200;
    r.ImagePath = std::vector<std::string>{image.empty() ? std::to_string(enemyId) : image};
    r.PopProbability = probability;
    return r;
}

/// The weapons of the play with the radio cassette switchable.
struct RadioWeapons : StandInWeaponManager {
    bool radio = false;
    bool IsRadio() const override { return radio; }
};

struct Stage : play_test::GameScene {
    Stage(int area = 1, int stage = 1) : play_test::GameScene(area, stage) {}
    EnemyManager& registry() const { return *EnemyManager::Of(&controller()); }
    AbstractEnemy* enemy(int sceneId, int seq) const { return registry().Find(sceneId, seq); }
    Player& player() const { return *controller().PlayerData; }
    /// Puts weapons of a test's own in place of the play's, and returns them.
    template <class W>
    W& useWeapons() {
        auto weapons = std::make_unique<W>();
        W& w = *weapons;
        controller().WeaponMgr = std::move(weapons);
        return w;
    }
    /// Moves the player's root to a stage-local position (and its body with it).
    void playerAt(eng::Vec3 local) {
        controller().PlayerRect->SetLocalPosition(local);
        if (auto* rb = controller().PlayerRect->GetComponent<eng::Rigidbody2D>()) rb->SetVelocity({});
    }
};

/// Runs until play goes on after a boss's entrance: its presentations are over.
inline bool untilFighting(Stage& s, AbstractEnemy& boss) {
    return s.harness.RunUntil(
        [&] {
            return boss.NowState() == AbstractEnemy::state::moving && s.controller().bossAnimeCount == 0 &&
                   s.controller().NowGameStatus() == ConstValue::GameStatus::Playing;
        },
        900);
}

/// The player's body collider (on the player layer of either floor), as an enemy's shot meets it.
inline eng::Collider2D* playerBody(Stage& s) {
    for (eng::Collider2D* c :
         s.controller().PlayerRect->gameObject().GetComponentsInChildren<eng::Collider2D>(true))
        if (c->gameObject().layer() == 8 || c->gameObject().layer() == 11) return c;
    return nullptr;
}

}  // namespace enemy_test
