// The login bonus against a local time peer: the menu's check runs while the time's answer is still on its
// way, and the bonus is checked again when the answer comes in, granting the second day's reward.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "core/AppData.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Template.h"
#include "screens/LoginBonusController.h"
#include "services/NtpUtil.h"
#include "tests/services/ServicesTestSupport.h"
#include "tests/services/TlsTestServer.h"

using namespace std::chrono;

TEST(LoginBonusTime, ASecondDayAnsweredAfterTheMenuStartedGrantsTheBonusWhenTheAnswerComesIn) {
    eng::HeadlessHarness h(ZOMBIE_TEST_ASSETS);  // the device clock: 2027-01-01 09:00 in Japan
    TlsTestServer server(h.dataDir());
    NtpUtil::SetOptions(
        NtpUtil::Options{"127.0.0.1:" + std::to_string(server.port()), 5000, server.caFile().string()});

    // The first day: the time is in before the menu checks; no bonus on the first day ever.
    server.SetReply({200, "Fri Jan 01 09:00:00 2027 JST", 0});
    auto* app = eng::GameObject::Create("AppData")->AddComponent<AppData>();
    auto t = eng::Resources::Load<eng::Template>("Templates/Menu/LoginBonus");
    ASSERT_TRUE(t);
    auto* dialog = t->Instantiate()->GetComponent<LoginBonusController>();
    ASSERT_TRUE(dialog);
    auto runUntil = [&](auto&& done) {
        auto giveUp = steady_clock::now() + seconds(20);
        while (!done() && steady_clock::now() < giveUp) {
            h.Frames(1);
            std::this_thread::sleep_for(milliseconds(2));
        }
        return done();
    };
    ASSERT_TRUE(runUntil([&] { return app->IsNetworkTime(); }));
    dialog->CheckLoginBonus();
    EXPECT_FALSE(dialog->gameObject().activeSelf());
    EXPECT_EQ(app->SaveData().CumulativeLogin(), 0);

    // The next day the game starts again; the peer answers late, after the menu has checked.
    eng::GameObject::Destroy(&app->gameObject());
    eng::GameObject::Destroy(&dialog->gameObject());
    h.Frames(1);
    h.clock().AdvanceMs(25 * 3600 * 1000.0);
    server.SetReply({200, "Sat Jan 02 10:00:00 2027 JST", 600});
    app = eng::GameObject::Create("AppData")->AddComponent<AppData>();
    dialog = t->Instantiate()->GetComponent<LoginBonusController>();
    h.Frames(1);
    const int before = app->SaveData().GetPossessionBullet(1);
    ASSERT_FALSE(app->IsNetworkTime()) << "the request is on its way";
    dialog->CheckLoginBonus();
    EXPECT_FALSE(dialog->gameObject().activeSelf());
    ASSERT_TRUE(runUntil([&] { return dialog->gameObject().activeSelf(); })) << "checked again on the answer";
    EXPECT_EQ(app->SaveData().CumulativeLogin(), 1);
    EXPECT_EQ(app->SaveData().GetPossessionBullet(1), before + 200);
    EXPECT_EQ(dialog->getLoginBonusText->text, "パチンコの石を200個もらいました！");

    // A later answer the same day grants nothing more, and the check waits for no other answer.
    dialog->OnClick_CloseButton();
    server.SetReply({200, "Sat Jan 02 11:00:00 2027 JST", 0});
    h.engine().SetApplicationPaused(true);
    h.engine().SetApplicationPaused(false);
    const int requests = server.requests();
    ASSERT_TRUE(runUntil([&] { return server.requests() > requests && app->IsNetworkTime(); }));
    h.Frames(2);
    EXPECT_FALSE(dialog->gameObject().activeSelf());
    EXPECT_EQ(app->SaveData().CumulativeLogin(), 1);
    NtpUtil::SetOptions(std::nullopt);
}
