/*
 * Moves an enemy along its route by watching the pattern of the point it is heading for and
 * turning a change of pattern into pictures, collider states and, for Attack, a charge. The
 * optional attackTargetPos is the switch: nextMoveAction fills it, the entry at the head of
 * updateFlagAndActionList then steers the body, and endCharge clears it and advances the route. A
 * charge ends either by coming near its goal or through AttackTriggerAction, and both ways go
 * through endCharge.
 */
#include "enemies/MachineGunEnemy.h"

#include "core/MyLibrary.h"
#include "core/MyMath.h"
#include "enemies/move/MovePoint.h"
#include "engine/tween/Tween.h"
#include "stage/IStage.h"

ENG_REGISTER_COMPONENT(MachineGunEnemy);

using Pattern = MachineGunEnemyTargetPoint::MovePattern;

MovePoint* MachineGunEnemy::Route() const { return dynamic_cast<MovePoint*>(moveAction.get()); }

// Back also stands for "no route yet", so callers need no null test of their own.
Pattern MachineGunEnemy::movePattern() const {
    MovePoint* route = Route();
    return route ? route->MovePattern() : Pattern::Back;
}

// The pattern number is ignored, since the stored route alone decides the movement.
void MachineGunEnemy::setMoveAction(int) {
    moveAction = std::make_unique<MovePoint>(parent(), targetPatternArray);
    if (auto* body = ParentRigidBody.Get()) body->SetIsKinematic(false);
}

void MachineGunEnemy::InitMachineGunEnemy(std::vector<MachineGunEnemyTargetPoint> route) {
    targetPatternArray = std::move(route);
    ChangeAttackCollider(AttackColliderState::Wait);
    // An existing move action was built from the earlier array and has to be rebuilt; without one,
    // a later setMoveAction picks up the stored route.
    if (moveAction) setMoveAction(0);
    if (auto* i = attackingImage.Get()) {
        i->SetSpriteByPath(IMAGE_PATH + imagePath + "/Attack");
        if (auto* line = ThisImage.Get()) i->color = line->color;
    }
    if (auto* i = attackingImageBase.Get()) i->SetSpriteByPath(IMAGE_PATH + imagePath + "/Attack_base");
}

void MachineGunEnemy::setImages(bool on) {
    for (auto* image : {ThisImage.Get(), ThisImageBase.Get()})
        if (image) image->SetEnabled(on);
}

void MachineGunEnemy::nextMoveAction() {
    switch (movePattern()) {
        case Pattern::Back:
            setImages(true);
            changeSprite("/4", "/4_base");
            break;
        case Pattern::Attack: {
            ChangeAttackCollider(AttackColliderState::Preparation);
            eng::Transform* human = targetHuman();
            // Where the human's holder stands now, in the coordinates the enemy moves in.
            eng::GameObject* holder =
                human ? MyLibrary::SelectParentByTag(human->gameObject(), "Parent") : nullptr;
            eng::Transform* at = holder ? &holder->transform() : human;
            eng::Transform* space = parent() ? parent()->parent() : nullptr;
            // With no human the goal is the enemy's own place, so the distance is 0 and the charge
            // ends as a miss when its entry next runs.
            attackTargetPos = !at     ? LocalPos()
                              : space ? space->InverseTransformPoint(at->position())
                                      : at->position();
            setImages(false);
            if (auto* i = attackingImageBase.Get()) {
                i->gameObject().SetActive(true);
                // One turn is enough, because the goal stays fixed for the whole charge.
                i->transform().SetLocalEulerAngles({0, 0, MyMath::GetRotateZ(LocalPos(), *attackTargetPos)});
            }
            if (auto* shadow = ShadowImage.Get()) shadow->gameObject().SetActive(true);
            break;
        }
        case Pattern::Jump:
            setImages(true);
            changeSprite("/Jump", "/Jump_base");
            break;
        case Pattern::Hide:
            setImages(false);
            if (auto* shadow = ShadowImage.Get()) shadow->gameObject().SetActive(false);
            break;
    }
}

