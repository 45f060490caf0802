/*
 * Makes the enemy back off after an attack: while hitAndAwayTimer runs, move() reverses the
 * velocity left by the base class's move.
 */
#include "enemies/HitAndAwayEnemy.h"

ENG_REGISTER_COMPONENT(HitAndAwayEnemy);

void HitAndAwayEnemy::move() {
    AbstractEnemy::move();
    if (!hitAndAwayTimer) return;
    if (auto* body = ParentRigidBody.Get()) body->SetVelocity(body->velocity() * -1.0f);
    if (hitAndAwayTimer->CheckElapd()) hitAndAwayTimer.reset();
}

void HitAndAwayEnemy::action_7_WaitEndAttack() {
    Enemy::action_7_WaitEndAttack();
    if (!endAttackTimer) hitAndAwayTimer.emplace(HIT_AND_AWAY_TIME);
}
