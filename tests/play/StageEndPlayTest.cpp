// The end of a play in the game scene: the result's steps counted up or skipped, the windows and the way
// out, the game over by status with its panels, the death picture, retire from the pause panel and the
// retry of a boss stage.
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "core/AppData.h"
#include "core/MySceneController.h"
#include "engine/core/Time.h"
#include "engine/render/Image.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "gimmicks/PopItem.h"
#include "play/DeathCrop.h"
#include "play/InfoPanel.h"
#include "player/Player.h"
#include "tests/play/GameSceneHarness.h"

using S = ConstValue::GameStatus;
using Step = GameController::clearProcess;

namespace {

// Null when the root is null or has no child at that path.
eng::Button* buttonAt(eng::GameObject* root, const std::string& path) {
    eng::Transform* t = root ? root->transform().Find(path) : nullptr;
    return t ? t->gameObject().GetComponent<eng::Button>() : nullptr;
}

// False too once the object is destroyed, as the handle is then empty. A panel under a hidden
// parent also counts as not active.
bool active(const eng::Handle<eng::GameObject>& h) { return h && h->activeInHierarchy(); }

// A star is shown or hidden through the parent of its image, so the parent's own flag is read and
// not the image's.
bool starShown(GameController& gc, size_t i) {
    eng::Image* image = gc.evaluationEffectList[i].Get();
    return image && image->transform().parent()->gameObject().activeSelf();
}

// The callback both records and plays: it notes the steps and the time shown, and presses the
// buttons of the windows, without which the sequence would stay at the level-up or the bonus. The
// count-ups are left to run, as no tap is sent before the end.
TEST(ClearSequence, CountsUpShowsTheStarsFillsExperienceAndLeaves) {
    play_test::GameScene s(1, 1);
    GameController& gc = s.controller();
    gc.GoalFlag = true;  // the goal is reached
    s.harness.Frames(1);
    ASSERT_TRUE(gc.saveFlag);
    EXPECT_TRUE(active(gc.clearPanel));
    EXPECT_EQ(gc.gameClearText->text, "住宅街Clear!");
    const int ticks = gc.ClearTimeCount();
    EXPECT_GT(ticks, 250);

    std::vector<Step> steps;
    int timeFrames = 0, lastShown = 0;
    bool steady = true;
    const bool finished = s.harness.RunUntil(
        [&] {
            // Noted only when it changes, so a step that lasts many frames is listed once and the
            // list can be compared whole: a missing, additional or swapped step fails.
            if (steps.empty() || steps.back() != gc.clearProcessState) steps.push_back(gc.clearProcessState);
            if (gc.clearProcessState == Step::displayTime && active(gc.resultTime)) {
                ++timeFrames;
                // The text starts with a colon and a space, which substr(2) cuts off: ": 37" gives
                // 37.
                int shown = std::stoi(gc.resultTimeValueText->text.substr(2));
                steady = steady && shown - lastShown <= 1;  // at most one a frame
                lastShown = shown;
            }
            // The windows wait for their buttons.
            if (gc.clearProcessState == Step::displayLvUp && !gc.clearProcessTimer)
                gc.OnClick_CloseLvUpWindowButton();
            // An empty timer means that the step has stopped running by itself and waits for its
            // button.
            if (gc.clearProcessState == Step::displayBonus && !gc.clearProcessTimer) {
                EXPECT_FALSE(gc.infoPanel->GetBonusText->text.empty());
                buttonAt(&gc.infoPanel->gameObject(), "BonusWindow/CloseButton")->Press();
            }
            return gc.clearProcessState == Step::finished;
        },
        2000);
    ASSERT_TRUE(finished);
    const std::vector<Step> expected = {
        Step::clearAnime,      Step::displayTime,    Step::displayKillCount, Step::displayRescueCount,
        Step::evaluationFirst, Step::waitEvaluation, Step::expGuage,         Step::displayLvUp,
        Step::displayBonus,    Step::closeBonus,     Step::finished};
    EXPECT_EQ(steps, expected);  // one star (no kills, no one brought through) and a level-up
    EXPECT_TRUE(steady);
    // Rising by at most one a frame, a count to 300 must be seen on at least 299 frames. Together
    // with the steady flag this shows that no value was jumped over.
    EXPECT_GE(timeFrames, ticks - 1);
    EXPECT_EQ(gc.resultTimeValueText->text, ": " + std::to_string(ticks));
    EXPECT_EQ(gc.resultKillCountValueText->text, ": 0");
    EXPECT_TRUE(active(gc.resultRescueCount));  // the stage offers followers
    EXPECT_EQ(gc.resultRescueCountValueText->text,
              ": 0 / " + std::to_string(gc.ZadovaMgr->GetRescueMaxCount()));
    // The slots fill from the end of the list: a single star stands at index 2, and 0 and 1 stay
    // hidden.
    EXPECT_FALSE(starShown(gc, 0) || starShown(gc, 1));
    EXPECT_TRUE(starShown(gc, 2));
    EXPECT_EQ(gc.evaluationEffectList[2]->sprite, s.app().GetEvalueationSprite(1));
    EXPECT_TRUE(active(gc.pleaseThouch));
    EXPECT_FALSE(gc.infoPanel->gameObject().activeSelf());

    // The stored progress: the next stage is open.
    EXPECT_EQ(s.app().SaveData().OpenStage(), (SaveData::IntPair{1, 2}));
    // A touch leads on: the stage selection, or the menu while that screen is a stand-in.
    gc.OnClick_NextButton();
    EXPECT_TRUE(s.harness.RunUntil(
        [] {
            return MySceneController::IsLoadScene(ConstValue::SceneId::Menu) ||
                   MySceneController::IsLoadScene(ConstValue::SceneId::Stage);
        },
        120));
}

TEST(ClearSequence, TapsSkipTheCountUpsAndTheStars) {
    play_test::GameScene s(1, 2);
    GameController& gc = s.controller();
    gc.GoalFlag = true;
    s.harness.Frames(1);
    // The opening animation runs untouched, so the frames counted below are those of the count-ups
    // and stars alone.
    ASSERT_TRUE(s.harness.RunUntil([&] { return gc.clearProcessState == Step::displayTime; }, 120));
    int frames = 0;
    const bool atGauge = s.harness.RunUntil(
        [&] {
            ++frames;
            // One tap a frame. The limit of 10 frames is far below what the counting takes, so it
            // holds only if a tap ends a step at once.
            gc.OnClick_NextButton();
            return gc.clearProcessState == Step::expGuage;
        },
        200);
    ASSERT_TRUE(atGauge);
    EXPECT_LT(frames, 10);
    // A skipped count-up must still leave the final value in the text, and a skipped star its full
    // size.
    EXPECT_EQ(gc.resultTimeValueText->text, ": " + std::to_string(gc.ClearTimeCount()));
    for (size_t i = 1; i < 3; ++i)
        EXPECT_EQ(gc.evaluationEffectList[i]->transform().parent()->localScale().x, 1.0f);
    // Taps while a window waits do nothing.
    ASSERT_TRUE(s.harness.RunUntil(
        [&] { return gc.clearProcessState == Step::displayLvUp && !gc.clearProcessTimer; }, 600));
    // The window is left by its own button, so the state must be the same right after the tap.
    gc.OnClick_NextButton();
    EXPECT_EQ(gc.clearProcessState, Step::displayLvUp);
}

// Each case brings about one kind of loss in a new scene. The status is read before a frame has
// run and again after it, when the controller has handled the end and set saveFlag.
TEST(GameOver, TheFirstFrameEndsTheStageAsLostByStatus) {
    struct Case {
        const char* what;
        void (*end)(GameController&, play_test::GameScene&);
        S status;
    };
    const Case cases[] = {
        {"death", [](GameController& gc, play_test::GameScene&) { gc.PlayerData->NowHp = 0; }, S::Hp0},
        {"time over", [](GameController& gc, play_test::GameScene&) { gc.timeLimit = 0; }, S::TimeOver},
        {"retire",
         [](GameController& gc, play_test::GameScene& s) {
             // Retire goes the player's way: pause, the retire button, then yes in the
             // confirmation. The frame in between lets the pause panel come up. A failed ASSERT
             // here leaves only this function, and the status check after the call still runs.
             gc.OnClick_PauseButton();
             s.harness.Frames(1);
             ASSERT_TRUE(active(gc.pausePanel));
             buttonAt(gc.pausePanel.Get(), "RetireButton")->Press();
             ASSERT_TRUE(active(gc.retirePanel));
             buttonAt(gc.retirePanel.Get(), "Window/YesButton")->Press();
             EXPECT_FALSE(active(gc.pausePanel));
             EXPECT_FALSE(active(gc.retirePanel));
         },
         S::Retire},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        play_test::GameScene s(1, 1);
        GameController& gc = s.controller();
        auto& save = s.app().SaveData();
        const int stones = save.GetPossessionBullet(1);
        // Losing takes back what the play added: with n stones at the start, the save must hold n
        // again after the end, although 10 were added in between.
        save.AddPossessionBullet(1, 10);  // picked up in this play
        c.end(gc, s);
        EXPECT_EQ(gc.NowGameStatus(), c.status);
        s.harness.Frames(1);
        EXPECT_TRUE(gc.saveFlag);
        EXPECT_EQ(gc.NowGameStatus(), c.status);  // the status holds after the first frame
        EXPECT_TRUE(save.AutoSaveFlag);
        EXPECT_EQ(save.GetPossessionBullet(1), stones);
        // Each status has its own first reaction, and the other two must stay away: death starts a
        // timer, retire opens the end panel at once and time over shows its own panel.
        EXPECT_EQ(gc.gameOverProcessTimer.has_value(), c.status == S::Hp0);
        EXPECT_EQ(active(gc.endpanel), c.status == S::Retire);
        EXPECT_EQ(gc.timeOverPanel->gameObject().activeSelf(), c.status == S::TimeOver);
        if (c.status == S::TimeOver) {
            eng::GameObject* buttons = &gc.timeOverPanel->transform().Find("ButtonParent")->gameObject();
            // 4.5 s and then 5.5 s lie on either side of the 5 s fade.
            s.harness.Seconds(4.5);
            EXPECT_FALSE(buttons->activeSelf());
            s.harness.Seconds(1);
            EXPECT_TRUE(buttons->activeSelf());  // the buttons after the 5 s fade
        }
        if (c.status == S::Hp0) {
            // One death sprite a second, the picture of the body, then 2 s of zoom and the panel.
            ASSERT_TRUE(s.harness.RunUntil([&] { return active(gc.endpanel); }, 400));
            EXPECT_TRUE(std::filesystem::exists(s.harness.dataDir() / "Dead.png"));
        }
    }
}

TEST(GameOver, RetryOnABossStagePlaysTheLastNumberedStage) {
    play_test::GameScene s(1, 0);
    GameController& gc = s.controller();
    gc.PlayerData->NowHp = 0;
    s.harness.Frames(1);
    ASSERT_TRUE(gc.saveFlag);
    // Empties when the boss stage's controller is destroyed, so the wait below cannot end on the
    // old scene.
    eng::Handle<GameController> boss(&gc);
    gc.OnClick_RetryButton();
    EXPECT_EQ(s.app().StageId, 4);
    EXPECT_TRUE(s.app().RetryFlag);
    const bool restarted = s.harness.RunUntil(
        [&] {
            GameController* next = s.gc();
            return !boss && next && next->startFlag && next->stageData && next->stageData->StageId == 4;
        },
        900);
    EXPECT_TRUE(restarted);
}

TEST(GameOver, TheDeathPictureIsASquareAroundTheBodyInsideTheScreen) {
    struct Case {
        // The point lies below the figure's middle: in the first case the square spans y 500 to
        // 1000, so its middle is 750, which is 150 above the 600 given. At scale 2 the distance is
        // 300: 200 + 300 = 500, the middle of 200 to 800.
        eng::Vec2 screen, at;
        float scale;
        eng::Rect crop;
    };
    // The corner cases show the clamping. Around x 20 a square of 500 would start at -230 and is
    // moved to 0; around x 700 it would start at 450 and is moved back to 750 - 500 = 250. At
    // scale 4 the size stops at the screen's width of 750.
    const Case cases[] = {
        {{750, 1334}, {375, 600}, 1, {125, 500, 500, 500}},  // 500 px around the figure's middle
        {{750, 1334}, {20, 10}, 1, {0, 0, 500, 500}},        // moved inside at a corner
        {{750, 1334}, {700, 1300}, 1, {250, 834, 500, 500}},
        {{750, 1334}, {375, 200}, 2, {75, 200, 600, 600}},      // a larger figure: its height
        {{375, 667}, {187.5f, 300}, 1, {0, 187.5f, 375, 375}},  // a small screen: its width
        {{750, 1334}, {375, 100}, 4, {0, 325, 750, 750}},       // never larger than the screen
    };
    for (const Case& c : cases) {
        eng::Rect r = DeathCrop::Square(c.screen, c.at, c.scale);
        EXPECT_FLOAT_EQ(r.x, c.crop.x) << c.at.x << "," << c.at.y << " x" << c.scale;
        EXPECT_FLOAT_EQ(r.y, c.crop.y);
        EXPECT_FLOAT_EQ(r.width, c.crop.width);
        EXPECT_FLOAT_EQ(r.height, c.crop.height);
    }
}

}  // namespace

