#include "player/weapons/SlingShot.h"

#include "play/GameController.h"
#include "player/weapons/ShootingAim.h"

void SlingShot::useValue(UseWeaponPattern pattern) {
    Weapon::useValue(pattern);
    switch (weapon->OptionType) {
    case 1:
    case 3: weapon_sound::Play(ConstValue::SeIndex::Slingshot); break;
    case 2: weapon_sound::Play(ConstValue::SeIndex::Pistol); break;
    default:
        logBulletOption();
        weapon_sound::Play(ConstValue::SeIndex::Pistol);
        break;
    }
    shooting_aim::HoldAim(gameController, pattern);
    shooting_aim::FireBullet(*this, pattern, SPEED);
    setWeaponGuage(0, false);
    if (IsEmpty()) {
        emptyDisplay();
        return;
    }
    nowState = WeaponState::Interval;
    float skill = 1;
    if (gameController && gameController->PlayerData)
        if (const PlayerEntity* row = gameController->PlayerData->PlayerData(); row && row->WeaponSkilledMagnification > 0)
            skill = row->WeaponSkilledMagnification;
    const float t = Interval() / skill;
    coolDownDisplay(t / 1000.0f);
    intervalTimer.emplace(t);
}

void SlingShot::UpdateValue() {
    Weapon::UpdateValue();
    if (intervalTimer && intervalTimer->CheckElapd()) {
        nowState = WeaponState::CanUse;
        setSpecialWeaponGuage(1, false);
        intervalTimer.reset();
    }
}

void SlingShot::Pause() {
    Weapon::Pause();
    if (intervalTimer) intervalTimer->Pause();
}

void SlingShot::Restart() {
    Weapon::Restart();
    if (intervalTimer) intervalTimer->Restart();
}
