/*
 * Converts between millisecond moments and calendar fields or text. UTC work is done with
 * std::chrono day counts, while local-time work goes through localtime_r and mktime and so depends
 * on the device's zone. Parse first matches the shape of the text, then checks the calendar, and
 * only then turns the fields into seconds. Format does the reverse, always in UTC.
 */
#include "core/SaveDateTime.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <ctime>

namespace {
using namespace std::chrono;

// Floor division (the moments before 1970 are negative).
int64_t floorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

struct Civil {
    int year, month, day, hour, minute, second;
};

// Lower bounds of the time fields need no test, because readNumber yields only digits and so never
// a negative. ok() judges month and day together: 2027-02-29 fails since 2027 is no leap year, and
// so do month 13 and day 0.
bool validCivil(const Civil& c) {
    if (c.year < 1 || c.year > 9999 || c.hour > 23 || c.minute > 59 || c.second > 59) return false;
    return year_month_day{year{c.year}, month{static_cast<unsigned>(c.month)},
                          day{static_cast<unsigned>(c.day)}}
        .ok();
}

// Reads exactly `width` digits (width 0: one or two digits) at text[pos], moving pos on.
bool readNumber(std::string_view text, size_t& pos, int width, int& out) {
    // pos moves only on success. With width 0, "123" gives 12 and leaves the 3 for the next expect
    // to refuse.
    size_t end = pos;
    size_t limit = width > 0 ? pos + width : pos + 2;
    while (end < text.size() && end < limit && text[end] >= '0' && text[end] <= '9') ++end;
    if (end == pos || (width > 0 && end - pos != static_cast<size_t>(width))) return false;
    // The result needs no check: the range holds one to four digits here, which always fit an int.
    std::from_chars(text.data() + pos, text.data() + end, out);
    pos = end;
    return true;
}

bool expect(std::string_view text, size_t& pos, char c) {
    if (pos >= text.size() || text[pos] != c) return false;
    ++pos;
    return true;
}

int64_t utcSeconds(const Civil& c) {
    // Needs a date that validCivil accepted. 1970-01-02 00:00:01 gives 1 * 86400 + 1 = 86401.
    sys_days d{year{c.year} / month{static_cast<unsigned>(c.month)} / day{static_cast<unsigned>(c.day)}};
    return d.time_since_epoch().count() * 86400LL + c.hour * 3600LL + c.minute * 60LL + c.second;
}

// "2027-01-31T23:59:05Z"
std::optional<Civil> parseIso(std::string_view t) {
    Civil c{};
    size_t p = 0;
    // The chain stops at the first mismatch, and the final size test refuses trailing text.
    if (!readNumber(t, p, 4, c.year) || !expect(t, p, '-') || !readNumber(t, p, 2, c.month) ||
        !expect(t, p, '-') || !readNumber(t, p, 2, c.day) || !expect(t, p, 'T') ||
        !readNumber(t, p, 2, c.hour) || !expect(t, p, ':') || !readNumber(t, p, 2, c.minute) ||
        !expect(t, p, ':') || !readNumber(t, p, 2, c.second) || !expect(t, p, 'Z') || p != t.size())
        return std::nullopt;
    return c;
}

// "2027/01/31 23:59:05" or "2027/1/31 3:04:05"
std::optional<Civil> parseJapanese(std::string_view t) {
    Civil c{};
    size_t p = 0;
    if (!readNumber(t, p, 4, c.year) || !expect(t, p, '/') || !readNumber(t, p, 0, c.month) ||
        !expect(t, p, '/') || !readNumber(t, p, 0, c.day) || !expect(t, p, ' ') ||
        !readNumber(t, p, 0, c.hour) || !expect(t, p, ':') || !readNumber(t, p, 2, c.minute) ||
        !expect(t, p, ':') || !readNumber(t, p, 2, c.second) || p != t.size())
        return std::nullopt;
    return c;
}

int64_t localSeconds(const Civil& c) {
    std::tm tm{};
    tm.tm_year = c.year - 1900;
    tm.tm_mon = c.month - 1;
    tm.tm_mday = c.day;
    tm.tm_hour = c.hour;
    tm.tm_min = c.minute;
    tm.tm_sec = c.second;
    // -1 leaves it to mktime to work out whether daylight saving applies at that local time.
    tm.tm_isdst = -1;
    return static_cast<int64_t>(std::mktime(&tm));
}
}  // namespace

std::string SaveDateTime::Format(Ms t) {
    // Keeps the year within four digits, which the fixed-width text relies on.
    t = std::clamp(t, MinValue, MaxValue);
    // Flooring keeps rest in 0..86399 before 1970 too: t = -1 gives secs -1, days -1 and rest
    // 86399, thus 1969-12-31T23:59:59Z.
    int64_t secs = floorDiv(t, 1000);
    int64_t days = floorDiv(secs, 86400);
    int64_t rest = secs - days * 86400;
    year_month_day ymd{sys_days{std::chrono::days{days}}};
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d-%02u-%02uT%02d:%02d:%02dZ", static_cast<int>(ymd.year()),
                  static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()),
                  static_cast<int>(rest / 3600), static_cast<int>(rest / 60 % 60),
                  static_cast<int>(rest % 60));
    return buf;
}

std::optional<SaveDateTime::Ms> SaveDateTime::Parse(std::string_view text) {
    // The fifth character, '-' or '/', keeps the two forms apart, so no text can match both.
    if (std::optional<Civil> c = parseIso(text); c && validCivil(*c)) return utcSeconds(*c) * 1000;
    if (std::optional<Civil> c = parseJapanese(text); c && validCivil(*c)) return localSeconds(*c) * 1000;
    return std::nullopt;
}

SaveDateTime::Ms SaveDateTime::LocalDate(Ms t) {
    std::time_t secs = static_cast<std::time_t>(floorDiv(t, 1000));
    std::tm tm{};
    // When the local fields can't be had, the UTC midnight stands in.
    if (!localtime_r(&secs, &tm)) return floorDiv(t, 86400000) * 86400000;
    // Rebuilding midnight from the date, not subtracting the time of day, stays right on days of
    // 23 or 25 hours.
    return FromLocal(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday);
}

SaveDateTime::Ms SaveDateTime::JapanCivil(Ms t) {
    constexpr int64_t kJapanOffsetMs = 9LL * 3600 * 1000;
    const int64_t ms = t + kJapanOffsetMs;
    // Rounds down like floorDiv: ms = -1 gives 0 - 1 = -1.
    std::time_t civil = static_cast<std::time_t>(ms / 1000 - (ms % 1000 < 0 ? 1 : 0));
    std::tm tm{};
    // Reading the shifted moment as UTC yields Japan's fields: 15:00Z on January 31 becomes
    // February 1, 00:00.
    gmtime_r(&civil, &tm);
    return FromLocal(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec);
}

SaveDateTime::Ms SaveDateTime::FromLocal(int year, int month, int day, int hour, int minute, int second) {
    return localSeconds({year, month, day, hour, minute, second}) * 1000;
}
