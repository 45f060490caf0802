#pragma once
// The star: untouchable for Effect(lv) ms of play (enemies that touch the player die), then a cool-down of
// Interval(lv) ms. Not usable while the truck is shown; boarding the truck ends a running star at once.
#include <optional>

#include "core/Timer.h"
#include "player/weapons/Weapon.h"

class Star : public Weapon {
public:
    std::optional<Timer> starEffectTimer;
    std::optional<Timer> starIntervalTimer;

    Star(int weaponId, int lv, IStage* gameController);
    bool Interactable() const override;
    void UpdateValue() override;
    /// Boarding the truck: a running star ends and cools down; a star not in use is left as it is.
    void RaidCar() override;

protected:
    void initGuage() override;
    void useValue(UseWeaponPattern pattern) override;

private:
    void endStar();
};
