/*
 * Shifts the device clock's milliseconds by the time zone's offset to get a local time, and
 * formats such times from their calendar parts.
 */
#include "services/LocalDateTime.h"

#include <cstdio>
#include <ctime>

#include "engine/core/Clock.h"

namespace {
struct Parts {
    int year;
    unsigned month, day;
    long long hour, minute, second;
};

Parts split(LocalDateTime t) {
    using namespace std::chrono;
    // Rounds down, so a time before 1970 keeps a non-negative rest: one second before the epoch is
    // 23:59:59 on 31 December 1969.
    auto day = floor<days>(t);
    year_month_day ymd{day};
    auto secs = duration_cast<seconds>(t - day).count();
    return {static_cast<int>(ymd.year()),
            static_cast<unsigned>(ymd.month()),
            static_cast<unsigned>(ymd.day()),
            secs / 3600,
            secs / 60 % 60,
            secs % 60};
}
}  // namespace

LocalDateTime ToLocalDateTime(int64_t epochMs) {
    // Division truncates toward zero, so negatives are shifted first to round down: -1 ms gives
    // -1000 / 1000 = -1, not 0.
    std::time_t secs = static_cast<std::time_t>(epochMs >= 0 ? epochMs / 1000 : (epochMs - 999) / 1000);
    std::tm tm{};
    // The offset in force at that moment, daylight saving included; 0 when the conversion fails.
    long offset = localtime_r(&secs, &tm) ? tm.tm_gmtoff : 0;
    return LocalDateTime(std::chrono::milliseconds(epochMs + static_cast<int64_t>(offset) * 1000));
}

LocalDateTime LocalNow() { return ToLocalDateTime(eng::Clock::Device().NowMs()); }

std::string FormatCompact(LocalDateTime t) {
    auto p = split(t);
    char buf[64];
    std::snprintf(buf, sizeof buf, "%04d%02u%02u_%02lld%02lld%02lld", p.year, p.month, p.day, p.hour,
                  p.minute, p.second);
    return buf;
}

std::string FormatReadable(LocalDateTime t) {
    auto p = split(t);
    char buf[64];
    std::snprintf(buf, sizeof buf, "%04d-%02u-%02u %02lld:%02lld:%02lld", p.year, p.month, p.day, p.hour,
                  p.minute, p.second);
    return buf;
}
