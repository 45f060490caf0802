#pragma once
// A continuous beam while held (the play's one LaserGunBullet), then a cool-down of Interval(lv). The
// beam follows the player's facing; the laser uses no stock.
#include <optional>

#include "core/Timer.h"
#include "player/weapons/Weapon.h"

class LaserGunBullet;

class LaserGun : public Weapon {
public:
    std::optional<Timer> intervalTimer;
    UseWeaponPattern pattern = UseWeaponPattern::Button;

    LaserGun(int weaponId, int lv, IStage* gameController);
    void UpdateValue() override;
    void Pause() override;
    void Restart() override;
    void PointerUp() override;

protected:
    void useValue(UseWeaponPattern) override {}
    void pointerDownValue(UseWeaponPattern pattern) override;

private:
    LaserGunBullet* beam() const;
};
