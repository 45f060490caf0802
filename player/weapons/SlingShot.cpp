/*
 * Plays the sound for the row's option type, fires one bullet along the aim, then starts the
 * cool-down. An unknown type is logged but still fires, with the same sound as type 2.
 */
#include "player/weapons/SlingShot.h"

#include "player/weapons/ShootingAim.h"
#include "stage/IStage.h"

void SlingShot::useValue(UseWeaponPattern pattern) {
    Weapon::useValue(pattern);
    switch (weapon->OptionType) {
        case 1:
        case 3:
            weapon_sound::Play(ConstValue::SeIndex::Slingshot);
            break;
        case 2:
            weapon_sound::Play(ConstValue::SeIndex::Pistol);
            break;
        default:
            logBulletOption();
            weapon_sound::Play(ConstValue::SeIndex::Pistol);
            break;
    }
    holdAim(pattern);
    shooting_aim::FireBullet(*this, pattern, SPEED);
    setWeaponGuage(0, false);
    startCoolDown();
}
