#pragma once
// The saw: held out along the aim while its button is pressed, striking each target on its own clock. It
// has no cool-down and spends no stock; it wears out through its hits.
#include "player/weapons/Weapon.h"

class Chainsow : public Weapon {
public:
    UseWeaponPattern pattern = UseWeaponPattern::Button;

    using Weapon::Weapon;
    void UpdateValue() override;
    void PointerUp() override;
    std::unique_ptr<Weapon> Broken(int brokedAfterWeaponId) override;

protected:
    void useValue(UseWeaponPattern) override {}
    void pointerDownValue(UseWeaponPattern pattern) override;
};
