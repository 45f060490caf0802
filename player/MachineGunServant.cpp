/*
 * Alternates bursts of sweeping fire with rests beside the player. Which of the two timers is set
 * decides the frame: with useWeaponOneWayTimer moveAndUseWeaponProcess hands over to sweepStep,
 * with weaponIntervalTimer it follows the player, and with neither it opens a new burst. shotAngle
 * links firing to drawing: sweepStep sets it with each aim and clears it when the burst ends, and
 * the sprite methods leave the base class's images only while it holds a value.
 */
#include "player/MachineGunServant.h"

#include <algorithm>
#include <cmath>

#include "core/GameFormat.h"
#include "core/MyMath.h"
#include "engine/render/Sprite.h"
#include "engine/resources/Resources.h"
#include "stage/IStage.h"

ENG_REGISTER_COMPONENT(MachineGunServant);

MachineGunServant::MachineGunServant() {
    imageType = servantType::Monkey;
    pausableTimers.Add(useWeaponOneWayTimer, weaponIntervalTimer);
}

void MachineGunServant::init(IStage& controller, int sequance, float scale, float hp, int floorId) {
    Character::init(controller, sequance, scale, hp, floorId);
    equipWeapon = std::make_unique<ServantMachineGun>(1, controller, bodyAreaRect());
    for (int key : {7, 8, 9})
        if (auto sprite = eng::Resources::Load<eng::Sprite>(Format(ShootingPathFormat, key)))
            shootingSpriteDict[key] = std::move(sprite);
}

void MachineGunServant::sweepStep() {
    IStage* gc = gameController.Get();
    auto player = playerBodyPos();
    eng::Transform* p = parent();
    if (gc && player && p) {
        const eng::Vec3 me = p->position();
        const eng::Vec2 to{0 - me.x, player->y - 200 * p->lossyScale().y - me.y};
        setVelocity(to.magnitude() <= contactDistance() / 3 ? eng::Vec2{0, 0}
                                                            : to.normalized() * realSpeed());
    }
    // A slow frame can bring several ticks at once. The angle then jumps by all of them but the
    // gun is used only once, so 3 ticks turn it 3 degrees for one aim.
    const int64_t n = useWeaponOneWayTimer->ResetCount();
    if (n <= 0) return;
    sweepTicks += n;
    const float m = std::min(static_cast<float>(sweepTicks), firingAngle);
    const float start = 360 - firingAngle / 2;
    // With firingAngle 120, start is 300. After 30 ticks an even sweep aims at 330 and an odd one,
    // running back from 420, at 390. Angles above 360 are therefore normal here.
    shotAngle = weaponOneWayCountState % 2 == 0 ? start + m : start + firingAngle - m;
    const eng::Vec2 aim = MyMath::AngleAndDistanceToPos(*shotAngle, 1);
    ++aimCount;
    if (equipWeapon) equipWeapon->Use(sequanceNo(), eng::Vec3{aim.x, aim.y, 0});
    if (m < firingAngle) return;
    if (weaponOneWayCountState < useWeaponOneWayCount - 1) {
        ++weaponOneWayCountState;
        useWeaponOneWayTimer->Reset(Timer::Now());
        sweepTicks = 0;
        return;
    }
    weaponOneWayCountState = 0;
    useWeaponOneWayTimer.reset();
    shotAngle.reset();
    weaponIntervalTimer.emplace(std::max(1.0f, weaponIntervalTime));
}

void MachineGunServant::moveAndUseWeaponProcess() {
    if (useWeaponOneWayTimer) return sweepStep();
    if (weaponIntervalTimer) {
        moveToPlayer();
        if (weaponIntervalTimer->CheckElapd()) weaponIntervalTimer.reset();
        return;
    }
    // This frame only starts the clock: 1000 ms over 120 degrees gives a tick about every 8.3 ms.
    // The inner max keeps a zero angle from dividing by zero.
    useWeaponOneWayTimer.emplace(std::max(1.0f, useWeaponOneWayTime / std::max(1.0f, firingAngle)));
    sweepTicks = 0;
}

void MachineGunServant::changeSpriteValue() {
    if (!shotAngle) return Servant::changeSpriteValue();
    eng::Image* image = thisImage.Get();
    auto it = shootingSpriteDict.find(MyMath::AngleToTenKey(*shotAngle));
    if (!image || it == shootingSpriteDict.end()) return;
    const eng::Vec3 s = image->transform().localScale();
    // The absolute value undoes any mirroring left by the walking sprites, since 7 and 9 have
    // pictures of their own.
    fripImage({std::fabs(s.x), s.y, s.z});
    image->sprite = it->second;
}

void MachineGunServant::changeImage() {
    if (shotAngle) return changeSpriteValue();
    Servant::changeImage();
}
