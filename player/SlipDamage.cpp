/*
 * Wraps an optional Timer, so an entry without a life time ignores pausing and never reports its
 * end.
 */
#include "player/SlipDamage.h"

SlipDamage::SlipDamage(float dps, int time) : Dps(dps) {
    // A time of 5 gives 3000 ms.
    if (time > 0) disappearTimer.emplace(static_cast<float>(time) * LIFE_STEP_MS);
}

bool SlipDamage::CheckElapd(Timer::OptionalTime now) {
    return disappearTimer && disappearTimer->CheckElapd(now);
}

void SlipDamage::Pause(Timer::OptionalTime now) {
    if (disappearTimer) disappearTimer->Pause(now);
}

void SlipDamage::Restart(Timer::OptionalTime now) {
    if (disappearTimer) disappearTimer->Restart(now);
}
