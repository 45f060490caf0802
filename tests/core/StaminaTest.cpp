// Stamina and idle hit-point regeneration on the fake clock, the network-time rule, the heal-time text and
// the full-recovery notification.
#include <gtest/gtest.h>

#include "GameTestSupport.h"
#include "engine/core/Log.h"
#include "engine/device/Device.h"
#include "engine/platform/LocalNotificationSender.h"
#include "engine/platform/Platform.h"
#include "player/OwnedPlayers.h"
#include "player/Player.h"
#include "services/NtpUtil.h"

namespace {

constexpr int64_t kMinute = 60000;

struct Regen : ::testing::Test {
    GameHarness g;
    SaveData& save = g.app->SaveData();
    int64_t now() { return g.h.clock().NowMs(); }
    void SetUp() override {
        eng::Device::SetInternetReachability(eng::NetworkReachability::NotReachable);
        g.h.Frames(1);  // the start-up makes the timers
    }
    void TearDown() override { eng::Device::SetInternetReachability(eng::NetworkReachability::ViaLocalArea); }
    /// Restarts the regeneration periods at base (as a new run of the game would).
    void rebase(int64_t base) {
        save.SetStaminaHealTime(base);
        save.SetNoPlayHpHealTime(base);
        g.app->healStaminaTimer.emplace(base, 300000.0f);
        g.app->healNoPlayHpTimer.emplace(base, 600000.0f);
    }
};

TEST_F(Regen, TwelveMinutesGiveTwoPointsAndMoveTheBaseByTen) {
    ASSERT_EQ(g.app->LvData().Stamina, 300);
    int64_t base = now() - 12 * kMinute;
    rebase(base);
    save.SetStaminaPoint(290);
    EXPECT_TRUE(g.app->CheckHealStamina());
    EXPECT_EQ(save.StaminaPoint(), 292);
    EXPECT_EQ(g.app->Stamina, 292.0f);
    EXPECT_EQ(save.StaminaHealTime(), base + 10 * kMinute);
    EXPECT_EQ(g.app->StaminaText(), "292 / 300");
    // Three minutes of the next period are left (12 - 10 = 2 gone).
    EXPECT_EQ(g.app->GetCompleteHealTimeText(), "あと\n<size=32>03:00</size>");
    g.h.clock().AdvanceMs(2 * kMinute);
    EXPECT_FALSE(g.app->CheckHealStamina());
    EXPECT_EQ(save.StaminaPoint(), 292);
}

TEST_F(Regen, AtFullStaminaPeriodsStillPass) {
    int64_t base = now() - 11 * kMinute;
    rebase(base);
    g.app->StaminaFullHeal();
    EXPECT_TRUE(g.app->CheckHealStamina());
    EXPECT_EQ(save.StaminaPoint(), 300);
    EXPECT_EQ(save.StaminaHealTime(), base + 10 * kMinute);
    EXPECT_EQ(g.app->GetCompleteHealTimeText(), "");
    EXPECT_TRUE(g.app->IsStaminaMax());
}

TEST_F(Regen, OnlineWithoutAnOffsetNothingHappens) {
    eng::Device::SetInternetReachability(eng::NetworkReachability::ViaLocalArea);
    g.app->timeServiceConfigured = true;  // the answer is under way
    rebase(now() - 60 * kMinute);
    save.SetStaminaPoint(100);
    EXPECT_FALSE(g.app->CheckHealStamina());
    EXPECT_FALSE(g.app->CheckHealNoPlayHp());
    EXPECT_EQ(save.StaminaPoint(), 100);
    EXPECT_EQ(g.app->GetCompleteHealTimeText(), "時間参照中");

    // With an offset the network time counts: the service says it is 10 minutes later than the device.
    g.app->timeDifference = 10 * kMinute;
    EXPECT_EQ(g.app->NetworkTime(), now() + 10 * kMinute);
    EXPECT_TRUE(g.app->CheckHealStamina());
    EXPECT_EQ(save.StaminaPoint(), 114);
    g.app->setNetworkTime(MinLocalDateTime());  // a failed answer clears it
    EXPECT_FALSE(g.app->IsNetworkTime());
}

TEST_F(Regen, WithoutATimeServiceOnlineRunsOnTheDeviceClock) {
    // No time host: no answer can come, so nothing waits for one.
    NtpUtil::SetOptions(NtpUtil::Options{});
    eng::Device::SetInternetReachability(eng::NetworkReachability::ViaLocalArea);
    g.app->OnApplicationPause(false);  // back in the game: the time service is looked up again
    NtpUtil::SetOptions(std::nullopt);
    EXPECT_FALSE(g.app->timeServiceConfigured);
    rebase(now() - 10 * kMinute);
    save.SetStaminaPoint(100);
    EXPECT_TRUE(g.app->CheckHealStamina());
    EXPECT_EQ(save.StaminaPoint(), 102);
}

TEST_F(Regen, TheNetworkAnswerIsJapanTime) {
    // The answer is Japan wall time without a zone: 09:00 on it is midnight UTC, whatever this machine's
    // zone.
    using namespace std::chrono;
    LocalDateTime jst = time_point_cast<milliseconds>(local_days{year(2027) / 1 / 1} + hours(9));
    g.app->setNetworkTime(jst);
    ASSERT_TRUE(g.app->IsNetworkTime());
    int64_t midnightUtc =
        duration_cast<milliseconds>(sys_days{year(2027) / 1 / 1}.time_since_epoch()).count();
    EXPECT_EQ(*g.app->timeDifference, midnightUtc - now());
}

TEST_F(Regen, ThreeHoursHealEighteenPercentOfEachCharacter) {
    ASSERT_FALSE(g.app->havePlayerDict.empty());
    const int id = g.app->havePlayerDict.begin()->first;
    Player& player = *OwnedPlayer(*g.app, id);
    float max = static_cast<float>(g.app->GetMaxHp(id));
    player.NowHp = max * 0.2f;
    rebase(now() - 180 * kMinute);
    EXPECT_TRUE(g.app->CheckHealNoPlayHp());
    EXPECT_FLOAT_EQ(player.NowHp, max * 0.2f + 18 * max * 0.01f);
    EXPECT_FLOAT_EQ(save.PlayerHp().at(id), player.NowHp);
    EXPECT_EQ(save.NoPlayHpHealTime(), now() - 180 * kMinute + 18 * 10 * kMinute);
    // Capped at the maximum.
    rebase(now() - 100 * 600000);
    EXPECT_TRUE(g.app->CheckHealNoPlayHp());
    EXPECT_FLOAT_EQ(player.NowHp, max);
}

TEST_F(Regen, TheClockSetBackNeitherPaysNorTakes) {
    int64_t base = now();
    rebase(base);
    save.SetStaminaPoint(200);
    g.h.clock().AdvanceMs(-30 * kMinute);
    EXPECT_FALSE(g.app->CheckHealStamina());
    EXPECT_FALSE(g.app->CheckHealNoPlayHp());
    EXPECT_EQ(save.StaminaPoint(), 200);
    EXPECT_EQ(save.StaminaHealTime(), base);
    g.h.clock().AdvanceMs(35 * kMinute);  // five minutes past the stored base
    EXPECT_TRUE(g.app->CheckHealStamina());
    EXPECT_EQ(save.StaminaPoint(), 201);
}

TEST_F(Regen, ADateBeyondTheRangeRefillsAndResetsTheBase) {
    rebase(now());
    save.SetStaminaPoint(10);
    eng::Device::SetInternetReachability(eng::NetworkReachability::ViaLocalArea);
    g.app->timeDifference = SaveDateTime::MaxValue + 10LL * 24 * 60 * kMinute - now();
    int errors = eng::Log::ErrorCount();
    EXPECT_TRUE(g.app->CheckHealStamina());
    EXPECT_EQ(save.StaminaPoint(), 300);
    EXPECT_EQ(g.app->Stamina, 300.0f);
    EXPECT_GT(eng::Log::ErrorCount(), errors);
}

TEST_F(Regen, StaminaChangesStayWithinTheLevel) {
    g.app->Stamina = 10;
    g.app->ChangeStamina(-20);
    EXPECT_EQ(g.app->Stamina, 0.0f);
    g.app->ChangeStamina(1000);
    EXPECT_EQ(g.app->Stamina, 300.0f);
    EXPECT_FLOAT_EQ(g.app->StaminaPercent(), 100.0f);
    g.app->StageId = 1;
    EXPECT_EQ(g.app->ShowMovieGainStamina(), 150);
    g.app->StageId = 0;
    EXPECT_EQ(g.app->ShowMovieGainStamina(), 210);
}

TEST_F(Regen, TheNotificationIsDueWhenEverythingIsFull) {
    ASSERT_FALSE(g.app->havePlayerDict.empty());
    const int id = g.app->havePlayerDict.begin()->first;
    Player& player = *OwnedPlayer(*g.app, id);
    float max = static_cast<float>(g.app->GetMaxHp(id));
    save.SetStaminaPoint(280);
    EXPECT_EQ(g.app->staminaFullHealTime(), 6000);
    player.NowHp = max * 0.75f;  // 25 periods of 1 %
    EXPECT_EQ(g.app->hpFullHealTime(), 15000);
    g.app->SetNotification(ConstValue::NotificationId::AllMax);
    auto& scheduled = eng::Platform::Current()->notifications().scheduled();
    ASSERT_EQ(scheduled.size(), 1u);
    EXPECT_EQ(scheduled[0].id, 1);
    EXPECT_EQ(scheduled[0].secAfter, 15000);
    EXPECT_EQ(scheduled[0].title, "HPとスタミナが全快しました。");
    EXPECT_EQ(scheduled[0].message, "HPとスタミナが全快しました。ゾンビをやっつけに行きませんか？");
    EXPECT_TRUE(scheduled[0].mute);
    EXPECT_FALSE(scheduled[0].vibration);

    // Everything full: the old one is cancelled and none is scheduled.
    g.app->StaminaFullHeal();
    for (auto& [pid, p] : g.app->havePlayerDict) p->NoGameChangeHp();
    g.app->SetNotification(ConstValue::NotificationId::AllMax);
    EXPECT_TRUE(eng::Platform::Current()->notifications().scheduled().empty());
}

}  // namespace
