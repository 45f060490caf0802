#pragma once
// What fills a slot after its weapon broke: never usable, its button shows the "Broke" mark and no stock.
#include "player/weapons/Weapon.h"

class BrokeWeapon : public Weapon {
public:
    using Weapon::Weapon;
    bool Interactable() const override { return false; }
    void InitAfterCreate(eng::Transform* weaponButton, ChangeWeaponHandler changeWeapon, int index,
                         std::optional<int> selectIndex = std::nullopt) override;
    void ChangeWeapon(int index, const ChangeWeaponHandler& changeWeapon) override;

protected:
    void initGuage() override { initHideGuage(); }
};
