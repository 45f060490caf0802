#include "player/weapons/CoolDownWeapon.h"

#include "core/CharacterRows.h"
#include "stage/IStage.h"

void CoolDownWeapon::startCoolDown() {
    if (IsEmpty()) {
        emptyDisplay();
        return;
    }
    nowState = WeaponState::Interval;
    float skill = 1;
    if (gameController && gameController->PlayerData)
        if (const PlayerEntity* row = gameController->PlayerData->PlayerData();
            row && row->WeaponSkilledMagnification > 0)
            skill = row->WeaponSkilledMagnification;
    const float t = Interval() / skill;
    coolDownDisplay(t / 1000.0f);
    intervalTimer.emplace(t);
}

void CoolDownWeapon::UpdateValue() {
    Weapon::UpdateValue();
    if (intervalTimer && intervalTimer->CheckElapd()) {
        nowState = WeaponState::CanUse;
        setSpecialWeaponGuage(1, false);
        intervalTimer.reset();
    }
}

void CoolDownWeapon::Pause() {
    Weapon::Pause();
    if (intervalTimer) intervalTimer->Pause();
}

void CoolDownWeapon::Restart() {
    Weapon::Restart();
    if (intervalTimer) intervalTimer->Restart();
}
