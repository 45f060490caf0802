#pragma once
// A ranged kind: a human touching its attack area makes it stand red for 1 s, then throw its item (yellow)
// at that human and stand for 0.3 s. The item flies by itself (EnemyThrowItem) and hurts whoever it meets.
#include <string>
#include <typeinfo>

#include "enemies/AbstractEnemy.h"
#include "enemies/EnemyThrowItem.h"

class ThrowEnemy : public AbstractEnemy {
public:
    static constexpr float BEFORE_THROW_TIME = 1000;
    static constexpr float END_ATTACK_TIME = 300;
    static constexpr float THROW_LIFETIME = 5000;
    static constexpr float THROW_SPEED = 400;

    /// The template of the thrown item (template).
    std::string throwItem;
    /// Where items start (template).
    eng::Handle<eng::Transform> throwPos;
    /// The item's picture in the poisonous stage (template).
    std::string poisonSprite;

    template <class T>
    static void AddThrowFields(eng::Schema<T>& s) {
        AddFields(s);
        s("throwItem", &ThrowEnemy::throwItem);
        s("throwPos", &ThrowEnemy::throwPos);
        s("poisonSprite", &ThrowEnemy::poisonSprite);
    }
    static void Fields(eng::Schema<ThrowEnemy>& s) { AddThrowFields(s); }

    ThrowEnemy() { pausableTimers.Add(beforeThrowTimer, endAttackTimer); }

    void AttackTriggerAction(eng::Transform* hitTarget) override;

    std::optional<Timer> beforeThrowTimer;
    std::optional<Timer> endAttackTimer;

protected:
    void setUpdateFlagAndActionList() override;
    void startAttack(float wait) override;
    void action_2_UseRadio() override;
    /// A thrower's pair of attack areas sits 50 above and below it, whatever its range (its kinds keep the
    /// base's half range).
    float pairedAttackAreaOffset() const override {
        return typeid(*this) == typeid(ThrowEnemy) ? 50.0f : AbstractEnemy::pairedAttackAreaOffset();
    }
    /// Makes the throw.
    virtual void attackValue();
    virtual void action_7_WaitEndAttack();
    void throwing();
    /// A new item from the template, or null (reported once) when the template is missing.
    EnemyThrowItem* newItem();
    /// Where items start, in world units.
    eng::Vec3 throwStart() const;

    eng::Handle<eng::Transform> hitTarget;

private:
    bool reportedItem = false;
};
