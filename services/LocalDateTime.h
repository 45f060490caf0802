#pragma once
// Date-times as the game uses them: a local time without a time zone, in milliseconds. The minimum
// (1 January of year 1, 00:00:00) marks "no time".
#include <chrono>
#include <cstdint>
#include <string>

using LocalDateTime = std::chrono::local_time<std::chrono::milliseconds>;

constexpr LocalDateTime MinLocalDateTime() {
    return LocalDateTime(std::chrono::local_days(std::chrono::year(1) / 1 / 1));
}

/// The device clock now, in this machine's time zone.
LocalDateTime LocalNow();
/// A moment of the device clock (ms since the epoch) in this machine's time zone.
LocalDateTime ToLocalDateTime(int64_t epochMs);
/// "yyyyMMdd_HHmmss".
std::string FormatCompact(LocalDateTime t);
/// "yyyy-MM-dd HH:mm:ss".
std::string FormatReadable(LocalDateTime t);
