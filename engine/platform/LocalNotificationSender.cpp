/*
 * Forwards the static plugin calls to the current platform's notification list and turns a
 * relative delay into an absolute due time. Schedules and cancels come in through the static
 * calls, and Poll later takes out what has come due; each of these steps leaves an entry in the
 * platform's call record. The list is held in memory, and a change to it rewrites the whole JSON
 * file. When no platform is running, the static calls do nothing.
 */
#include "engine/platform/LocalNotificationSender.h"

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/device/Device.h"
#include "engine/platform/Platform.h"

namespace eng {

void LocalNotificationSender::setLocalNotification(int id, const std::string& notification,
                                                   const std::string& title, const std::string& message,
                                                   int64_t secAfter, bool mute, bool vibration) {
    try {
        auto* p = Platform::Current();
        if (!p) return;
        ScheduledNotification n{id, notification, title, message, secAfter, 0, mute, vibration};
        // Seconds become milliseconds on the platform's clock: with NowMs at 5000 and secAfter 3,
        // dueMs is 8000. A zero or negative secAfter gives a due time that is already reached.
        n.dueMs = p->NowMs() + secAfter * 1000;
        p->notifications().Set(n);
    } catch (const std::exception& e) {
        LogError("notification stand-in: setLocalNotification ", id, ": ", e.what());
    }
}

void LocalNotificationSender::cancelLocalNotification(int id) {
    try {
        if (auto* p = Platform::Current()) p->notifications().Cancel(id);
    } catch (const std::exception& e) {
        LogError("notification stand-in: cancelLocalNotification ", id, ": ", e.what());
    }
}

NotificationStandIn::NotificationStandIn(Platform& platform, std::filesystem::path file)
    : platform_(platform), file_(std::move(file)) {}

void NotificationStandIn::Set(const ScheduledNotification& n) {
    platform_.log().Record(
        "notification", std::to_string(n.id), "setLocalNotification",
        {n.id, n.notification, n.title, n.message, n.secAfter, n.mute, n.vibration, {{"dueMs", n.dueMs}}});
    // The old entry goes first so that an id is in the list at most once; the new one joins the
    // end, even when it replaces another.
    std::erase_if(scheduled_, [&](auto& s) { return s.id == n.id; });
    scheduled_.push_back(n);
    save();
}

void NotificationStandIn::Cancel(int id) {
    platform_.log().Record("notification", std::to_string(id), "cancelLocalNotification", {id});
    // erase_if returns the number removed, so cancelling an unknown id is recorded but leaves the
    // file untouched.
    if (std::erase_if(scheduled_, [&](auto& s) { return s.id == id; })) save();
}

void NotificationStandIn::Poll(int64_t nowMs) {
    bool changed = false;
    for (auto it = scheduled_.begin(); it != scheduled_.end();) {
        if (it->dueMs <= nowMs) {
            platform_.log().Record("notification", std::to_string(it->id), "shown", {it->title, it->message});
            // erase returns the iterator to the next entry, which is why only the other branch
            // advances.
            it = scheduled_.erase(it);
            changed = true;
        } else {
            ++it;
        }
    }
    if (changed) save();
}

void NotificationStandIn::save() {
    nlohmann::json list = nlohmann::json::array();
    for (auto& n : scheduled_)
        list.push_back({{"id", n.id},
                        {"notification", n.notification},
                        {"title", n.title},
                        {"message", n.message},
                        {"secAfter", n.secAfter},
                        {"dueMs", n.dueMs},
                        {"mute", n.mute},
                        {"vibration", n.vibration}});
    // The replace handler substitutes invalid UTF-8 in titles and messages; the library's default
    // handler would throw here.
    Device::WriteFileAtomic(file_, list.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n");
}

}  // namespace eng
