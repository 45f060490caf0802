// The ending through its real scene, headless on the fake clock: the credits' groups (and the faults of a
// single group and a short crossing line), the parade told to run out when the credits are done, the
// closing scene started once whichever of the slideshow and the credits ends last, the hearts' timing, and
// where the end button leads.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ScreenTestSupport.h"
#include "core/AppData.h"
#include "core/SaveData.h"
#include "core/SceneRoute.h"
#include "core/SoundManager.h"
#include "enemies/ScrollEnemyController.h"
#include "engine/core/Time.h"
#include "engine/render/Text.h"
#include "screens/CreditController.h"
#include "screens/DisplayImageController.h"
#include "screens/EndRollController.h"
#include "screens/MyButton.h"
#include "screens/ScrollCredit.h"
#include "screens/StoryListController.h"
#include "services/AdManager.h"
#include "tests/core/FixtureDb.h"

namespace {

using Id = ConstValue::SceneId;

struct EndRoll : ::testing::Test {
    eng::HeadlessHarness h{ZOMBIE_TEST_ASSETS};
    AppData* app = nullptr;

    void SetUp() override {
        app = StartUntilTheMusicIsLoaded(h);
        ASSERT_TRUE(app);
    }
    /// Replaces the credits of the master data: groups "G1", "G2", ... of (kind, names' display times).
    void credits(const std::vector<std::pair<int, std::vector<int>>>& groups) {
        std::string sql = "DELETE FROM m_credit_type; DELETE FROM m_credit_name;";
        for (size_t g = 0; g < groups.size(); ++g) {
            const std::string type = std::to_string(g + 1);
            sql += "INSERT INTO m_credit_type VALUES (" + type + ", 'G" + type + "', " +
                   std::to_string(groups[g].first) + ");";
            for (size_t n = 0; n < groups[g].second.size(); ++n)
                sql += "INSERT INTO m_credit_name VALUES (" + type + ", " + std::to_string(n + 1) + ", 'N" +
                       type + "-" + std::to_string(n + 1) + "', " + std::to_string(groups[g].second[n]) +
                       ");";
        }
        test_fixture::Exec(app->Db().File(), sql);
    }
    /// Opens the ending as if coming from `from`; slideshow times in ms.
    EndRollController* open(Id from, float displayTime = 100, float animationTime = 100) {
        MySceneController::ChangeScene(Id::EndRoll, true, ConstValue::BgmIndex::Ending);
        MySceneController::BeforeScene = from;
        if (!h.RunUntil([] { return eng::GameObject::FindObjectOfType<EndRollController>() != nullptr; }, 60))
            return nullptr;
        auto* ending = eng::GameObject::FindObjectOfType<EndRollController>();
        ending->displayImageController->displayTime = displayTime;
        ending->displayImageController->animationTime = animationTime;
        h.Frames(1);  // its first frame: the parts are set up
        return ending;
    }
    static std::string title(EndRollController& e) { return e.creditController->creditScroll->Value->text; }
};

TEST_F(EndRoll, CreditsCompleteWhenTheThirdGroupsTitleStarts) {
    credits({{1, {1000, 1000}}, {2, {4000, 4000, 4000}}, {1, {1000}}});
    EndRollController* ending = open(Id::Story, 60000);
    ASSERT_TRUE(ending);
    CreditController& c = *ending->creditController;
    // The kind-2 group is one entry: its three names eight spaces apart, 12 s in all.
    ASSERT_EQ(c.creditList.size(), 3u);
    ASSERT_EQ(c.creditList[1].size(), 1u);
    EXPECT_EQ(c.creditList[1][0].CreditName, "N2-1        N2-2        N2-3");
    EXPECT_EQ(c.creditList[1][0].DisplayTime, 12000);
    std::vector<std::string> titles;
    bool completeBeforeThird = false, completeWithThird = false;
    double titleTwoRested = -1, titleTwoLeft = -1;
    float titleTwoDelay = 0;
    for (int f = 0; f < 30 * 60 && titleTwoLeft < 0; ++f) {
        h.Frames(1);
        const bool changed = titles.empty() || titles.back() != title(*ending);
        if (changed) titles.push_back(title(*ending));
        const bool third = title(*ending) == "G3";
        if (!third && c.IsComplete()) completeBeforeThird = true;
        // Complete in the very frame the third title is set to come in.
        if (third && changed) completeWithThird = c.IsComplete();
        ScrollCredit& line = *c.creditScroll;
        // At rest the kind-2 title is sent off at once with its long delay.
        if (c.typeIndex == 1 && titleTwoRested < 0 && line.Delay > 1000) {
            titleTwoRested = eng::Time::time();
            titleTwoDelay = line.Delay;
        }
        if (c.typeIndex == 2 && titleTwoLeft < 0) titleTwoLeft = eng::Time::time();
    }
    EXPECT_EQ(titles, (std::vector<std::string>{"G1", "G2", "G3"}));
    EXPECT_FALSE(completeBeforeThird);
    EXPECT_TRUE(completeWithThird);
    // The kind-2 title waits the crossing line's 12 s less 2 s before it leaves.
    EXPECT_FLOAT_EQ(titleTwoDelay, 10000);
    EXPECT_GT(titleTwoRested, 0);
    EXPECT_GT(titleTwoLeft, titleTwoRested + 10.0);
}

TEST_F(EndRoll, OneGroupAndAShortCrossingLineComplete) {
    struct Case {
        const char* what;
        std::vector<std::pair<int, std::vector<int>>> groups;
    };
    const Case cases[] = {
        {"a single group of names", {{1, {1000, 1000}}}},
        {"a single crossing line shorter than the title's 2 s", {{2, {600, 600}}}},
        {"a short crossing line, then names", {{2, {500}}, {1, {1000}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        credits(c.groups);
        EndRollController* ending = open(Id::Story, 60000);
        ASSERT_TRUE(ending);
        CreditController& credit = *ending->creditController;
        EXPECT_TRUE(h.RunUntil([&] { return credit.IsComplete(); }, 30 * 30));
        EXPECT_GE(credit.creditScroll->Delay, 0);
        MySceneController::ChangeScene(Id::Menu);
        h.Frames(3);
    }
}

TEST_F(EndRoll, TheClosingSceneStartsOnceAtTheLaterOfTheSlideshowAndTheCredits) {
    struct Case {
        const char* what;
        float displayTime;
        std::vector<std::pair<int, std::vector<int>>> groups;
        bool slideshowLast;
    };
    const Case cases[] = {
        {"the credits end first", 6000, {{1, {500}}}, true},
        {"the slideshow ends first", 100, {{1, {3000, 3000}}, {1, {3000}}, {1, {3000}}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        credits(c.groups);
        EndRollController* ending = open(Id::Story, c.displayTime);
        ASSERT_TRUE(ending);
        DisplayImageController& slides = *ending->displayImageController;
        CreditController& credit = *ending->creditController;
        auto* parade = eng::GameObject::FindObjectOfType<ScrollEnemyController>();
        ASSERT_TRUE(parade);
        bool slidesFirst = false, creditsFirst = false, paradeOutBeforeSlides = false;
        ASSERT_TRUE(h.RunUntil(
            [&] {
                if (slides.IsComplete && !credit.IsComplete()) slidesFirst = true;
                if (credit.IsComplete() && !slides.IsComplete) creditsFirst = true;
                // The credits done, the parade brings on its closing figure at once.
                if (creditsFirst && !slides.IsComplete && parade->IsMarching() && !parade->EndEnemy())
                    paradeOutBeforeSlides = true;
                EXPECT_FALSE(ending->ClosingStarted() && !(slides.IsComplete && credit.IsComplete()));
                return ending->ClosingStarted();
            },
            30 * 120));
        EXPECT_EQ(creditsFirst, c.slideshowLast);
        EXPECT_EQ(slidesFirst, !c.slideshowLast);
        EXPECT_EQ(paradeOutBeforeSlides, c.slideshowLast);
        EXPECT_TRUE(parade->IsMarching());
        // With an end delay of 2 s: hearts at 3.5, 5.0, 6.5 and 8.0 s, the closing group at 9.5 s.
        ending->endDelay = 2;
        const double start = eng::Time::time();
        std::vector<double> heartTimes;
        double groupAt = -1;
        eng::GameObject* group = ending->andYouText->gameObject().parent();
        EXPECT_FALSE(group->activeSelf());
        while (eng::Time::time() - start < 40) {
            const int before = ending->HeartCount();
            h.Frames(1);
            if (ending->HeartCount() != before) heartTimes.push_back(eng::Time::time() - start);
            if (groupAt < 0 && group->activeSelf()) groupAt = eng::Time::time() - start;
        }
        ASSERT_EQ(heartTimes.size(), 4u);
        for (size_t i = 0; i < 4; ++i)
            EXPECT_NEAR(heartTimes[i], 3.5 + 1.5 * static_cast<double>(i), 0.1) << i;
        EXPECT_NEAR(groupAt, 9.5, 0.1);
        EXPECT_TRUE(ending->endButton->enabled());  // the text has faded in
        MySceneController::ChangeScene(Id::Menu);
        h.Frames(3);
    }
}

TEST_F(EndRoll, TheEndButtonLeadsToTheNextCycleWhenOnOfferElseBackToTheList) {
    struct Case {
        const char* what;
        Id from;
        bool nextCycle;
        int rank;
        bool skipShown;
        Id leadsTo;
    };
    const Case cases[] = {
        {"after the last story, a new cycle on offer", Id::Story, true, 1, false, Id::NextCircling},
        {"a second cycle, after the last story", Id::Story, true, 2, true, Id::NextCircling},
        {"from the list", Id::StoryList, true, 1, true, Id::StoryList},
        {"no new cycle on offer", Id::Menu, false, 1, false, Id::StoryList},
    };
    credits({{1, {500}}});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        app->SaveData().SetNextCirclingFlag(c.nextCycle);
        app->SaveData().SetCirclingRank(c.rank);
        app->SaveData().SetOpenStroy({1});
        EndRollController* ending = open(c.from);
        ASSERT_TRUE(ending);
        h.Frames(2);
        EXPECT_EQ(ending->skipButton->activeSelf(), c.skipShown);
        // Reaching the ending puts it in the story list.
        const auto& seen = app->SaveData().OpenStroy();
        EXPECT_NE(std::find(seen.begin(), seen.end(), StoryListController::EndRollStoryId), seen.end());
        ASSERT_TRUE(h.RunUntil([&] { return ending->endButton->enabled(); }, 30 * 90));
        auto* button = ending->endButton->gameObject().GetComponent<MyButton>();
        button->Click();
        EXPECT_FALSE(ending->endButton->enabled());
        h.Seconds(6.5);
        EXPECT_TRUE(MySceneController::IsLoadScene(Id::EndRoll));  // still fading out
        ASSERT_TRUE(h.RunUntil([&] { return MySceneController::IsLoadScene(c.leadsTo); }, 60));
        // (The next-cycle screen closes the loading scene itself once it is built.)
        if (SceneRoute::IsBuilt(c.leadsTo)) {
            ASSERT_TRUE(h.RunUntil([] { return !MySceneController::IsLoadScene(Id::NowLoading); }, 300));
        }
        MySceneController::ChangeScene(Id::Menu);
        h.Frames(3);
    }
}

}  // namespace
