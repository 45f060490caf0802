#pragma once
// Schedules and cancels the device's local notifications through the maker's notification plugin. A time
// that is not in the future (also after rounding up to whole seconds) schedules nothing.
#include <cstdint>
#include <string>

#include "services/LocalDateTime.h"

class LocalNotificationUtil {
public:
    static void SetNotification(int notificationId, const std::string& notification, const std::string& title,
                                const std::string& message, int64_t secAfter, bool mute, bool vibration);
    /// Not muted, with vibration.
    static void SetNotification(int notificationId, const std::string& notification, const std::string& title,
                                const std::string& message, int64_t secAfter);
    /// Due at setTime (device local time); the seconds from now are rounded up.
    static void SetNotification(int notificationId, const std::string& notification, const std::string& title,
                                const std::string& message, LocalDateTime setTime, bool mute, bool vibration);
    static void SetNotification(int notificationId, const std::string& notification, const std::string& title,
                                const std::string& message, LocalDateTime setTime);
    static void CancelLocalNotification(int notificationId);
    /// Nothing to do on this platform.
    static void RegisterForNotifications() {}
    static void RegisterForNotifications(bool /*badge*/, bool /*sound*/) {}

    /// Whole seconds from now to setTime, rounded up.
    static int64_t SecondsUntil(LocalDateTime setTime);
};