namespace {

TEST(ClearSequence, ItemsLeftOnABossStageAreTakenAndClearedOneBy200Ms) {
    play_test::GameScene s(1, 0);
    GameController& gc = s.controller();
    eng::Transform* container = gc.BgItemContainerList[0].Get();
    ASSERT_NE(container, nullptr);
    // Handles, because the items are destroyed during the test and an empty handle is how their
    // end is noticed.
    std::vector<eng::Handle<eng::GameObject>> items;
    int taken = 0;
    for (int i = 0; i < 2; ++i) {
        eng::GameObject* obj = eng::GameObject::Create("Item", container, true);
        auto* item = obj->AddComponent<PopItem>();
        // The action is replaced by a counter, so being taken can be told apart from being
        // removed, which comes later.
        item->triggerAction = [&taken](bool, ConstValue::PopItem, eng::Transform*) { ++taken; };
        items.emplace_back(obj);
    }
    gc.EnemyMgr->KillBossFlag = true;  // the boss falls
    s.harness.Frames(1);
    ASSERT_TRUE(gc.saveFlag);
    EXPECT_EQ(taken, 2);  // both taken at once
    std::vector<long long> gone;
    ASSERT_TRUE(s.harness.RunUntil(
        [&] {
            // Goes on from the first item not yet recorded and stops at one that still exists.
            // Were the second removed first, both would get the same frame number and the distance
            // check would fail, so the order is tested too.
            for (size_t i = gone.size(); i < items.size() && !items[i]; ++i)
                gone.push_back(eng::Time::frameCount());
            return gone.size() == items.size();
        },
        120));
    // 200 ms are 6 frames at that rate; asking for 5 leaves one frame for rounding.
    EXPECT_GE(gone[1] - gone[0], 5);  // 200 ms apart at 30 frames a second
    EXPECT_TRUE(
        s.harness.RunUntil([&] { return !gc.endGetItemTimer; }, 30));  // none left: the timer is dropped
}

}  // namespace
