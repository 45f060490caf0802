// Local notifications: the seconds from a due time (rounded up), the calls the plugin gets, and the
// stand-in's schedule in the data folder.
#include <gtest/gtest.h>

#include "engine/device/Device.h"
#include "engine/platform/LocalNotificationSender.h"
#include "services/LocalNotificationUtil.h"
#include "tests/services/ServicesTestSupport.h"

namespace {
const std::string kTitle = "HPとスタミナが全快しました。";
const std::string kText = "HPとスタミナが全快しました。ゾンビをやっつけに行きませんか？";

// Fetched anew on each call, because every test builds its own harness and the list belongs to the
// platform that is current at that moment.
const std::vector<eng::ScheduledNotification>& scheduled() {
    return eng::Platform::Current()->notifications().scheduled();
}
}  // namespace

TEST(LocalNotification, DueTimeRoundingTable) {
    eng::HeadlessHarness h(ZOMBIE_TEST_ASSETS);
    struct Case {
        int64_t aheadMs;
        int64_t expectedSeconds;  // 0: nothing scheduled
    };
    // A part of a second counts as a whole one: 90200 ms is 90.2 s and gives 91, 1000 stays 1, and
    // 1001 gives 2. A due time that is now or already past schedules nothing.
    const Case cases[] = {{90200, 91}, {400, 1}, {1000, 1}, {1001, 2}, {0, 0}, {-200, 0}, {-5000, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.aheadMs);
        // Clears what the row before left. Without it the {0, 0} row would still find the entry of
        // the 1001 row and fail its check for an empty list.
        LocalNotificationUtil::CancelLocalNotification(1);
        // The due time is taken from LocalNow() here and compared with the clock again inside the
        // utility. If the clock moved on by 1 ms in between, the 1001 row would become 1000 and
        // give 1 instead of 2.
        LocalNotificationUtil::SetNotification(
            1, kTitle, kTitle, kText, LocalNow() + std::chrono::milliseconds(c.aheadMs), true, false);
        if (c.expectedSeconds == 0) {
            EXPECT_TRUE(scheduled().empty());
            continue;
        }
        ASSERT_EQ(scheduled().size(), 1u);
        EXPECT_EQ(scheduled()[0].secAfter, c.expectedSeconds);
    }
}

TEST(LocalNotification, CallsOfThePluginAndTheScheduleFile) {
    eng::HeadlessHarness h(ZOMBIE_TEST_ASSETS);
    // The int64_t type picks the overload that takes seconds, not a due time. Zero seconds must
    // not reach the plugin at all, so the record holds no call.
    LocalNotificationUtil::SetNotification(1, kTitle, kTitle, kText, int64_t{0}, true, false);
    EXPECT_EQ(svc::Count("notification", "1", "setLocalNotification"), 0);

    LocalNotificationUtil::SetNotification(1, kTitle, kTitle, kText, int64_t{600});
    auto set = svc::Entries("notification", "1");
    ASSERT_EQ(set.size(), 1u);
    EXPECT_EQ(set[0]["args"][0], 1);
    EXPECT_EQ(set[0]["args"][3], kText);
    EXPECT_EQ(set[0]["args"][4], 600);
    EXPECT_EQ(set[0]["args"][5], false);  // mute off and vibration on by default
    EXPECT_EQ(set[0]["args"][6], true);

    LocalNotificationUtil::SetNotification(1, kTitle, kTitle, kText, int64_t{1200}, true, false);
    ASSERT_EQ(scheduled().size(), 1u);  // the same id replaces the schedule
    // No frame runs between the call and this line, so the current time still serves as the base:
    // 1200 s is 1200000 ms from now.
    EXPECT_EQ(scheduled()[0].dueMs, eng::Platform::Current()->NowMs() + 1200 * 1000);
    auto file = eng::Device::ReadFile(h.dataDir() / "notifications.json");
    ASSERT_TRUE(file);
    auto j = nlohmann::json::parse(*file);
    ASSERT_EQ(j.size(), 1u);
    EXPECT_EQ(j[0]["title"], kTitle);
    EXPECT_EQ(j[0]["mute"], true);

    LocalNotificationUtil::CancelLocalNotification(1);
    EXPECT_TRUE(scheduled().empty());
    // Cancelling leaves the file in place with no entries in it; the dereference relies on the
    // file still being there.
    EXPECT_EQ(nlohmann::json::parse(*eng::Device::ReadFile(h.dataDir() / "notifications.json")).size(), 0u);
    EXPECT_EQ(svc::Calls("notification", "1").back(), "cancelLocalNotification");
}

TEST(LocalNotification, DueNotificationIsRecordedAsShown) {
    eng::HeadlessHarness h(ZOMBIE_TEST_ASSETS);
    LocalNotificationUtil::SetNotification(1, kTitle, kTitle, kText, int64_t{2}, true, false);
    h.Seconds(1);
    EXPECT_EQ(svc::Count("notification", "1", "shown"), 0);
    // The two waits add up to 2.5 s, past the 2 s due time. Once shown, the entry must also leave
    // the schedule.
    h.Seconds(1.5);
    EXPECT_EQ(svc::Count("notification", "1", "shown"), 1);
    EXPECT_TRUE(scheduled().empty());
}
