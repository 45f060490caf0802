#include "player/weapons/Chainsow.h"

#include "player/WeaponHud.h"
#include "player/weapons/HammerSeries.h"
#include "player/weapons/PlayerSwingHammer.h"
#include "stage/IStage.h"

namespace {
void holdAim(IStage* gc, Weapon::UseWeaponPattern pattern) {
    Player* player = gc ? gc->PlayerData : nullptr;
    if (!player) return;
    player->SetPlayerHoldDirection(pattern);
    player->ChangeImage(player->PlayerRotate());
}
}  // namespace

void Chainsow::pointerDownValue(UseWeaponPattern p) {
    PlayerSwingHammer* swing = HammerSeries::RealHammer(gameController);
    if (IsPointerDown || (swing && swing->IsHammerDefaultPos())) return;
    IsPointerDown = true;
    weapon_sound::Play(ConstValue::SeIndex::SwingChainSaw, true);
    holdAim(gameController, p);
    if (swing) {
        Player* player = gameController ? gameController->PlayerData : nullptr;
        WeaponHud* hud = WeaponHud::Of(*gameController);
        const eng::Vec3 aim = player && player->PlayerHoldDirection ? *player->PlayerHoldDirection
                              : hud                                 ? hud->GetWeaponRotate(p)
                                                                    : eng::Vec3{0, 1, 0};
        swing->Use(*this, aim, 0, 0, 0, 0);
    }
    pattern = p;
}

void Chainsow::UpdateValue() {
    Weapon::UpdateValue();
    if (IsPointerDown) holdAim(gameController, pattern);
}

void Chainsow::PointerUp() {
    if (IsPointerDown) {
        weapon_sound::Stop(ConstValue::SeIndex::SwingChainSaw);
        IsPointerDown = false;
    }
    if (PlayerSwingHammer* swing = HammerSeries::RealHammer(gameController)) swing->PointerUp();
}

std::unique_ptr<Weapon> Chainsow::Broken(int brokedAfterWeaponId) {
    weapon_sound::Stop(ConstValue::SeIndex::SwingChainSaw);
    return Weapon::Broken(brokedAfterWeaponId);
}
