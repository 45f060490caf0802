/*
 * Measures time by moving LastTime forward in whole periods instead of to the current moment, so
 * the unfinished part of a period carries over to the next check. CheckElapd takes one period and
 * ResetCount takes all of them, both adding to the same count. While pauseTime is set neither
 * advances; Restart then shifts LastTime past the pause.
 */
#include "core/Timer.h"

#include <cmath>

#include "engine/core/Clock.h"

namespace {
constexpr float kMinPeriod = 1.0f;

float sanePeriod(float ms) { return (ms > 0.0f) ? ms : kMinPeriod; }  // NaN compares false too

// A whole number of ms, halves away from zero, kept inside the 64-bit range.
int64_t roundMs(double ms) {
    constexpr double kLimit = 9.0e18;
    // Written as a negation so that NaN ends here too, instead of reaching llround, which has no
    // defined result for it.
    if (!(ms < kLimit)) return static_cast<int64_t>(kLimit);
    if (!(ms > -kLimit)) return -static_cast<int64_t>(kLimit);
    return static_cast<int64_t>(std::llround(ms));
}
}  // namespace

Timer::Timer(TimePoint startTime, float elapMilliseconds)
    : StartTime(startTime), LastTime(startTime), ElapMilliseconds(sanePeriod(elapMilliseconds)) {}

Timer::Timer(float elapMilliseconds) : Timer(Now(), elapMilliseconds) {}

Timer::TimePoint Timer::Now() { return eng::Clock::Device().NowMs(); }

double Timer::period() const { return static_cast<double>(sanePeriod(ElapMilliseconds)); }

bool Timer::CheckElapd(OptionalTime nowTime) {
    if (pauseTime) return false;
    TimePoint now = nowTime.value_or(Now());
    double elapsed = static_cast<double>(now - LastTime);
    double p = period();
    if (p <= elapsed) {
        ++count;
        // With a period of 100 ms and 250 ms elapsed, three calls give true, true, false, and 50
        // ms remain.
        LastTime += roundMs(p);
        return true;
    }
    return false;
}

int64_t Timer::ResetCount(OptionalTime nowTime) {
    if (pauseTime) return 0;
    TimePoint now = nowTime.value_or(Now());
    double q = static_cast<double>(now - LastTime) / period();
    constexpr double kLimit = 9.0e18;
    // Truncation goes toward zero: at a period of 100, 250 ms gives 2, -50 gives 0 and -150 gives
    // -1.
    int64_t n = (q >= kLimit)    ? static_cast<int64_t>(kLimit)
                : (q <= -kLimit) ? -static_cast<int64_t>(kLimit)
                                 : static_cast<int64_t>(std::trunc(q));
    count += n;
    // The advance is computed in single precision, as the game always has.
    float advance = sanePeriod(ElapMilliseconds) * static_cast<float>(n);
    LastTime += roundMs(static_cast<double>(advance));
    return n;
}

void Timer::Pause(OptionalTime nowTime) {
    if (!pauseTime) pauseTime = nowTime.value_or(Now());
}

void Timer::Restart(OptionalTime nowTime) {
    if (!pauseTime) return;
    TimePoint now = nowTime.value_or(Now());
    // Paused at 1000 with LastTime 900 and restarted at 5000, LastTime becomes 4900: 100 ms have
    // still elapsed.
    LastTime += now - *pauseTime;
    pauseTime.reset();
}

void Timer::Reset(TimePoint startTime) {
    count = 0;
    LastTime = StartTime = startTime;
    pauseTime.reset();
}

void Timer::ChangeElap(float elapMilliseconds) {
    if (pauseTime) return;
    ElapMilliseconds = sanePeriod(elapMilliseconds);
}
