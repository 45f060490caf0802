#pragma once
// The damages over time of one play, grouped by strength so that a remedy of some strength cures every
// weaker one. One 1000 ms tick timer exists exactly while there is an entry: it starts with the first entry
// (so a new poison after a quiet spell first hurts a full second later) and ends with the last.
// Plain object owned by Player; made anew at each InitPlay.
#include <map>
#include <optional>
#include <vector>

#include "core/ConstValue.h"
#include "core/Timer.h"
#include "player/SlipDamage.h"

class SlipDamageManager {
public:
    /// Strength of the poison-swamp entry; no remedy reaches it.
    static constexpr int POISON_SWAMP_STRENGTH = 999;
    static constexpr float SLIP_DAMAGE_INTERVAL = 1000.0f;
    /// Life time of the swamp entry in 600 ms steps (50 hours): it lasts until the swamp changes.
    static constexpr int POISON_SWAMP_TIME = 300000;
    static constexpr float DEEP_SWAMP_DPS = 30.0f;
    static constexpr float SHALLOW_SWAMP_DPS = 15.0f;

    /// Adds an entry of dps per second under strength; time counts 600 ms steps (<= 0: never expires).
    void AddSlipDamage(float dps, int strength, int time);
    /// The damage due now as a negative number, or 0. At most one tick is consumed per call, so overdue
    /// ticks arrive one per call. An entry whose life ended still deals its damage on that tick, then goes.
    float CheckSlipDamage(Timer::OptionalTime now = std::nullopt);
    /// Removes every strength up to strength; true when nothing is left (also when there was nothing).
    bool ClearSlipDamage(int strength);
    /// Replaces the poison-swamp entry: Deep 30, Shallow 15 per second, None removes it.
    void PoinsonSwamp(ConstValue::SwampPattern swampPattern);
    /// Pause or restart the tick and every entry's life (nothing without entries).
    void Pause(Timer::OptionalTime now = std::nullopt);
    void Restert(Timer::OptionalTime now = std::nullopt);

    /// Whether any damage over time runs (the tick timer exists).
    bool IsSlipDamage() const { return slipDamageTimer.has_value(); }
    /// Entries of one strength (0 when absent); for the HUD and checks.
    int CountOf(int strength) const;

private:
    std::optional<Timer> slipDamageTimer;
    std::map<int, std::vector<SlipDamage>> slipDamageDict;
};
