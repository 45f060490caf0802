/*
 * Reads the standard library's clocks and holds the process-wide pointer that decides which clock
 * Device hands out.
 */
#include "engine/core/Clock.h"

#include <chrono>

namespace eng {

int64_t SystemClock::NowMs() const {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

double SystemClock::MonotonicSeconds() const {
    using namespace std::chrono;
    // steady_clock counts from an arbitrary point, so only the difference between two readings
    // means anything.
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

namespace {
const Clock* g_device = nullptr;
}

const Clock& Clock::Device() {
    static SystemClock system;
    return g_device ? *g_device : system;
}

void Clock::SetDevice(const Clock* clock) { g_device = clock; }

FakeClock::FakeClock(int64_t startMs) : nowMs_(static_cast<double>(startMs)) {}

}  // namespace eng
