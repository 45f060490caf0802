/*
 * Sends the servant at the enemy nearest the player and swings the hammer on contact, falling back
 * to moveToPlayer when there is no enemy in range. Contact sets holdDirection and
 * holdDirectionTimer together, and until the timer elapses the movement step just keeps running
 * that way.
 */
#include "player/HammerServant.h"

#include <cmath>

#include "stage/IStage.h"

ENG_REGISTER_COMPONENT(HammerServant);

HammerServant::HammerServant() {
    imageType = servantType::Dog;
    // Registered so that a pause also holds back the end of a charge.
    pausableTimers.Add(holdDirectionTimer);
}

// A scene height of 1000 at canvas scale 0.01 gives 4.5; without a controller the result is 0.
float HammerServant::returnDistance() const {
    IStage* gc = gameController.Get();
    return (gc ? gc->SceneSizeY() : 0) * 0.45f * canvasScale();
}

void HammerServant::init(IStage& controller, int sequance, float scale, float hp, int floorId) {
    Character::init(controller, sequance, scale, hp, floorId);
    // The order in seList matters: entry 0 is the swing, entry 1 the hit. A missing entry leaves
    // that sound null.
    eng::AudioSource* swingSe = seList.size() > 0 ? seList[0].Get() : nullptr;
    eng::AudioSource* hitSe = seList.size() > 1 ? seList[1].Get() : nullptr;
    equipWeapon = std::make_unique<ServantHammer>(99, swingHammer.Get(), swingSe);
    if (ServantSwingHammer* swing = swingHammer.Get()) swing->Init(sequance, hitSe);
}

void HammerServant::moveAndUseWeaponProcess() {
    if (holdDirection) {
        setVelocity(eng::Vec2{holdDirection->x, holdDirection->y} * realSpeed());
        // Checked after the velocity is set, so the charge still drives the frame in which it
        // ends.
        if (holdDirectionTimer && holdDirectionTimer->CheckElapd()) {
            holdDirection.reset();
            holdDirectionTimer.reset();
        }
        return;
    }
    IStage* gc = gameController.Get();
    auto player = playerBodyPos();
    if (!gc || !player || !gc->Enemies()) return moveToPlayer();
    // The geometric mean of the two lengths: 900 and 400 give 600 before scaling. It is measured
    // from the player, while returnDistance below is measured from the servant.
    const float reach = std::sqrt(gc->CanvasWidth() * gc->StopObjLength()) * canvasScale();
    auto enemy = gc->Enemies()->MinDistanceEnemyPos(*player, reach);
    const eng::Vec3 me = bodyPos();
    const eng::Vec2 to = enemy ? eng::Vec2{enemy->x - me.x, enemy->y - me.y} : eng::Vec2{};
    if (!enemy || to.magnitude() > returnDistance()) return moveToPlayer();
    const eng::Vec2 dir = to.normalized();
    const eng::Vec3 from = parent() ? parent()->position() : me;
    if (eng::Vec2::Distance({enemy->x, enemy->y}, {from.x, from.y}) <= contactDistance()) {
        holdDirection = eng::Vec3{dir.x, dir.y, 0};
        holdDirectionTimer.emplace(CHARGE_TIME);
        // Happens once per charge, because the branch at the top returns early until the timer
        // elapses.
        if (equipWeapon) equipWeapon->Use(sequanceNo(), holdDirection);
    }
    setVelocity(dir * realSpeed());
}

void HammerServant::updateValue() {
    Servant::updateValue();
    if (ServantSwingHammer* swing = swingHammer.Get()) swing->UpdateValue(canvas ? canvas->sortingOrder : 0);
}
