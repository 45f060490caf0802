#pragma once
// The local notification plugin of the game's maker, by a stand-in: each schedule is kept with its due time
// (a later schedule of the same id replaces it), each cancel removes it, and the list is written to the data
// folder (notifications.json) so a run leaves what it asked for. A notification whose time comes while the
// game runs is recorded as shown. The calls never throw into the caller. Main thread only.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace eng {

class Platform;

class LocalNotificationSender {
public:
    /// Schedules notification id secAfter seconds from now.
    static void setLocalNotification(int id, const std::string& notification, const std::string& title,
                                     const std::string& message, int64_t secAfter, bool mute, bool vibration);
    static void cancelLocalNotification(int id);
};

struct ScheduledNotification {
    int id = 0;
    std::string notification, title, message;
    int64_t secAfter = 0;
    /// Device-clock ms when it is due.
    int64_t dueMs = 0;
    bool mute = false, vibration = false;
};

/// The stand-in's state (one per platform).
class NotificationStandIn {
public:
    NotificationStandIn(Platform& platform, std::filesystem::path file);
    void Set(const ScheduledNotification& n);
    void Cancel(int id);
    /// Records the notifications that came due by nowMs as shown.
    void Poll(int64_t nowMs);
    const std::vector<ScheduledNotification>& scheduled() const { return scheduled_; }

private:
    void save();
    Platform& platform_;
    std::filesystem::path file_;
    std::vector<ScheduledNotification> scheduled_;
};

}  // namespace eng
