#pragma once
// The model close-combat kind: a human touching an attack area makes it wind up for 1 s (red), leap at six
// times its speed for up to 1.5 s (yellow) and, on contact, hit and stand for 0.3 s.
#include "enemies/AbstractEnemy.h"

class Enemy : public AbstractEnemy {
public:
    static constexpr float BEFORE_JUMP_TIME = 1000;
    static constexpr float JUMPING_TIME = 1500;
    static constexpr float END_ATTACK_TIME = 300;
    static constexpr float JUMP_SPEED_MAGNIFICATION = 6;

    Enemy() { pausableTimers.Add(jumpingTimer, beforeJumpTimer, endAttackTimer); }
    static void Fields(eng::Schema<Enemy>& s) { AddFields(s); }

    void AttackTriggerAction(eng::Transform* hitTarget) override;

    std::optional<Timer> jumpingTimer;
    std::optional<Timer> beforeJumpTimer;
    std::optional<Timer> endAttackTimer;

protected:
    void setUpdateFlagAndActionList() override;
    void startAttack(float wait) override;
    bool func_2_UseRadio() override;
    void action_2_UseRadio() override;
    /// Starts the leap toward the human to chase.
    virtual void attackValue();
    virtual void action_7_WaitEndAttack();
    void jumping();

    eng::Handle<eng::Transform> hitTarget;
    bool hasHitTarget = false;
};
