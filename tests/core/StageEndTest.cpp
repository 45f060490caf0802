// The end of a stage in the game-wide state: what a clear stores, what a game over drops, the story
// checks that pick the next screen, and the hand-over of a last numbered stage to its boss stage.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "GameTestSupport.h"
#include "core/MySceneController.h"
#include "core/SceneRoute.h"
#include "engine/platform/LocalNotificationSender.h"
#include "engine/platform/Platform.h"
#include "engine/render/Text.h"
#include "play/InfoPanel.h"

namespace {

using Id = ConstValue::SceneId;

/// The game-wide state with one owned character, as during play of (area, stage): the in-stage values held.
struct EndOfStage : GameHarness {
    EndOfStage(int area, int stage) {
        app->SaveData().SetHavePlayerId({1});
        h.Frames(1);  // the owned characters are built
        app->AreaId = area;
        app->StageId = stage;
        auto* obj = eng::GameObject::Create("InfoPanel");
        panel = obj->AddComponent<InfoPanel>();
        bonusText = eng::GameObject::Create("BonusText", &obj->transform())->AddComponent<eng::Text>();
        panel->GetBonusText = bonusText;
        app->SaveData().AutoSaveFlag = false;
    }
    bool holds(const std::string& part) const { return bonusText->text.find(part) != std::string::npos; }
    int cell(const AreaStageTable<int>& t, int area, int index) const { return t[area - 1][index]; }

