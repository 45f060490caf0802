/*
 * Schedules and cancels device notifications through the platform sender. The overloads that take
 * a date-time turn it into a delay from now, and the short ones choose sound and vibration on. All
 * of them end in the first overload, which drops a delay that is not positive.
 */
#include "services/LocalNotificationUtil.h"

#include "engine/platform/LocalNotificationSender.h"

void LocalNotificationUtil::SetNotification(int notificationId, const std::string& notification,
                                            const std::string& title, const std::string& message,
                                            int64_t secAfter, bool mute, bool vibration) {
    // The caller is not told, and a notification set earlier under the same id is not cancelled
    // here.
    if (secAfter <= 0) return;
    eng::LocalNotificationSender::setLocalNotification(notificationId, notification, title, message, secAfter,
                                                       mute, vibration);
}

void LocalNotificationUtil::SetNotification(int notificationId, const std::string& notification,
                                            const std::string& title, const std::string& message,
                                            int64_t secAfter) {
    SetNotification(notificationId, notification, title, message, secAfter, false, true);
}

void LocalNotificationUtil::SetNotification(int notificationId, const std::string& notification,
                                            const std::string& title, const std::string& message,
                                            LocalDateTime setTime, bool mute, bool vibration) {
    // A time already past, MinLocalDateTime included, gives zero or a negative delay, so nothing
    // is scheduled.
    SetNotification(notificationId, notification, title, message, SecondsUntil(setTime), mute, vibration);
}

void LocalNotificationUtil::SetNotification(int notificationId, const std::string& notification,
                                            const std::string& title, const std::string& message,
                                            LocalDateTime setTime) {
    SetNotification(notificationId, notification, title, message, setTime, false, true);
}

void LocalNotificationUtil::CancelLocalNotification(int notificationId) {
    eng::LocalNotificationSender::cancelLocalNotification(notificationId);
}

// Rounding up keeps a time less than a second ahead from becoming 0, which SetNotification would
// drop. Past times round toward zero: -1500 ms gives -1.
int64_t LocalNotificationUtil::SecondsUntil(LocalDateTime setTime) {
    int64_t ms = (setTime - LocalNow()).count();
    // Rounded up: 90.2 s -> 91, 0.4 s -> 1, -0.2 s -> 0.
    return ms > 0 ? (ms + 999) / 1000 : -((-ms) / 1000);
}
