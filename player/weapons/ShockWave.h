#pragma once
// The shock-wave sword: a swing of the hammer family (a half circle across the aim) that also releases a
// shock wave, a fan of particles flying out along the aim that widens with the weapon's level.
#include "engine/scene/Handle.h"
#include "player/weapons/HammerSeries.h"
#include "player/weapons/ShockWaveBulletParent.h"

class ShockWave : public HammerSeries {
public:
    static constexpr float SWING_WAIT_BEFORE = 0.1f;
    static constexpr float SWING_TIME = 0.1f;
    static constexpr float ACTIVE_TIME = 0.3f;
    static constexpr float SWING_ROTATE = 180;
    static constexpr float SHOCK_WAVE_LIFE_TIME = 1.0f;

    using HammerSeries::HammerSeries;
    /// The wave of the last use (nullptr once it is gone).
    ShockWaveBulletParent* LastWave() const;

protected:
    void useValue(UseWeaponPattern pattern) override;

private:
    eng::Handle<ShockWaveBulletParent> lastWave;
};
