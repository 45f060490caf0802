/*
 * Applies potions to the player, either as an immediate heal or as a flag that stays set for a
 * while. For the timed ones startEffect sets the flag, the gauges and effectTimer, UpdateValue
 * watches the timer, and endEffect takes the flag back. Subclasses choose the flag and the
 * animation. The player and its parts are looked up anew at each step, and a missing one just
 * skips its share of the work.
 */
#include "player/weapons/Portions.h"

#include <cmath>

#include "core/AppData.h"
#include "engine/anim/Animator.h"
#include "player/PlayerParts.h"
#include "stage/IStage.h"

namespace {
Player* playerOf(IStage* gc) { return gc ? gc->PlayerData : nullptr; }

PlayerParts* partsOf(IStage* gc) {
    Player* player = playerOf(gc);
    return player ? player->Parts() : nullptr;
}

void play(eng::Animator* animation, const std::string& state) {
    if (animation) animation->Play(state);
}
}  // namespace

// ---- heal potions ----

bool Portion::Interactable() const {
    const Player* player = playerOf(gameController);
    return Weapon::Interactable() && player && !player->IsMaxHp();
}

void Portion::useValue(UseWeaponPattern pattern) {
    Weapon::useValue(pattern);
    weapon_sound::Play(ConstValue::SeIndex::UseItem);
    if (Player* player = playerOf(gameController)) {
        // The text shows what ChangeHp returned, not what was asked for, rounded down: 12.7
        // becomes "+12".
        const int healed = static_cast<int>(std::floor(player->ChangeHp(healValue())));
        if (showsHealText() && gameController)
            gameController->ShowHealText(std::string("+").append(std::to_string(healed)));
        if (PlayerParts* parts = player->Parts()) play(parts->PortionEffect.Get(), "GetItemEffect");
        player->ClearSlipDamage(3);
    }
    if (IsEmpty()) emptyDisplay();
}

float FullPortion::healValue() const {
    const Player* player = playerOf(gameController);
    return player ? static_cast<float>(player->MaxHp()) : 0.0f;
}

// ---- timed potions ----

TimedPortion::TimedPortion(int weaponId, int lv, IStage* gc) : Weapon(weaponId, lv, gc) {
    // The optional is registered while still empty, so a later emplace needs no new registration.
    pausableTimers.Add(effectTimer);
}

eng::Animator* TimedPortion::animation() const {
    PlayerParts* parts = partsOf(gameController);
    return parts ? parts->AttackUpEffect.Get() : nullptr;
}

void TimedPortion::startEffect(const std::string& animationState) {
    if (Player* player = playerOf(gameController)) flag(*player) = true;
    weapon_sound::Play(ConstValue::SeIndex::UseItem);
    play(animation(), animationState);
    // The gauges take seconds while the timer takes milliseconds: an effect of 5000 gives 5.
    const float seconds = Effect() / 1000.0f;
    setSpecialWeaponGuage(0, true, seconds);
    nowState = WeaponState::Effect;
    setWeaponGuage(0, true, seconds);
    // Replaces a timer that is still running, so a second use starts the full duration again
    // instead of adding to it.
    effectTimer.emplace(Effect());
}

void TimedPortion::endEffect() {
    if (Player* player = playerOf(gameController)) flag(*player) = false;
    play(animation(), "Default");
    effectTimer.reset();
    // With no stock left the weapon stops here, and its gauges are not refilled.
    if (IsEmpty()) {
        nowState = WeaponState::Stop;
        return;
    }
    nowState = WeaponState::CanUse;
    setWeaponGuage(1, false);
    setSpecialWeaponGuage(1, false);
}

void TimedPortion::UpdateValue() {
    Weapon::UpdateValue();
    if (effectTimer && effectTimer->CheckElapd()) endEffect();
}

void BattlePortion::useValue(UseWeaponPattern pattern) {
    Weapon::useValue(pattern);
    // A flat 30 hit points, independent of the level; Effect is used for the duration alone.
    if (Player* player = playerOf(gameController)) player->ChangeHp(30);
    startEffect("Effect");
}

bool Eixir::Interactable() const {
    AppData* app = AppData::Instance();
    const Player* player = playerOf(gameController);
    // TimedPortion's check is bypassed because it refuses while effectTimer is set. Here a running
    // effect blocks use only at full hit points: at 80 of 100 another elixir can be taken, at 100
    // of 100 it must wait for CanUse.
    if (bulletStock == 0 || !app || app->Stamina <= 0) return false;
    return (player && !player->IsMaxHp()) || nowState == WeaponState::CanUse;
}

void Eixir::useValue(UseWeaponPattern pattern) {
    Weapon::useValue(pattern);
    if (Player* player = playerOf(gameController)) {
        player->ChangeHp(static_cast<float>(player->MaxHp()));
        player->ClearSlipDamage(3);
    }
    startEffect("Effect");
}

eng::Animator* Vaccine::animation() const {
    PlayerParts* parts = partsOf(gameController);
    return parts ? parts->FabizonEffect.Get() : nullptr;
}

void Vaccine::useValue(UseWeaponPattern pattern) {
    Weapon::useValue(pattern);
    startEffect("Effect");
}

void CurePoison::useValue(UseWeaponPattern pattern) {
    Vaccine::useValue(pattern);
    // The vaccine's flag is already set when the running damage is cleared.
    if (Player* player = playerOf(gameController)) player->ClearSlipDamage(3);
}
