#pragma once
// The weapons that swing the player's swing: each has its own cool-down, and a swing of one of them locks
// the other equipped ones for a moment (the weapon manager's AtherWeaponAction broadcast).
#include <optional>

#include "core/Timer.h"
#include "player/weapons/Weapon.h"

class PlayerSwingHammer;

class HammerSeries : public Weapon {
public:
    std::optional<Timer> effectTimer;
    std::optional<Timer> intervalTimer;

    HammerSeries(int weaponId, int lv, IStage* gameController);
    void UpdateValue() override;
    /// Another hammer-family weapon swung: locked for animationTime seconds unless this one cools down.
    void AtherWeaponAction(WeaponType type, float animationTime);

    /// The play's swing, or nullptr.
    static PlayerSwingHammer* RealHammer(IStage* gameController);

protected:
    /// The player turned to the tap's aim, and the swing (when the scene has one) sent rotate degrees across
    /// it over swingTime s after waitBefore s, striking for activeTime s.
    void swingAcrossAim(PlayerSwingHammer* swing, UseWeaponPattern pattern, float rotate, float swingTime,
                        float waitBefore, float activeTime);
    /// The other hammer-family weapons locked for activeTime seconds (the weapon manager's broadcast).
    void lockOtherSwings(float activeTime);
};

/// Bats, pipes, swords, the stick: one sweep of 120° centred on the aim per tap.
class Hammer : public HammerSeries {
public:
    static constexpr float SWING_WAIT_BEFORE = 0.1f;
    static constexpr float SWING_TIME = 0.2f;
    static constexpr float ACTIVE_TIME = 0.4f;
    static constexpr float SWING_ROTATE = 120;

    using HammerSeries::HammerSeries;

protected:
    void useValue(UseWeaponPattern pattern) override;
};
