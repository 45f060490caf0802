#pragma once
// Date-times of the persisted store. In memory a date-time is a moment of the device clock in ms since the
// epoch (the unit Timer works in); in the store it is one fixed text that no locale or time-zone setting
// changes: "2027-01-31T23:59:05Z" (UTC, whole seconds). Calendar days (the login bonus) are taken in the
// device's local time.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

struct SaveDateTime {
    using Ms = int64_t;

    /// The smallest date-time, 0001-01-01T00:00:00Z ("never").
    static constexpr Ms MinValue = -62135596800000;
    /// The largest one the text form holds, 9999-12-31T23:59:59Z.
    static constexpr Ms MaxValue = 253402300799000;

    /// The stored text; the ms below the second are dropped (rounded toward the past). Moments outside
    /// MinValue..MaxValue are written as the nearest end.
    static std::string Format(Ms t);
    /// Reads the stored text. Also reads the Japanese locale's general form "2027/01/31 23:59:05" (local
    /// time) that earlier stores were written in. Nothing else parses.
    static std::optional<Ms> Parse(std::string_view text);

    /// Midnight (local time) of the day t falls on.
    static Ms LocalDate(Ms t);
    /// The moment whose local civil time reads as Japan's (UTC+9) at t: the login bonus counts Japan's
    /// calendar days whatever zone the device is set to.
    static Ms JapanCivil(Ms t);
    /// A local civil time as a moment (month 1..12). Tests build their days with it.
    static Ms FromLocal(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);
};
