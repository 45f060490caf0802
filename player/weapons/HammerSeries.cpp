/*
 * Runs the swings and cool-downs of the weapons that share the player's one swing object.
 * Hammer::useValue sends the swing, locks the other weapons through the manager and starts
 * effectTimer. AtherWeaponAction answers that broadcast by starting intervalTimer. UpdateValue
 * clears either timer once it has run out and makes the weapon usable again.
 */
#include "player/weapons/HammerSeries.h"

#include "engine/core/Log.h"
#include "player/WeaponHud.h"
#include "player/WeaponManager.h"
#include "player/weapons/PlayerSwingHammer.h"
#include "stage/IStage.h"

HammerSeries::HammerSeries(int weaponId, int lv, IStage* gc) : Weapon(weaponId, lv, gc) {
    pausableTimers.Add(effectTimer, intervalTimer);
}

PlayerSwingHammer* HammerSeries::RealHammer(IStage* gc) {
    WeaponHud* hud = gc ? WeaponHud::Of(*gc) : nullptr;
    return hud ? hud->RealHammer.Get() : nullptr;
}

void HammerSeries::UpdateValue() {
    Weapon::UpdateValue();
    for (auto* t : {&effectTimer, &intervalTimer}) {
        if (*t && (*t)->CheckElapd()) {
            t->reset();
            nowState = WeaponState::CanUse;
            setSpecialWeaponGuage(1, false);
        }
    }
}

void HammerSeries::swingAcrossAim(PlayerSwingHammer* swing, UseWeaponPattern pattern, float rotate,
                                  float swingTime, float waitBefore, float activeTime) {
    holdAim(pattern);
    // Use gets the swing time in seconds but the wait and the active time in milliseconds:
    // Hammer's values arrive as 0.2, 100 and 400.
    if (swing)
        swing->Use(*this, aimDirection(pattern), rotate, swingTime, waitBefore * 1000, activeTime * 1000);
}

void HammerSeries::lockOtherSwings(float activeTime) {
    // The broadcast belongs to the concrete WeaponManager, so with no such manager nothing is
    // locked.
    if (auto* manager = gameController ? dynamic_cast<WeaponManager*>(gameController->Weapons()) : nullptr)
        manager->AtherWeaponAction.Invoke(Type(), activeTime);
}

void HammerSeries::AtherWeaponAction(WeaponType swung, float animationTime) {
    // A weapon ignores a swing of its own type, and one that is already cooling down keeps its own
    // timer and gauges.
    if (swung == Type() || effectTimer) return;
    nowState = WeaponState::Interval;
    setWeaponGuage(0, false);
    setWeaponGuage(1, true, animationTime);
    setSpecialWeaponGuage(0, true, animationTime);
    intervalTimer.emplace(animationTime * 1000.0f);
}

void Hammer::useValue(UseWeaponPattern pattern) {
    Weapon::useValue(pattern);
    PlayerSwingHammer* swing = RealHammer(gameController);
    if (swing && swing->IsHammerDefaultPos()) return;
    using Se = ConstValue::SeIndex;
    switch (weapon->OptionType) {
        case 1:
        case 3:
        case 4:
        case 6:
            weapon_sound::Play(Se::SwingHammer);
            break;
        case 2:
            weapon_sound::Play(Se::SwingWaveSword);
            break;
        case 5:
            weapon_sound::Play(Se::SwingChainSaw);
            break;
        default:
            eng::LogDebug(static_cast<int>(Type()), "のスイング音");
            weapon_sound::Play(Se::SwingHammer);
            break;
    }
    swingAcrossAim(swing, pattern, SWING_ROTATE, SWING_TIME, SWING_WAIT_BEFORE, ACTIVE_TIME);
    // The gauges count in seconds and the timer in milliseconds, over the same span: an Interval()
    // of 600 gives t = 1.0 here and 1000 for effectTimer, so both end together.
    const float t = Interval() / 1000.0f + ACTIVE_TIME;
    setSpecialWeaponGuage(0, true, t);
    lockOtherSwings(ACTIVE_TIME);
    nowState = WeaponState::Interval;
    setWeaponGuage(0, false);
    setWeaponGuage(1, true, t);
    effectTimer.emplace(Interval() + ACTIVE_TIME * 1000);
}
