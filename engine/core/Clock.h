#pragma once
// The device clock in milliseconds since the Unix epoch. The system clock reads the real time;
// the fake clock is set and advanced by hand (tests, headless runs).
#include <cstdint>

namespace eng {

class Clock {
public:
    virtual ~Clock() = default;
    /// Wall-clock time in ms since 1970-01-01 UTC.
    virtual int64_t NowMs() const = 0;
    /// Monotonic seconds used to measure frame time (the fake clock returns its own time).
    virtual double MonotonicSeconds() const = 0;

    /// The clock the running game reads (the system clock unless a test or headless run sets a fake one).
    static const Clock& Device();
    /// Sets the device clock; nullptr goes back to the system clock. The caller keeps ownership.
    static void SetDevice(const Clock* clock);
};

class SystemClock : public Clock {
public:
    int64_t NowMs() const override;
    double MonotonicSeconds() const override;
};

class FakeClock : public Clock {
public:
    explicit FakeClock(int64_t startMs = 1798761600000);  // 2027-01-01 00:00 UTC
    int64_t NowMs() const override { return static_cast<int64_t>(nowMs_); }
    double MonotonicSeconds() const override { return nowMs_ / 1000.0; }
    void SetMs(int64_t ms) { nowMs_ = static_cast<double>(ms); }
    /// Advances by a fractional number of ms (a frame at 30 fps is 33.333 ms).
    void AdvanceMs(double ms) { nowMs_ += ms; }

private:
    double nowMs_;
};

}  // namespace eng
