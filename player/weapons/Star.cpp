/*
 * Cycles through effect, interval and ready, each step driven by a timer checked in UpdateValue.
 * Use raises a flag on the player, and endStar is the one place here that lowers it, whether the
 * time ran out or the truck was boarded.
 */
#include "player/weapons/Star.h"

#include "engine/anim/Animator.h"
#include "player/PlayerParts.h"
#include "screens/ChangeColorGuage.h"
#include "stage/IStage.h"

namespace {
void playStar(IStage* gc, const std::string& state) {
    Player* player = gc ? gc->PlayerData : nullptr;
    PlayerParts* parts = player ? player->Parts() : nullptr;
    if (eng::Animator* anime = parts ? parts->StarItemEffect.Get() : nullptr) anime->Play(state);
}
}  // namespace

Star::Star(int weaponId, int lv, IStage* gc) : Weapon(weaponId, lv, gc) {
    // Registered so that both clocks can be stopped and resumed together with the weapon's other
    // timers.
    pausableTimers.Add(starEffectTimer, starIntervalTimer);
}

bool Star::Interactable() const {
    return Weapon::Interactable() && !(gameController && gameController->IsCarObjActive());
}

void Star::initGuage() {
    Weapon::initGuage();
    if (auto* g = guage.Get())
        g->SetColorBoundaryList({{50, eng::Color{1, 0, 0, 1}}, {100, eng::Color{1, 1, 0, 1}}});
}

void Star::useValue(UseWeaponPattern pattern) {
    Weapon::useValue(pattern);
    Player* player = gameController ? gameController->PlayerData : nullptr;
    if (player) player->StarItemFlag = true;
    weapon_sound::Play(ConstValue::SeIndex::UseItem);
    if (player) player->ClearSlipDamage(3);
    playStar(gameController, "StarItemEffect");
    // Gauges take seconds and the timer milliseconds: an Effect of 5000 fills for 5 s and ends
    // after 5000 ms.
    const float seconds = Effect() / 1000.0f;
    setSpecialWeaponGuage(0, true, seconds);
    nowState = WeaponState::Effect;
    setWeaponGuage(0, true, seconds);
    starEffectTimer.emplace(Effect());
}

void Star::endStar() {
    if (Player* player = gameController ? gameController->PlayerData : nullptr) player->StarItemFlag = false;
    playStar(gameController, "Default");
    // Clearing the timer also marks the star as not running, which RaidCar relies on.
    starEffectTimer.reset();
    // With no stock left there is no cool-down, and no timer here brings the state back to CanUse.
    if (IsEmpty()) {
        nowState = WeaponState::Stop;
        return;
    }
    nowState = WeaponState::Interval;
    const float seconds = Interval() / 1000.0f;
    setWeaponGuage(1, true, seconds);
    setSpecialWeaponGuage(1, false);
    setSpecialWeaponGuage(0, true, seconds);
    starIntervalTimer.emplace(Interval());
}

void Star::UpdateValue() {
    Weapon::UpdateValue();
    if (starEffectTimer && starEffectTimer->CheckElapd()) endStar();
    if (starIntervalTimer && starIntervalTimer->CheckElapd()) {
        starIntervalTimer.reset();
        nowState = WeaponState::CanUse;
    }
}

void Star::RaidCar() {
    // Without this check, boarding would start a cool-down for a star that was never used.
    if (!starEffectTimer) return;
    setWeaponGuage(0, false);
    endStar();
}
