// The story screen and the story list through the real scenes, headless on the fake clock: where a story
// ends, the automatic turn of the pages (paused with the app), the effects, the faulty stories, and the list
// built over frames.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ScreenTestSupport.h"
#include "core/AppData.h"
#include "core/SaveData.h"
#include "core/SoundManager.h"
#include "engine/app/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/Text.h"
#include "engine/ui/Button.h"
#include "screens/MyButton.h"
#include "screens/StoryController.h"
#include "screens/StoryListController.h"
#include "tests/core/FixtureDb.h"
#include "tests/playthrough/ScreenPoint.h"

namespace {

using Id = ConstValue::SceneId;

// Stories the tests add to the game's own master data (ids far above the shipped ones).
constexpr int kAuto = 901, kEmpty = 902, kOddType = 903, kOnePage = 904;
/// A story id with no m_story row.
constexpr int kUnknown = 999999;

/// A player's tap on a button of the game: refused while the input lock is set.
void click(eng::Button* button) {
    ASSERT_TRUE(button);
    if (auto* mine = dynamic_cast<MyButton*>(button))
        mine->Click();
    else
        button->Press();
}
void click(const std::string& method) { click(playthrough::ButtonCalling(method)); }

struct StoryScreen : ::testing::Test {
    eng::HeadlessHarness h{ZOMBIE_TEST_ASSETS};
    AppData* app = nullptr;