    InfoPanel* panel = nullptr;
    eng::Text* bonusText = nullptr;
};

TEST(StageEnd, AClearStoresRecordsStarsBonusesAndExperience) {
    EndOfStage s(1, 1);
    auto& save = s.app->SaveData();
    const int stones = save.GetPossessionBullet(1);
    const int potions = save.GetPossessionBullet(32);
    s.app->Stamina = 120;
    // 200 ticks left (2 points each), kill score 500, 10 hit points lost: 400 + 500 - 50.
    s.app->GameClear(false, 500, {}, 0, 200, -10, 11, s.panel, 100);

    EXPECT_EQ(s.app->ClearEvaluation, 3);
    EXPECT_EQ(s.cell(save.HighEvaluations(), 1, 0), 3);
    EXPECT_EQ(save.HighScores()[0][0], 850);
    EXPECT_EQ(save.OpenStage(), (SaveData::IntPair{1, 2}));
    // Three stars: the stones of every clear and the potions of the third star, each on its own line.
    EXPECT_TRUE(s.holds("パチンコの石を20個入手した\n回復薬を2個入手した"));
    EXPECT_TRUE(s.holds("ベストタイム更新！") && s.holds("倒した敵の数更新！") &&
                s.holds("ハイスコア更新！"));
    // All three records: 850 x 1.512; the level-up filled the stamina to the new level's maximum.
    EXPECT_EQ(save.UserExp(), 1285);
    EXPECT_GT(s.app->LvData().Lv, 1);
    EXPECT_EQ(s.app->Stamina, static_cast<float>(s.app->LvData().Stamina));
    EXPECT_EQ(save.StaminaPoint(), s.app->LvData().Stamina);
    EXPECT_TRUE(save.AutoSaveFlag);
    save.RollBack();  // what was committed stays
    EXPECT_EQ(save.GetPossessionBullet(1), stones + 20);
    EXPECT_EQ(save.GetPossessionBullet(32), potions + 2);

    // The same stage again, worse: no unlock, no record, the plain score as experience.
    s.app->AreaId = 1;
    s.app->StageId = 1;
    save.AutoSaveFlag = false;
    s.app->GameClear(false, 100, {}, 0, 100, -50, 0, s.panel, 100);
    EXPECT_EQ(s.app->ClearEvaluation, 1);
    EXPECT_EQ(s.cell(save.HighEvaluations(), 1, 0), 3);
    EXPECT_EQ(save.OpenStage(), (SaveData::IntPair{1, 2}));
    EXPECT_FALSE(s.holds("更新"));
    EXPECT_EQ(save.UserExp(), 1285 + 50);  // 200 + 100 - 250
}

TEST(StageEnd, ABossStageIsGradedInTheCellOfStage4AndOpensTheNextArea) {
    EndOfStage s(1, 0);
    auto& save = s.app->SaveData();
    save.SetOpenStage({1, 4});
    s.app->GameClear(false, 0, {2, 5}, 6, 200, 0, 30, s.panel, 100);
    EXPECT_EQ(save.OpenStage(), (SaveData::IntPair{2, 1}));
    EXPECT_EQ(s.cell(save.HighEvaluations(), 1, 3), 2);  // a third of the followers lost: two stars
    EXPECT_EQ(save.RescueZadova()[0][1], 1);
    EXPECT_EQ(save.RescueZadova()[0][4], 1);
    EXPECT_EQ(save.RescueZadova()[0][0], 0);
}

TEST(StageEnd, AGameOverDropsThePickUpsOfThePlayAndKeepsTheRest) {
    EndOfStage s(1, 2);
    auto& save = s.app->SaveData();
    save.AutoSaveFlag = true;
    save.SetPossessionBullet(1, 5);
    save.ChangeHighScore(1, 1, 777);
    save.AutoSaveFlag = false;  // play begins
    s.app->Stamina = 250;
    save.AddPossessionBullet(1, 10);  // picked up in this play
    save.ChangePossessionWeapon(6, 1, 1);

    s.app->GameEnd(true, true);
    EXPECT_EQ(save.GetPossessionBullet(1), 5);
    EXPECT_TRUE(save.PossessionWeapons().find(6) == save.PossessionWeapons().end());
    EXPECT_EQ(save.HighScores()[0][0], 777);
    EXPECT_EQ(save.StaminaPoint(), 250);  // spent stamina stays spent
    EXPECT_TRUE(save.AutoSaveFlag);
    EXPECT_TRUE(s.app->autoButtonFlag);
    const auto& scheduled = eng::Platform::Current()->notifications().scheduled();
    EXPECT_TRUE(std::any_of(scheduled.begin(), scheduled.end(), [](const eng::ScheduledNotification& n) {
        return n.id == static_cast<int>(ConstValue::NotificationId::AllMax);
    }));
}

// ---- which screen follows ----

/// Where a change to scene goes while some screens are stand-ins: the menu in their place.
Id shown(Id scene) { return SceneRoute::IsBuilt(scene) ? scene : Id::Menu; }

std::string nameOf(Id scene) { return eng::SceneManager::Instance().buildList()[static_cast<size_t>(scene)]; }

TEST(StageEnd, TheStoryChecksPickTheNextScreen) {
    struct Case {
        const char* what;
        int area, stage;
        std::vector<int> seen;
        bool mustStory;
        bool after;    // the check after a result (else before play)
        int recorded;  // the story recorded as shown, 0 for none
        Id target;     // where the Parts lead, the story screen included
        Id storyLeadsTo;
    };
    const Case cases[] = {
        {"before: the first story", 1, 1, {}, false, false, 1, Id::Story, Id::Game},
        {"before: seen", 1, 1, {1}, false, false, 0, Id::Game, Id::Game},
        {"before: seen, every time", 1, 1, {1}, true, false, 1, Id::Story, Id::Game},
        {"before: a boss stage without one", 2, 0, {}, false, false, 0, Id::Game, Id::Game},
        {"after: none", 1, 1, {}, false, true, 0, Id::Stage, Id::Stage},
        {"after: the boss's story", 1, 0, {}, false, true, 2, Id::Story, Id::Stage},
        {"after: the last boss, first time", 7, 0, {}, false, true, 14, Id::Story, Id::EndRoll},
        {"after: the last boss again", 7, 0, {14}, true, true, 0, Id::EndRoll, Id::EndRoll},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameHarness g;
        g.h.engine().StartScene(static_cast<int>(Id::Logo));
        // The music is loaded at start-up (the choice of a stage plays the player-choice music).
        ASSERT_TRUE(g.h.RunUntil(
            [] {
                return SoundManager::Instance() && SoundManager::Instance()->IsContainsBgm("PlayerSelect");
            },
            300));
        AppData& app = *AppData::Instance();
        app.SaveData().SetOpenStroy(c.seen);
        app.SaveData().SetMustStory(c.mustStory);
        app.AreaId = c.area;
        app.StageId = c.stage;
        app.StoryId = 0;
        app.ClearEvaluation = 3;
        if (c.after)
            app.AfterStoryCheck();
        else
            app.BeforeStoryCheck();
        EXPECT_EQ(app.StoryId, c.recorded);
        if (c.recorded) {
            const auto& open = app.SaveData().OpenStroy();
            EXPECT_NE(std::find(open.begin(), open.end(), c.recorded), open.end());
        }
        if (c.after) {
            EXPECT_EQ(app.AreaId, 0);
            EXPECT_EQ(app.ClearEvaluation, 0);
        }
        // The story screen opens when it is built; until then what follows the story comes at once.
        Id expected = c.target == Id::Story && !SceneRoute::IsBuilt(Id::Story) ? c.storyLeadsTo : c.target;
        if (expected != Id::Game) expected = shown(expected);
        ASSERT_TRUE(g.h.RunUntil([&] { return MySceneController::IsLoadScene(expected); }, 120))
            << nameOf(expected);
    }
}

TEST(StageEnd, TheBossHandOverKeepsTheGainsHeldAndTheTimerStill) {
    GameHarness g;
    g.h.engine().StartScene(static_cast<int>(Id::Logo));
    g.h.Frames(1);
    AppData& app = *AppData::Instance();
    auto& save = app.SaveData();
    const int stones = save.GetPossessionBullet(1);
    app.AreaId = 1;
    app.StageId = 4;
    EXPECT_TRUE(app.IsNextBossFlag());
    save.AutoSaveFlag = false;
    save.AddPossessionBullet(1, 10);
    Timer limit(600);
    g.h.clock().AdvanceMs(6000);
    limit.ResetCount();
    app.ChangeBossScene({3}, 1, 4, true, limit, 7, 1234, 2);

    EXPECT_EQ(app.StageId, 0);
    EXPECT_FALSE(app.IsNextBossFlag());
    EXPECT_EQ(app.KillCount, 7);
    EXPECT_EQ(app.Score, 1234);
    EXPECT_EQ(app.RescueSequenceNoList, std::vector<int>{3});
    ASSERT_TRUE(app.TimeLimitTimer);
    EXPECT_TRUE(app.TimeLimitTimer->IsPause());
    g.h.clock().AdvanceMs(60000);
    EXPECT_FALSE(app.TimeLimitTimer->CheckElapd());
    EXPECT_EQ(app.TimeLimitTimer->Count(), 10);
    EXPECT_FALSE(save.AutoSaveFlag);  // still held
    EXPECT_TRUE(g.h.RunUntil([] { return MySceneController::IsLoadScene(Id::Game); }, 120));
    save.RollBack();
    EXPECT_EQ(save.GetPossessionBullet(1), stones);  // the stage 4 pick-up was never committed

    // A retry in the boss stage plays the last numbered stage again.
    app.RetryBoss();
    EXPECT_EQ(app.StageId, 4);
    app.AreaId = 8;
    app.StageId = 1;
    EXPECT_FALSE(app.IsNextBossFlag());  // the event area has no boss stage
}

}  // namespace
