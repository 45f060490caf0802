#include "enemies/TackleEnemy.h"

#include "core/MyLibrary.h"
#include "player/Player.h"
#include "stage/IStage.h"

ENG_REGISTER_COMPONENT(TackleEnemy);

eng::Vec2 TackleEnemy::getForce(const eng::Transform* target) const {
    if (!target) return {};
    return (eng::Vec2(target->position()) - eng::Vec2(BodyAreaPos())).normalized() * speed *
           JUMP_SPEED_MAGNIFICATION * tackleSpeedMagnification;
}

void TackleEnemy::attackValue() {
    returnPos = LocalPos();
    if (auto* body = ParentRigidBody.Get()) {
        body->SetVelocity(getForce(targetHuman()));
        // The charge carries the body farther in a step than half its width: it sweeps (continuous
        // collision) so that the thinnest wall, an edge, still stops it; only while it charges (the
        // sweep makes the whole world's step dearer).
        body->SetContinuous(true);
    }
    jumpingTimer.emplace(JUMPING_TIME);
}

void TackleEnemy::endCharge() {
    returnPos.reset();
    if (auto* body = ParentRigidBody.Get()) body->SetContinuous(false);
}

void TackleEnemy::setUpdateFlagAndActionList() {
    Enemy::setUpdateFlagAndActionList();
    // 8 back to the start of the charge
    updateFlagAndActionList.emplace_back([this] { return returnPos.has_value(); },
                                         [this] {
                                             // The charge is over: the walk back is at walking pace.
                                             if (auto* rb = ParentRigidBody.Get(); rb && rb->continuous())
                                                 rb->SetContinuous(false);
                                             eng::Vec3 here = LocalPos();
                                             eng::Transform* body = bodyAreaRect();
                                             auto* rect =
                                                 body ? dynamic_cast<eng::RectTransform*>(body) : nullptr;
                                             float width = rect ? MyLibrary::GetSizeDelta(*rect).x : 0;
                                             eng::Vec2 way = eng::Vec2(*returnPos) - eng::Vec2(here);
                                             if (way.magnitude() <= width) {
                                                 endCharge();
                                                 return;
                                             }
                                             if (auto* rb = ParentRigidBody.Get())
                                                 rb->SetVelocity(way.normalized() * nowSpeed());
                                         });
}

void TackleEnemy::action_2_UseRadio() {
    Enemy::action_2_UseRadio();
    endCharge();
}

void TackleEnemy::damageToHumanValue(float, float slipDps, int strength, int time, eng::Transform* target) {
    IStage* gc = gameController.Get();
    Player* player = gc ? gc->PlayerData : nullptr;
    // A third of the player's hit points now, whoever is struck.
    float impact = player ? player->NowHp / 3 : 0;
    eng::Transform* playerRect = gc ? gc->PlayerRect.Get() : nullptr;
    if (player && target && target == playerRect) player->KnockBack(getForce(target), KNOCK_BACK_TIME);
    AbstractEnemy::damageToHumanValue(impact, slipDps, strength, time, target);
}
