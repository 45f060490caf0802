#pragma once
// One bullet per tap, then a cool-down of Interval(lv) / the character's weapon skill. The row's option
// type chooses the bullet template and the sound (1 stone, 2 gun bullet, 3 arrow).
#include "player/weapons/CoolDownWeapon.h"

class SlingShot : public CoolDownWeapon {
public:
    /// Bullet speed in stage units per second.
    static constexpr float SPEED = 3500;

    using CoolDownWeapon::CoolDownWeapon;

protected:
    void useValue(UseWeaponPattern pattern) override;
};
