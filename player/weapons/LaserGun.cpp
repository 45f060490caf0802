/*
 * Turns a held press into the start, steering and release of the beam. pointerDownValue plays the
 * sound and starts the beam, UpdateValue keeps player and beam on the aim, and PointerUp stops the
 * sound and starts the cool-down, after which UpdateValue makes the weapon usable again.
 */
#include "player/weapons/LaserGun.h"

#include "player/WeaponHud.h"
#include "player/weapons/LaserGunBullet.h"
#include "player/weapons/ShootingAim.h"
#include "stage/IStage.h"

LaserGun::LaserGun(int weaponId, int lv, IStage* gc) : Weapon(weaponId, lv, gc) {
    pausableTimers.Add(intervalTimer);
}

LaserGunBullet* LaserGun::beam() const {
    WeaponHud* hud = gameController ? WeaponHud::Of(*gameController) : nullptr;
    return hud ? hud->RealLaserGun.Get() : nullptr;
}

void LaserGun::pointerDownValue(UseWeaponPattern usePattern) {
    // A repeated press must not get through while held, because Use would start the beam again
    // from zero length.
    if (IsPointerDown) return;
    pattern = usePattern;
    IsPointerDown = true;
    weapon_sound::Play(ConstValue::SeIndex::LaserGun, true);
    Player* player = gameController ? gameController->PlayerData : nullptr;
    const float rotate = player ? player->PlayerRotate() : 0.0f;
    if (player) player->ChangeImage(rotate);
    if (LaserGunBullet* b = beam()) b->Use(Effect(), rotate, Interval());
}

void LaserGun::PointerUp() {
    if (IsPointerDown) {
        weapon_sound::Stop(ConstValue::SeIndex::LaserGun);
        IsPointerDown = false;
        nowState = WeaponState::Interval;
        coolDownDisplay(Interval() / 1000.0f);
        intervalTimer.emplace(Interval());
    }
    // Passed on even when nothing was held; the beam itself ignores a release when it is inactive
    // or already ending.
    if (LaserGunBullet* b = beam()) b->PointerUp();
}

void LaserGun::UpdateValue() {
    Weapon::UpdateValue();
    // Steering goes on during the cool-down because the beam takes a moment to shrink away after
    // the release.
    if ((IsPointerDown || intervalTimer) && isPlaying()) {
        holdAim(pattern);
        if (LaserGunBullet* b = beam(); b && gameController->PlayerData)
            b->ChangeRotate(gameController->PlayerData->PlayerRotate());
    }
    if (intervalTimer && intervalTimer->CheckElapd()) {
        intervalTimer.reset();
        nowState = WeaponState::CanUse;
    }
}

void LaserGun::Pause() {
    Weapon::Pause();
    // After a release the sound is already stopped, so only a held beam has one to pause and, in
    // Restart, to play again.
    if (IsPointerDown) weapon_sound::Pause(ConstValue::SeIndex::LaserGun);
}

void LaserGun::Restart() {
    Weapon::Restart();
    if (IsPointerDown) weapon_sound::Play(ConstValue::SeIndex::LaserGun, true);
}
