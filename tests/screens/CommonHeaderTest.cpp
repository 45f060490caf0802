// The menu header: level, stamina and heal time at start, the circling-rank badge table, the refresh each
// second, and the header needing the game-wide state to register.
#include <gtest/gtest.h>

#include "ScreenTestSupport.h"
#include "core/AppData.h"
#include "engine/anim/Animator.h"
#include "engine/device/Device.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Template.h"
#include "screens/CommonHeader.h"
#include "screens/Guage.h"

namespace {

// Runs the shipped header template against save data and a clock that the test sets itself. Values
// go into AppData first, then the header is created, then frames are stepped so that it picks them
// up. The last test stands outside this fixture because it needs a world without AppData.
struct Header : ::testing::Test {
    eng::HeadlessHarness h{ZOMBIE_TEST_ASSETS};
    AppData* app = nullptr;
    // The network goes off before AppData exists, so its first frame already runs offline.
    void SetUp() override {
        eng::Device::SetInternetReachability(eng::NetworkReachability::NotReachable);
        app = eng::GameObject::Create("AppData")->AddComponent<AppData>();
        h.Frames(1);
    }
    // Reachability is static device state that outlives the fixture, so it is put back for the
    // tests that follow.
    void TearDown() override { eng::Device::SetInternetReachability(eng::NetworkReachability::ViaLocalArea); }
    // The header comes back before it has run a frame: the caller steps frames before reading its
    // texts.
    CommonHeader* makeHeader() {
        auto t = eng::Resources::Load<eng::Template>("Templates/Common/CommonHeader");
        EXPECT_TRUE(t);
        return t->Instantiate()->GetComponent<CommonHeader>();
    }
    static bool animating(eng::Text& t) { return t.GetComponent<eng::Animator>()->enabled(); }
};

TEST_F(Header, ShowsLevelStaminaAndTheHealTime) {
    app->SaveData().SetStaminaPoint(290);
    // One of the timer's five minutes (300000 ms) is already used: 300 - 60 leaves 240 s, and the
    // frames stepped below take that just under 04:00, hence 03:59.
    app->SaveData().SetStaminaHealTime(h.clock().NowMs() - 60000);
    app->healStaminaTimer.emplace(app->SaveData().StaminaHealTime(), 300000.0f);
    CommonHeader* header = makeHeader();
    h.Frames(2);
    EXPECT_EQ(header->lvText->text, "1");
    EXPECT_EQ(header->lvText->color, header->lvColor[0].Color);
    EXPECT_FALSE(animating(*header->lvText));
    EXPECT_EQ(header->staminaText->text, "290 / 300");
    EXPECT_EQ(header->completeHealTimeText->text, "あと\n<size=32>03:59</size>");
    EXPECT_FLOAT_EQ(header->StaminaGuage->GuageMaxValue, 300.0f);
    EXPECT_FLOAT_EQ(header->StaminaGuage->GetValue(), 290.0f);
    EXPECT_FALSE(header->circlingRankText->gameObject().parent()->activeSelf());  // rank 1: no badge

    // Stamina regenerated while the header is shown: within a second text and gauge follow.
    h.clock().AdvanceMs(240000);
    // The 60 s used at the start and these 240 s complete one interval, worth one point: 290
    // becomes 291.
    h.Seconds(1);
    EXPECT_EQ(header->staminaText->text, "291 / 300");
    EXPECT_FLOAT_EQ(header->StaminaGuage->GetValue(), 291.0f);
    // Each of the two kana takes three bytes in UTF-8, so six bytes are the whole word.
    EXPECT_EQ(header->completeHealTimeText->text.substr(0, 6), "あと");
    h.Seconds(1.5);  // the bar's fill follows the value
    EXPECT_NEAR(header->StaminaGuage->GuageValueImage->fillAmount, 291.0f / 300.0f, 0.01f);
}

TEST_F(Header, HiddenAndShownAgainItKeepsCounting) {
    app->SaveData().SetStaminaPoint(290);
    app->SaveData().SetStaminaHealTime(h.clock().NowMs());
    app->healStaminaTimer.emplace(app->SaveData().StaminaHealTime(), 300000.0f);
    CommonHeader* header = makeHeader();
    h.Frames(2);
    // Another screen hides the header around its transition, then shows it again.
    header->gameObject().SetActive(false);
    h.Seconds(2);
    header->gameObject().SetActive(true);
    h.Frames(1);
    const std::string before = header->completeHealTimeText->text;
    h.Seconds(3);
    EXPECT_NE(header->completeHealTimeText->text, before);  // the countdown goes on
    // With the roughly six seconds stepped around it, this passes one interval but not a second
    // (600 s), so exactly one point is added.
    h.clock().AdvanceMs(300000);
    h.Seconds(1);
    EXPECT_EQ(header->staminaText->text, "291 / 300");
    EXPECT_FLOAT_EQ(header->StaminaGuage->GetValue(), 291.0f);
}

TEST_F(Header, CirclingRankBadgeTable) {
    CommonHeader* header = makeHeader();
    h.Frames(1);
    header->circlingRankColor = {{5, eng::Color(1, 0, 0)}, {10, eng::Color(0, 1, 0)}};
    eng::Text& rank = *header->circlingRankText;
    struct Case {
        int rank;
        bool badge;
        eng::Color colour;
        bool animated;
    };
    // Blue is in neither table entry, so a rank that leaves the colour alone can be told from one
    // that sets it.
    rank.color = eng::Color(0, 0, 1);
    const Case cases[] = {
        {1, false, eng::Color(0, 0, 1), false},
        {2, true, eng::Color(1, 0, 0), false},
        {7, true, eng::Color(0, 1, 0), false},
        {11, true, eng::Color(0, 1, 0), true},  // no entry matches: the colour it had, the animation on
    };
    // The cases share one text and their order matters: rank 1 must come while it is still blue,
    // and rank 11 after rank 7, whose green it then keeps.
    for (const auto& c : cases) {
        app->SaveData().SetCirclingRank(c.rank);
        header->ChangeCirclingRank();
        EXPECT_EQ(rank.gameObject().parent()->activeSelf(), c.badge) << c.rank;
        EXPECT_EQ(rank.color, c.colour) << c.rank;
        if (c.badge) {
            EXPECT_EQ(rank.text, std::to_string(c.rank));
            EXPECT_EQ(animating(rank), c.animated) << c.rank;
        }
    }
}

TEST_F(Header, ALevelBeyondTheLastBoundaryAnimatesAndKeepsItsColour) {
    app->lvData = app->Db().GetLvDataByKey(99);
    auto t = eng::Resources::Load<eng::Template>("Templates/Common/CommonHeader");
    eng::GameObject* obj = t->Instantiate();
    CommonHeader* header = obj->GetComponent<CommonHeader>();
    // Set between creation and the first frame, so the header's first update already uses this
    // table. Level 99 lies past the last boundary, 50.
    header->lvColor = {{20, eng::Color(1, 0, 0)}, {50, eng::Color(0, 1, 0)}};
    eng::Color before = header->lvText->color;
    h.Frames(1);
    EXPECT_EQ(header->lvText->text, "99");
    EXPECT_TRUE(animating(*header->lvText));
    EXPECT_EQ(header->lvText->color, before);
}

TEST(HeaderWithoutAppData, DoesNotRegister) {
    eng::HeadlessHarness h(ZOMBIE_TEST_ASSETS);
    auto t = eng::Resources::Load<eng::Template>("Templates/Common/CommonHeader");
    eng::GameObject* obj = t->Instantiate();
    h.Frames(1);
    // A registered header lives in the scene that survives scene changes; this one must have
    // stayed out of it.
    EXPECT_TRUE(obj->scene() != &eng::SceneManager::Instance().dontDestroyScene());
}

}  // namespace
