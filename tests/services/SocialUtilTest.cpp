// Leaderboards on the game service stand-in: sign-in as scripted, score reports and their results on a
// later frame, the leaderboard screen and the configured ids.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/platform/AdPlaceholders.h"
#include "engine/platform/GameService.h"
#include "engine/platform/Platform.h"
#include "engine/render/Text.h"
#include "engine/scene/GameObject.h"
#include "services/Leaderboards.h"
#include "services/SocialUtil.h"
#include "tests/services/ServicesTestSupport.h"

namespace {
// Counts sign-in outcomes through the handlers on SocialUtil. Those handlers are static and
// capture this, so the destructor swaps in empty ones; otherwise a later sign-in result would
// write to counters that no longer exist.
struct Callbacks {
    int success = 0, failed = 0;
    Callbacks() {
        SocialUtil::OnAuthenticationSuccess = [this] { ++success; };
        SocialUtil::OnAuthenticationFailed = [this] { ++failed; };
    }
    ~Callbacks() {
        SocialUtil::OnAuthenticationSuccess = [] {};
        SocialUtil::OnAuthenticationFailed = [] {};
    }
};
}  // namespace

TEST(Leaderboards, SignInAsScripted) {
    for (bool succeeds : {true, false}) {
        SCOPED_TRACE(succeeds);
        eng::HeadlessHarness h(ZOMBIE_TEST_ASSETS);
        // The outcome is scripted before the sign-in starts. Each pass builds its own harness
        // because the call list below is compared whole, from its first entry.
        svc::Script({{"gameService", {{"signIn", succeeds}}}});
        Callbacks cb;
        SocialUtil::Authentication();
        EXPECT_EQ(cb.success + cb.failed, 0);  // the result comes on a later frame
        h.Frames(1);
        EXPECT_EQ(cb.success, succeeds ? 1 : 0);
        EXPECT_EQ(cb.failed, succeeds ? 0 : 1);
        SocialUtil::Authentication();  // a second sign-in repeats the whole sequence
        h.Frames(1);
        // Two sign-ins of four entries each make eight. The list is the same for both outcomes,
        // since the result entry's name does not say whether it succeeded.
        EXPECT_EQ(svc::Calls("gameService", ""),
                  (std::vector<std::string>{"InitializeInstance", "Activate", "Authenticate",
                                            "result:Authenticate", "InitializeInstance", "Activate",
                                            "Authenticate", "result:Authenticate"}));
    }
}

TEST(Leaderboards, ScoresAreRecordedAndAnswered) {
    eng::HeadlessHarness h(ZOMBIE_TEST_ASSETS);
    Callbacks cb;
    std::string area1 = Leaderboards::AreaId(1);
    ASSERT_FALSE(area1.empty());
    // An area number without a leaderboard gives an empty id instead of failing; 0 and 8 are such
    // numbers.
    EXPECT_EQ(Leaderboards::AreaId(0), "");
    EXPECT_EQ(Leaderboards::AreaId(8), "");
    EXPECT_FALSE(Leaderboards::TotalId().empty());
    EXPECT_FALSE(Leaderboards::CirclingRankId().empty());

    int ok = 0, failed = 0;
    // A report made before sign-in is answered through the failure action, again on a later frame.
    SocialUtil::SendScore(
        area1, 500, [&] { ++ok; }, [&] { ++failed; });  // not signed in yet
    h.Frames(1);
    EXPECT_EQ(failed, 1);

    SocialUtil::Authentication();
    h.Frames(1);
    SocialUtil::SendScore(
        area1, 1200, [&] { ++ok; }, [&] { ++failed; });
    SocialUtil::SendScore(area1, 800);  // both actions absent: reported, nothing runs afterwards
    h.Frames(1);
    EXPECT_EQ(ok, 1);
    EXPECT_EQ(failed, 1);
    // 1200 was reported before 800, so the lower, later score must not replace the best one.
    EXPECT_EQ(eng::Platform::Current()->gameService().scores().at(area1), 1200);
    // The reports of 500, 1200 and 800 all count, including the one refused for want of a sign-in.
    EXPECT_EQ(svc::Count("gameService", area1, "ReportScore"), 3);

    // The player is still signed in here, so this failure comes from the scripted setting alone
    // and takes failed from 1 to 2.
    svc::Script({{"gameService", {{"scoreReports", false}}}});
    SocialUtil::SendScore(
        Leaderboards::TotalId(), 5, [&] { ++ok; }, [&] { ++failed; });
    h.Frames(1);
    EXPECT_EQ(failed, 2);

    SocialUtil::ShowLeaderboad();
    EXPECT_TRUE(eng::Platform::Current()->gameService().leaderboardScreenShown());
    h.Frames(1);
    // The stand-in's screen shows the player's own records, by the names the settings give them.
    std::vector<std::string> shown;
    eng::GameObject* standIns = eng::Platform::Current()->placeholders().root();
    ASSERT_TRUE(standIns);
    for (eng::Text* t : standIns->GetComponentsInChildren<eng::Text>()) shown.push_back(t->text);
    auto has = [&](const std::string& text) {
        return std::find(shown.begin(), shown.end(), text) != shown.end();
    };
    EXPECT_TRUE(has("エリア1 スコア") && has("1200")) << ::testing::PrintToString(shown);
    // The total board is listed by name even though its only report was answered with failure.
    EXPECT_TRUE(has("合計スコア"));
    EXPECT_FALSE(has("まだ記録がありません"));
    // No touch is sent: the screen has to go away by itself within three seconds of game time.
    h.Seconds(3);
    EXPECT_FALSE(eng::Platform::Current()->gameService().leaderboardScreenShown());
}