void MachineGunEnemy::setUpdateFlagAndActionList() {
    AbstractEnemy::setUpdateFlagAndActionList();
    // 0 the charge, ahead of the dance: a charge goes on while the radio plays
    updateFlagAndActionList.insert(
        updateFlagAndActionList.begin(),
        ::VariableElseIf([this] { return attackTargetPos.has_value(); },
                         [this] {
                             // Taken anew from the current position on each run, so the velocity
                             // keeps pointing at the goal; a speed of 100 gives 600.
                             eng::Vec2 way = eng::Vec2(*attackTargetPos) - eng::Vec2(LocalPos());
                             if (auto* body = ParentRigidBody.Get())
                                 body->SetVelocity(way.normalized() * speed * CHARGE_SPEED_MAGNIFICATION);
                             // No hit shakes the charge: one under way stops as it begins (none can
                             // start while shaking is off).
                             if (shouldShake) {
                                 shouldShake = false;
                                 if (eng::Transform* root = parent())
                                     eng::Tween::Stop(&root->gameObject(), eng::TweenType::Shake);
                             }
                             // With 60 left the charge goes on; at 50 or less it ends in this run.
                             if (way.magnitude() > MISS_DISTANCE) return;
                             // Set before endCharge, which may start another charge at once and
                             // put the collider back to Preparation.
                             ChangeAttackCollider(AttackColliderState::Interval);
                             endCharge();
                             shouldShake = true;
                         }));
}

void MachineGunEnemy::endCharge() {
    // Cleared first because nextMoveAction below may store a new goal, and the index moves on
    // before it so that it reads the next point's pattern. At hp 0 no new action begins.
    attackTargetPos.reset();
    if (MovePoint* route = Route()) route->SetNextIndex(route->TargetPointIndex() + 1);
    if (hp > 0) nextMoveAction();
    if (auto* i = attackingImageBase.Get()) i->gameObject().SetActive(false);
}

void MachineGunEnemy::AttackTriggerAction(eng::Transform* target) {
    // The state change is also the gate: when it is refused, there is neither a blow nor an end to
    // the charge.
    if (!ChangeAttackCollider(AttackColliderState::Preparation, AttackColliderState::Interval)) return;
    rowBlow(target);
    endCharge();
}

void MachineGunEnemy::HitTriggerAction(eng::GameObject& obj) {
    if (!isPlaying()) return;
    AbstractEnemy::HitTriggerAction(obj);
    moveFlag = true;  // a human's touch never stops it
}

void MachineGunEnemy::move() {
    // The base move may advance the route, so the pattern is read on both sides of it to notice an
    // arrival.
    const Pattern before = movePattern();
    AbstractEnemy::move();
    const Pattern now = movePattern();
    if (before == Pattern::Back) {
        eng::Vec2 v = ParentRigidBody ? ParentRigidBody->velocity() : eng::Vec2{};
        // A walk with v.x of 30 mirrors the pictures (-1); v.x of -30 or 0, or leaving Back, sets
        // them to 1.
        faceImages(now == Pattern::Back && v.x > 0 ? -1.0f : 1.0f);
    }
    if (now != before && hp > 0) nextMoveAction();
}

void MachineGunEnemy::action_2_UseRadio() {
    // Saved ahead of the base call, which may change the picture, and left alone once beforeDance
    // is set.
    if (!beforeDance)
        if (auto* i = ThisImage.Get()) beforeSprite = i->sprite;
    AbstractEnemy::action_2_UseRadio();
}

void MachineGunEnemy::action_3_BeforeDance() {
    AbstractEnemy::action_3_BeforeDance();
    if (auto* i = ThisImage.Get(); i && beforeSprite) i->SetSprite(beforeSprite);
    beforeSprite.reset();
}

void MachineGunEnemy::deadValue_Must() {
    AbstractEnemy::deadValue_Must();
    // Death can come in mid-charge, when endCharge has not yet hidden this picture.
    if (auto* i = attackingImageBase.Get()) i->gameObject().SetActive(false);
}
