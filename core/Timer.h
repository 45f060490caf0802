#pragma once
// Interval timer on the device clock (ms since the epoch, eng::Clock::Device()). Owners poll it, usually
// once per frame; it never calls back and keeps running while the game is paused unless its owner pauses it.
// Every operation that reads the clock takes an optional moment; without one the device clock is read, so
// passing one moment to several timers makes them agree on "now".
#include <cstdint>
#include <optional>

class Timer {
public:
    using TimePoint = int64_t;  ///< ms of the device clock
    using OptionalTime = std::optional<TimePoint>;

    Timer(TimePoint startTime, float elapMilliseconds);
    /// A timer started now.
    explicit Timer(float elapMilliseconds);

    /// The device clock now.
    static TimePoint Now();

    /// At most one period per call: true when a whole period has passed since LastTime, which then moves
    /// on by the period (rounded to whole ms). False while paused.
    bool CheckElapd(OptionalTime nowTime = std::nullopt);
    /// All elapsed periods at once; returns how many (negative when the clock was set back by a whole period
    /// or more). 0 while paused.
    int64_t ResetCount(OptionalTime nowTime = std::nullopt);
    /// Records the pause moment unless already paused.
    void Pause(OptionalTime nowTime = std::nullopt);
    /// When paused, shifts LastTime by the paused span so the running period keeps its remaining time.
    void Restart(OptionalTime nowTime = std::nullopt);
    /// Count 0, StartTime = LastTime = startTime, pause cleared; the period is kept.
    void Reset(TimePoint startTime);
    /// Sets the period; ignored while paused.
    void ChangeElap(float elapMilliseconds);

    /// Ms the running period has lasted, to the pause moment while paused (so paused time does not count).
    int64_t ElapsedMs(OptionalTime nowTime = std::nullopt) const {
        if (pauseTime) return *pauseTime - LastTime;
        return (nowTime ? *nowTime : Now()) - LastTime;
    }
    int64_t Count() const { return count; }
    bool IsPause() const { return pauseTime.has_value(); }
    OptionalTime PauseTime() const { return pauseTime; }

    /// Moment of creation or of the last Reset; informational.
    TimePoint StartTime;
    /// Start of the period now running.
    TimePoint LastTime;
    /// The period in ms. A period of 0 or less (or not a number) is taken as 1 ms: a timer must advance.
    float ElapMilliseconds;

private:
    double period() const;

    std::optional<TimePoint> pauseTime;
    int64_t count = 0;
};
