#pragma once
// The calendar day of the login bonus is Japan's (UTC+9, no summer time), whatever zone the device is set
// to: a login at 23:59 and another at 00:01 Japan time are two days everywhere.
#include "core/SaveDateTime.h"

namespace LoginBonusDay {

/// The moment whose local civil time reads as Japan's civil time at t, so that the store's local-day rules
/// count Japan's days.
SaveDateTime::Ms AsJapanDay(SaveDateTime::Ms t);

}  // namespace LoginBonusDay
