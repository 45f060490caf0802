#pragma once
// One damage over time: a damage per second and an optional life time. Owned by SlipDamageManager.
#include <optional>

#include "core/Timer.h"

class SlipDamage {
public:
    /// Life time in steps of 600 ms; time <= 0 never expires (only a remedy or the end of the play ends it).
    SlipDamage(float dps, int time);

    /// Damage dealt at each 1000 ms tick of the manager.
    float Dps = 0;

    /// Whether the life time has passed (false for an entry that never expires).
    bool CheckElapd(Timer::OptionalTime now = std::nullopt);
    void Pause(Timer::OptionalTime now = std::nullopt);
    void Restart(Timer::OptionalTime now = std::nullopt);

    static constexpr float LIFE_STEP_MS = 600.0f;

private:
    std::optional<Timer> disappearTimer;
};
