#pragma once
// A weapon that cools down after each use for Interval(lv) shortened by the character's weapon skill (the
// slingshot family and the bomb): Interval while it runs, CanUse again when it ends; the last use leaves
// it stopped instead.
#include <optional>

#include "core/Timer.h"
#include "player/weapons/Weapon.h"

class CoolDownWeapon : public Weapon {
public:
    std::optional<Timer> intervalTimer;

    CoolDownWeapon(int weaponId, int lv, IStage* gameController);
    void UpdateValue() override;

protected:
    /// After a use: Stop when the stock is gone, else the cool-down, shown on the gauges.
    void startCoolDown();
};
