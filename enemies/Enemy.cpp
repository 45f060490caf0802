/*
 * Adds a leap attack to the shared enemy as three more entries of its action list, each enabled
 * while its own timer exists. A touch from the attack area starts the wind-up, the end of the
 * wind-up starts the leap, and a touch during the leap only records the target, which the leap's
 * entry strikes when it next runs. The optional timers are thus the state of the attack.
 */
#include "enemies/Enemy.h"

#include "stage/IStage.h"

ENG_REGISTER_COMPONENT(Enemy);

void Enemy::setUpdateFlagAndActionList() {
    AbstractEnemy::setUpdateFlagAndActionList();
    // 5 wind-up
    updateFlagAndActionList.emplace_back([this] { return beforeJumpTimer.has_value(); },
                                         [this] {
                                             enemyStop();
                                             if (beforeJumpTimer && beforeJumpTimer->CheckElapd()) jumping();
                                         });
    // 6 leap
    updateFlagAndActionList.emplace_back([this] { return jumpingTimer.has_value(); },
                                         [this] {
                                             // Contact and time-out end the leap along the same
                                             // path, so both restore the colour and put the attack
                                             // area back to Interval.
                                             if (!(jumpingTimer->CheckElapd() || hasHitTarget)) return;
                                             jumpingTimer.reset();
                                             enemyStop();
                                             if (auto* i = ThisImage.Get()) i->color = eng::Color::white();
                                             ChangeAttackCollider(AttackColliderState::Interval);
                                             // After a time-out there is neither a blow nor a
                                             // stand, as endAttackTimer is set nowhere else.
                                             if (hasHitTarget && !isRadio() && hp > 0 && isPlaying()) {
                                                 rowBlow(hitTarget.Get());
                                                 endAttackTimer.emplace(END_ATTACK_TIME);
                                             }
                                             hitTarget = nullptr;
                                             hasHitTarget = false;
                                             shouldShake = true;
                                         });
    // 7 stand after the hit
    updateFlagAndActionList.emplace_back([this] { return endAttackTimer.has_value(); },
                                         [this] { action_7_WaitEndAttack(); });
}

void Enemy::AttackTriggerAction(eng::Transform* target) {
    if (jumpingTimer) {
        hitTarget = eng::Handle<eng::Transform>(target);
        hasHitTarget = true;
        return;
    }
    // If the change from Preparation to Interval is refused the touch ends here, so one attack
    // does not start a second wind-up.
    if (!ChangeAttackCollider(AttackColliderState::Preparation, AttackColliderState::Interval)) return;
    startAttack(BEFORE_JUMP_TIME);
}

void Enemy::startAttack(float wait) {
    beginAttack();
    // A wait of zero or less leaps at once, without the red warning.
    if (wait <= 0) {
        jumping();
        return;
    }
    enemyStop();
    if (auto* i = ThisImage.Get()) i->color = eng::Color::red();
    beforeJumpTimer.emplace(wait);
}

void Enemy::jumping() {
    // Leaves before the wind-up timer is cleared, so the wind-up entry stays enabled.
    if (beforeDance) return;
    beforeJumpTimer.reset();
    endWindUp();
    // A human touched during the leap is caught.
    ChangeAttackCollider(AttackColliderState::Preparation);
    attackValue();
    shouldShake = false;
}

// The direction is taken once, at take-off; speed 2 gives a leap at 12. Without a body or a target
// the timer still starts, so the leap's entry can end the attack.
void Enemy::attackValue() {
    eng::Transform* target = targetHuman();
    if (auto* body = ParentRigidBody.Get(); body && target)
        body->SetVelocity((eng::Vec2(target->position()) - eng::Vec2(BodyAreaPos())).normalized() * speed *
                          JUMP_SPEED_MAGNIFICATION);
    jumpingTimer.emplace(JUMPING_TIME);
}

void Enemy::action_7_WaitEndAttack() {
    enemyStop();
    if (endAttackTimer && endAttackTimer->CheckElapd()) endAttackTimer.reset();
}

bool Enemy::func_2_UseRadio() { return AbstractEnemy::func_2_UseRadio() && !jumpingTimer; }

void Enemy::action_2_UseRadio() {
    AbstractEnemy::action_2_UseRadio();
    // Without this the wind-up would outlast the radio action's start and could still turn into a
    // leap.
    beforeJumpTimer.reset();
}