    void SetUp() override {
        app = StartUntilTheMusicIsLoaded(h);
        ASSERT_TRUE(app);
        // Pages turning by themselves every 3 s, with the effects 2, 0, 2.
        const std::string pages =
            "INSERT INTO m_story_detail (story_id, sequence_no, story_text, display_type, image_path, "
            "se_path,"
            " effect_type, auto_next_time) VALUES"
            " (901, 1, 'one', 1, NULL, NULL, 2, 3000), (901, 2, 'two', 3, 'story_1_1', NULL, 0, 3000),"
            " (901, 3, 'three', 2, 'no_such_picture', 'S6/NoSuchSound', 2, 3000),"
            " (903, 1, 'odd', 1, NULL, NULL, 0, 0), (904, 1, 'only', 1, NULL, NULL, 0, 0);";
        test_fixture::Exec(app->Db().File(), pages);
        addStory(kAuto, 2);
        addStory(kEmpty, 2);
        addStory(kOddType, 7);
        addStory(kOnePage, 1);
    }
    void addStory(int id, int type) {
        StoryEntity s;
        s.StoryId = id;
        s.AreaId = 9;
        s.StageId = id;
        s.StoryType = type;
        s.Name = "test " + std::to_string(id);
        s.BgmIndex = -1;
        s.SpritePath = "story_1";
        app->Db().StoryList().Set(id, s);
    }
    /// Opens the story screen on a story as if coming from the scene `from`.
    StoryController* open(int storyId, Id from) {
        app->StoryId = storyId;
        MySceneController::ChangeScene(Id::Story);
        MySceneController::BeforeScene = from;
        if (!h.RunUntil([] { return IsAt("Story"); }, 120)) return nullptr;
        h.Frames(1);
        return eng::GameObject::FindObjectOfType<StoryController>();
    }
    static std::string shownText(StoryController& s) { return s.StoryText->text; }
    static bool effectOn(StoryController& s, int k) {
        return s.CGImage->gameObject().children()[static_cast<size_t>(k - 1)]->activeSelf();
    }
};

TEST_F(StoryScreen, TheEndOfAStoryLeadsOnByWhereItCameFromAndTheNextCycle) {
    struct Case {
        const char* what;
        int story;
        Id from;
        bool nextCycle;
        Id leadsTo;
    };
    const Case cases[] = {
        {"before a stage: the game", 1, Id::Stage, false, Id::Game},
        {"after a boss: the menu", 2, Id::Game, false, Id::Menu},
        {"from the list: the list again", 2, Id::StoryList, false, Id::StoryList},
        {"a new cycle on offer, from the list: the ending", 1, Id::StoryList, true, Id::EndRoll},
        {"a new cycle on offer, after the last boss: the ending", 14, Id::Game, true, Id::EndRoll},
        {"a type outside 1 and 2 is a story before a stage", kOddType, Id::Stage, false, Id::Game},
        {"no pages: straight on", kEmpty, Id::Game, false, Id::Menu},
        {"no such story: the menu", kUnknown, Id::Stage, false, Id::Menu},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        app->SaveData().SetNextCirclingFlag(c.nextCycle);
        app->AreaId = 1;
        app->StageId = 1;
        StoryController* story = open(c.story, c.from);
        const bool atOnce = c.story == kEmpty || c.story == kUnknown;
        ASSERT_TRUE(story || atOnce);
        if (story && !atOnce) {
            ASSERT_TRUE(MySceneController::IsLoadScene(Id::Story));
            click("OnClick_SkipButton");
        }
        ASSERT_TRUE(h.RunUntil([&] { return MySceneController::IsLoadScene(c.leadsTo); }, 300));
        ASSERT_TRUE(h.RunUntil([] { return !MySceneController::IsLoadScene(Id::NowLoading); }, 300));
    }
}

TEST_F(StoryScreen, PagesTurnByThemselvesAfterTheirTimeAndWaitWhileTheAppIsAway) {
    int pictureReports = 0, soundReports = 0;
    const int listener = eng::Log::AddListener([&](eng::LogLevel, const std::string& m) {
        if (m.find("no_such_picture") != std::string::npos) ++pictureReports;
        if (m.find("NoSuchSound") != std::string::npos) ++soundReports;
    });
    StoryController* story = open(kAuto, Id::Stage);
    ASSERT_TRUE(story);
    EXPECT_EQ(shownText(*story), "one");
    EXPECT_TRUE(effectOn(*story, 2));
    EXPECT_FALSE(story->backButton->interactable());
    h.Seconds(2.8);
    EXPECT_EQ(story->index, 0);
    h.Seconds(0.4);
    EXPECT_EQ(story->index, 1);
    EXPECT_EQ(shownText(*story), "two");
    EXPECT_FALSE(effectOn(*story, 2));  // a page without an effect hides the one before
    EXPECT_TRUE(story->backButton->interactable());
    EXPECT_TRUE(story->CGImage->gameObject().activeSelf());

    // Away for ten seconds: the page waits, then keeps the time it had left.
    h.Seconds(1);
    h.engine().SetApplicationPaused(true);
    h.Seconds(10);
    EXPECT_EQ(story->index, 1);
    h.engine().SetApplicationPaused(false);
    h.Seconds(1.4);
    EXPECT_EQ(story->index, 1);
    h.Seconds(0.5);
    EXPECT_EQ(story->index, 2);
    EXPECT_TRUE(effectOn(*story, 2));                           // on again
    EXPECT_FALSE(story->StoryText->gameObject().activeSelf());  // a picture page
    // The picture that does not exist left the one before; the missing sound played nothing.
    ASSERT_TRUE(story->CGImage->sprite);

    // Back restarts the page's own 3 s.
    h.Seconds(2);
    click("OnClick_BackButton");
    EXPECT_EQ(story->index, 1);
    EXPECT_EQ(shownText(*story), "two");
    h.Seconds(2.8);
    EXPECT_EQ(story->index, 1);
    h.Seconds(0.4);
    EXPECT_EQ(story->index, 2);
    // The last page turns into the end of the story: the menu (after a stage), and no turn after it.
    h.Seconds(3.2);
    EXPECT_TRUE(h.RunUntil([] { return MySceneController::IsLoadScene(Id::Menu); }, 200));
    // The third page was shown twice; its missing picture and sound were told once each.
    eng::Log::RemoveListener(listener);
    EXPECT_EQ(pictureReports, 1);
    EXPECT_EQ(soundReports, 1);
}

TEST_F(StoryScreen, AOnePageStoryEndsAtTheFirstNext) {
    StoryController* story = open(kOnePage, Id::Stage);
    ASSERT_TRUE(story);
    EXPECT_EQ(shownText(*story), "only");
    click("OnClick_NextButton");
    EXPECT_TRUE(SelectableController::IsPress);  // locked until the game takes over
    EXPECT_TRUE(h.RunUntil([] { return MySceneController::IsLoadScene(Id::Game); }, 200));
}

TEST_F(StoryScreen, TheListShowsTheSeenStoriesAFewPerFrameAndTheEndingOnceReached) {
    // 25 seen stories: the shipped 15 and ten more.
    std::vector<int> seen;
    for (int id = 1; id <= 15; ++id) seen.push_back(id);
    for (int id = 910; id < 920; ++id) {
        addStory(id, 1);
        seen.push_back(id);
    }
    seen.push_back(StoryListController::EndRollStoryId);
    app->SaveData().SetOpenStroy(seen);
    MySceneController::ChangeScene(Id::StoryList);
    ASSERT_TRUE(
        h.RunUntil([] { return eng::GameObject::FindObjectOfType<StoryListController>() != nullptr; }, 120));
    auto* list = eng::GameObject::FindObjectOfType<StoryListController>();
    auto buttons = [&] { return static_cast<int>(list->StoryLayoutObjRect->gameObject().children().size()); };
    std::vector<int> made;
    int before = 0;
    while (!list->IsCreated() && made.size() < 10) {
        h.Frames(1);
        if (buttons() != before) made.push_back(buttons() - before);
        before = buttons();
    }
    // Eleven, ten, then four and the ending's button.
    EXPECT_EQ(made, (std::vector<int>{11, 10, 5}));
    const auto& children = list->StoryLayoutObjRect->gameObject().children();
    ASSERT_EQ(children.size(), 26u);
    EXPECT_EQ(children[0]->name, "StoryButton1");
    EXPECT_EQ(children[2]->children()[2]->GetComponent<eng::Text>()->text, "ゾンビー学園のうわさ");
    EXPECT_EQ(children[25]->name, "EndRollButton");
    EXPECT_EQ(children[25]->children()[2]->GetComponent<eng::Text>()->text, "エンドロール");

    // A story button replays its story, which ends back in the list.
    h.Frames(2);
    click(children[3]->GetComponent<eng::Button>());
    ASSERT_TRUE(h.RunUntil([] { return IsAt("Story"); }, 120));
    EXPECT_EQ(app->StoryId, 4);
    click("OnClick_SkipButton");
    ASSERT_TRUE(h.RunUntil([] { return IsAt("StoryList"); }, 120));
}

TEST_F(StoryScreen, TheListLeavesOutUnseenStoriesAndTheEndingNotYetReached) {
    app->SaveData().SetOpenStroy({1, 4});
    MySceneController::ChangeScene(Id::StoryList);
    ASSERT_TRUE(h.RunUntil(
        [] {
            auto* l = eng::GameObject::FindObjectOfType<StoryListController>();
            return l && l->IsCreated();
        },
        120));
    auto* list = eng::GameObject::FindObjectOfType<StoryListController>();
    std::vector<std::string> names;
    for (auto& c : list->StoryLayoutObjRect->gameObject().children()) names.push_back(c->name);
    EXPECT_EQ(names, (std::vector<std::string>{"StoryButton1", "StoryButton4"}));
}

TEST_F(StoryScreen, TheShippedStoriesTellTheWholeWayFromTheTownToTheCastle) {
    DbData& db = app->Db();
    for (int area = 1; area <= 7; ++area) {
        SCOPED_TRACE("area " + std::to_string(area));
        const StoryEntity* before = db.GetStoryByAreaIdAndStageIdAndStoryType(area, 1, 1);
        const StoryEntity* after = db.GetStoryByAreaIdAndStageIdAndStoryType(area, 0, 2);
        ASSERT_TRUE(before && after);
        for (const StoryEntity* story : {before, after}) {
            const auto pages = db.GetStoryDetailListByStoryId(story->StoryId);
            EXPECT_GE(pages.size(), 3u) << story->StoryId;
            for (const auto& page : pages)
                if (page.DisplayType != 2) {
                    EXPECT_FALSE(page.StoryText.value_or("").empty()) << story->StoryId;
                }
        }
    }
}

}  // namespace
