/*
 * Keeps the saw running between press and release: the press starts the sound and the swing and
 * sets IsPointerDown, UpdateValue() renews the aim while it is set, and PointerUp() ends both.
 */
#include "player/weapons/Chainsow.h"

#include "player/WeaponHud.h"
#include "player/weapons/HammerSeries.h"
#include "player/weapons/PlayerSwingHammer.h"
#include "stage/IStage.h"

void Chainsow::pointerDownValue(UseWeaponPattern p) {
    PlayerSwingHammer* swing = HammerSeries::RealHammer(gameController);
    if (IsPointerDown || (swing && swing->IsHammerDefaultPos())) return;
    IsPointerDown = true;
    weapon_sound::Play(ConstValue::SeIndex::SwingChainSaw, true);
    holdAim(p);
    if (swing) swing->Use(*this, aimDirection(p), 0, 0, 0, 0);
    // Kept so that UpdateValue() can aim with the same input pattern.
    pattern = p;
}

void Chainsow::UpdateValue() {
    Weapon::UpdateValue();
    if (IsPointerDown) holdAim(pattern);
}

void Chainsow::PointerUp() {
    if (IsPointerDown) {
        weapon_sound::Stop(ConstValue::SeIndex::SwingChainSaw);
        IsPointerDown = false;
    }
    if (PlayerSwingHammer* swing = HammerSeries::RealHammer(gameController)) swing->PointerUp();
}

std::unique_ptr<Weapon> Chainsow::Broken(int brokedAfterWeaponId) {
    // The weapon can break while the button is held, so the sound is stopped here without waiting
    // for PointerUp().
    weapon_sound::Stop(ConstValue::SeIndex::SwingChainSaw);
    return Weapon::Broken(brokedAfterWeaponId);
}
