/*
 * Lets weapon code aim at and strike simple targets inside a running game scene. Create builds a
 * target but does not register it; a test adds it to the registry's targets list itself.
 * CheckAutoAttackValue stores the chosen target's sequence number in key, and the aim queries look
 * that number up in the list again on each call. A weapon collider entering the target's box
 * reaches OnTriggerEnter2D, which asks the strike for its damage and lowers hp. Once hp is used
 * up, the target takes no more strikes and no longer counts as a target enemy.
 */
#pragma once
// Stand-ins for the enemies while the weapons are played in the game scene: a target that takes strikes
// through the weapon-hit contract and can be tapped, and an enemy registry that keeps the auto-aim target
// among such targets (the nearest one whose fire line is clear for the automatic weapon).
#include <memory>
#include <vector>

#include "enemies/EnemyHitArea.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/scene/GameObject.h"
#include "play/GameController.h"
#include "player/WeaponManager.h"
#include "player/weapons/IAimTarget.h"
#include "player/weapons/IWeaponHit.h"
#include "stage/IEnemyManager.h"

namespace play_test {

class WeaponTestTarget : public eng::Component, public IAimTarget {
public:
    float hp = 15;
    // Counts strikes that did damage; a strike answering 0 leaves it alone, so it can be lower
    // than the number of contacts.
    int hits = 0;
    // The registry finds a target by this number and reads 0 as no target, so give each target its
    // own nonzero number.
    int sequenceNo = 0;
    int AimFloor() const override { return 1; }
    int AimSceneId() const override { return 1; }
    int AimSequenceNo() const override { return sequenceNo; }
    eng::Vec3 BodyAreaPos() const override { return transform().position(); }
    const eng::Transform* AimBody() const override { return &transform(); }
    bool alive() const { return hp > 0; }

    // Contacts from other layers, and contacts after death, leave hp and hits as they are.
    void OnTriggerEnter2D(eng::Collider2D& other) override {
        if (other.gameObject().layer() != static_cast<int>(ConstValue::GameLayer::Weapon) || !alive()) return;
        // The collider may sit on a child of the weapon, so the search climbs to the nearest
        // object tagged Script. It ends there even if that object has no IWeaponHit, so one
        // contact asks at most one strike for damage.
        for (eng::GameObject* g = &other.gameObject(); g; g = g->parent()) {
            if (!g->CompareTag("Script")) continue;
            if (auto* strike = g->GetComponent<IWeaponHit>()) {
                const int damage = strike->Hit(hp, 0, transform().localPosition(), 40.0f, &transform());
                if (damage > 0) {
                    // hp is not clamped: 20 damage on 15 leaves -5, which alive() treats the same
                    // as 0.
                    hp -= static_cast<float>(damage);
                    ++hits;
                }
            }
            return;
        }
    }

    /// A target standing at a world position under the stage's first floor.
    static WeaponTestTarget* Create(GameController& gc, eng::Vec3 at, int sequenceNo, float hp = 15) {
        // Needs a stage that is already built, since the first entry of the world list becomes the
        // parent.
        eng::Transform* world = gc.StageRectWorldList[0].Get();
        auto* obj = eng::GameObject::Create("Target" + std::to_string(sequenceNo), world, true);
        obj->tag = "Script";
        obj->SetLayer(static_cast<int>(ConstValue::GameLayer::Enemy1F));
        // Set after parenting and in world space, so the parent's own offset does not shift the
        // target away from the requested point.
        obj->transform().SetPosition(at);
        auto* body = obj->AddComponent<eng::Rigidbody2D>();
        // Without this the dynamic body would fall away from the position the test chose.
        body->SetGravityScale(0);
        auto* box = obj->AddComponent<eng::BoxCollider2D>();
        box->SetSize({80, 80});
        box->SetIsTrigger(true);
        auto* target = obj->AddComponent<WeaponTestTarget>();
        target->sequenceNo = sequenceNo;
        target->hp = hp;
        // The box stands for an enemy's hit area, the one part of an enemy a bullet pairs with (its
        // handler stays idle: the target has no enemy behind it).
        obj->AddComponent<EnemyHitArea>();
        // Taps get their own child because an object has a single layer: the parent's is taken by
        // the enemy body. The tap box is also larger, 100 against 80.
        auto* touch = eng::GameObject::Create("TouchArea", &obj->transform(), true);
        touch->SetLayer(static_cast<int>(ConstValue::GameLayer::TouchArea));
        touch->AddComponent<eng::BoxCollider2D>()->SetSize({100, 100});
        return target;
    }
};

/// The play's own registry for everything else (pops, creations, sounds); the auto-aim target among the
/// test targets.
class WeaponTestEnemies : public IEnemyManager {
public:
    // Takes ownership of the real registry but only borrows the controller, which must outlive
    // this object.
    WeaponTestEnemies(GameController& gc, std::unique_ptr<IEnemyManager> real)
        : gc(&gc), real(std::move(real)) {}
    void LoadPopEnemyListFirst(int a, int b) override { real->LoadPopEnemyListFirst(a, b); }
    void LoadDelayPopEnemyList(int a) override { real->LoadDelayPopEnemyList(a); }
    eng::Routine LoadUseTemplateAndEnemyEntity() override { return real->LoadUseTemplateAndEnemyEntity(); }
    void SetCirclinPopEnemy(int a) override { real->SetCirclinPopEnemy(a); }
    eng::Routine SetEnemy(int a) override { return real->SetEnemy(a); }
    void SetEnemy(int a, float b) override { real->SetEnemy(a, b); }
    eng::Routine CreateCirclingEnemy(int a, int b) override { return real->CreateCirclingEnemy(a, b); }
    void CreateCirclingEnemy(int a, float b) override { real->CreateCirclingEnemy(a, b); }
    void PenaltyEnemyCheck(int a) override { real->PenaltyEnemyCheck(a); }
    void SetPopEnemy(const SceneEntity& a) override { real->SetPopEnemy(a); }
    bool IsEnemyInSceneId(int a) const override { return real->IsEnemyInSceneId(a); }
    void ZeroStaminaPenaltyEnemy() override { real->ZeroStaminaPenaltyEnemy(); }
    int CreateEnemyByKeyAndPos(int a, eng::Vec3 b) override { return real->CreateEnemyByKeyAndPos(a, b); }
    eng::GameObject* DoorTargetCheck(int a, int b) override { return real->DoorTargetCheck(a, b); }
    bool IsActiveEnemys() const override { return real->IsActiveEnemys(); }
    std::shared_ptr<eng::AudioClip> GetSe(int a) override { return real->GetSe(a); }

