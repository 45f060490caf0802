#pragma once
// Fires while its button (or a striking finger, or the automatic attack) holds it: one bullet per
// Interval(lv), at most one per frame, and on for 200 ms after the release. A tap alone does not fire.
// No cool-down; the stock runs down by one a bullet (an unlimited stock stays unlimited).
#include <optional>

#include "core/Timer.h"
#include "player/weapons/Weapon.h"

class MachineGun : public Weapon {
public:
    static constexpr float SPEED = 3500;
    /// Firing goes on this long after the release (ms).
    static constexpr float STOP_DELAY = 200;
    std::optional<Timer> effectTimer;
    std::optional<Timer> delayStopTimer;
    UseWeaponPattern pattern = UseWeaponPattern::Button;
    bool isPlaySe = false;

    using Weapon::Weapon;
    void UpdateValue() override;
    void Pause() override;
    void Restart() override;
    void PointerUp() override;

protected:
    void initGuage() override { initHideGuage(); }
    void useValue(UseWeaponPattern) override {}
    void pointerDownValue(UseWeaponPattern pattern) override;

private:
    ConstValue::SeIndex firingSe() const;
    void stopBurst();
};
