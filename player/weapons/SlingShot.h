#pragma once
// One bullet per tap, then a cool-down of Interval(lv) / the character's weapon skill. The row's option
// type chooses the bullet template and the sound (1 stone, 2 gun bullet, 3 arrow).
#include <optional>

#include "core/Timer.h"
#include "player/weapons/Weapon.h"

class SlingShot : public Weapon {
public:
    /// Bullet speed in stage units per second.
    static constexpr float SPEED = 3500;
    std::optional<Timer> intervalTimer;

    using Weapon::Weapon;
    void UpdateValue() override;
    void Pause() override;
    void Restart() override;

protected:
    void useValue(UseWeaponPattern pattern) override;
};
