#pragma once
// An enemy that only stands and can be hit: it never moves and never attacks.
#include "enemies/AbstractEnemy.h"

class DontMoveEnemy : public AbstractEnemy {
public:
    static void Fields(eng::Schema<DontMoveEnemy>& s) { AddFields(s); }

    void AttackTriggerAction(eng::Transform*) override {}

protected:
    void startAttack(float) override {}
    /// Its own copy of the enemy row takes "no movement"; the stage's shared row stays as it is.
    void beforeAwakeInit() override;
};
