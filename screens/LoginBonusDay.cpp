/*
 * Shifts a moment by nine hours, splits it into civil fields as UTC and rebuilds those fields as
 * device-local time.
 */
#include "screens/LoginBonusDay.h"

#include <ctime>

namespace LoginBonusDay {

SaveDateTime::Ms AsJapanDay(SaveDateTime::Ms t) {
    constexpr int64_t kJapanOffsetMs = 9LL * 3600 * 1000;
    int64_t ms = t + kJapanOffsetMs;
    // Division truncates toward zero, so a negative remainder takes off one more second: -1500 ms
    // gives -2, not -1.
    int64_t seconds = ms / 1000 - (ms % 1000 < 0 ? 1 : 0);
    std::time_t civil = static_cast<std::time_t>(seconds);
    std::tm tm{};
    gmtime_r(&civil, &tm);
    return SaveDateTime::FromLocal(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec);
}

}  // namespace LoginBonusDay