    // Handles rather than raw pointers, so entries are tested before use and a destroyed target is
    // skipped.
    std::vector<eng::Handle<WeaponTestTarget>> targets;
    // Sequence number of the current target; 0 means none is chosen.
    int key = 0;

    // Returns the first live entry with the key, so a duplicate number hides the later target. It
    // does not look at hp: a dead target is still found here.
    WeaponTestTarget* target() const {
        for (const auto& t : targets)
            if (t && t->sequenceNo == key) return t.Get();
        return nullptr;
    }
    // The first number is ignored here and in IsEqualKey; the sequence number alone tells targets
    // apart.
    void ChangeTargetKey(int, int sequanceNo) override { key = sequanceNo; }
    bool IsEqualKey(int, int sequanceNo) const override { return key == sequanceNo; }
    bool IsTargetEnemy() const override { return target() && target()->alive(); }
    // Needs a key that matches a live entry, so ask IsTargetEnemy first. TargetCirclePos makes
    // that check itself and falls back to the zero vector.
    eng::Vec3 TargetEnemyPos() const override { return target()->BodyAreaPos(); }
    const eng::Transform* TargetEnemy() const override { return target()->AimBody(); }
    eng::Vec3 TargetCirclePos() const override {
        return IsTargetEnemy() ? target()->BodyAreaPos() : eng::Vec3{};
    }
    // Picks the target afresh and ignores the optional argument. The key is cleared first, so a
    // failed search also drops the earlier target.
    bool CheckAutoAttackValue(std::optional<float>) override {
        key = 0;
        auto* weapons = dynamic_cast<WeaponManager*>(gc->WeaponMgr.get());
        Weapon* automatic = weapons ? weapons->AutoWeapon() : nullptr;
        if (!automatic) return false;
        const eng::Vec3 from = gc->PlayerRect->position();
        // Has no meaning until a target is chosen; the key != 0 test below keeps this 0 from
        // ruling out the first candidate.
        float best = 0;
        for (const auto& handle : targets) {
            WeaponTestTarget* t = handle.Get();
            if (!t || !t->alive()) continue;
            const float d = eng::Vec3::Distance(from, t->BodyAreaPos());
            // Distance is compared before the fire line is checked, and a tie keeps the earlier
            // entry. With targets at 300 (blocked), 500 and 400 (both clear), the first fails the
            // fire line, 500 is taken, then 400 replaces it.
            if (key != 0 && d >= best) continue;
            if (!weapons->fireLineCheck(automatic->Type(), automatic->Lv, t->BodyAreaPos(), t->AimBody(),
                                        weapons->AutoFireLengh()))
                continue;
            key = t->sequenceNo;
            best = d;
        }
        return key != 0;
    }

private:
    GameController* gc;
    std::unique_ptr<IEnemyManager> real;
};

}  // namespace play_test
