/*
 * Runs the wait between two uses: startCoolDown() sets the state and the timer, and UpdateValue()
 * frees the weapon when the timer runs out.
 */
#include "player/weapons/CoolDownWeapon.h"

#include "core/CharacterRows.h"
#include "stage/IStage.h"

CoolDownWeapon::CoolDownWeapon(int weaponId, int lv, IStage* gc) : Weapon(weaponId, lv, gc) {
    pausableTimers.Add(intervalTimer);
}

void CoolDownWeapon::startCoolDown() {
    // With no stock left no timer is started, so UpdateValue() has nothing that would make the
    // weapon usable again.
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
    // An interval of 1000 ms at skill 1.25 gives 800 ms, passed to the display as 0.8 s.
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
