// The start of a play in the game scene: the player choice and the stage build meeting in either order and
// running the common tail once, a retry and a boss stage starting with the same character at once, the
// choice without stamina, the potions before play, and the character walking a stage to its top.
#include <gtest/gtest.h>

#include "enemies/EnemyManager.h"

#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "core/AppData.h"
#include "engine/app/HeadlessHarness.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/ToggleGroup.h"
#include "play/ConfirmSelectPlayerPanel.h"
#include "play/DirectStart.h"
#include "play/GameController.h"
#include "play/SelectPlayerDialog.h"
#include "play/StageStartSequence.h"
#include "play/TouchController.h"
#include "player/OwnedPlayers.h"
#include "player/Player.h"
#include "tests/play/StickQuestion.h"

namespace {

/// The game scene entered for a stage with a save that owns the three characters and has seen the
/// tutorials; the choice is left to the test, the stick question of a first play is answered on its screen.
struct StartScene {
    StartScene(int areaId, int stageId, bool retry = false, int chosen = 1) : h(ZOMBIE_TEST_ASSETS) {
        std::string error;
        EXPECT_TRUE(DirectStart::StartGameScene(h.engine(), areaId, stageId, &error)) << error;
        app = AppData::Instance();
        auto& save = app->SaveData();
        save.SetHavePlayerId({1, 2, 3});
        auto states = save.TutorialState();
        for (auto& state : states) state = 1;
        save.SetTutorialState(states);
        app->RetryFlag = retry;
        app->SelectPlayerId = chosen;
        gc = eng::GameObject::FindObjectOfType<GameController>();
        sequence = eng::GameObject::FindObjectOfType<StageStartSequence>();
        EXPECT_NE(gc, nullptr);
        EXPECT_NE(sequence, nullptr);
        if (sequence) {
            dialog = sequence->selectPlayerDialog;
            panel = sequence->confirmSelectPlayerPanel;
        }
        if (gc) gc->StartAction.Add([this] { ++tailsRun; });
    }

    /// (The choice is destroyed when the player half starts: it is held by checked handles.)
    bool DialogShown() const { return dialog && dialog->IsShown(); }
    /// Runs frames until pred, noting the frame at which each half of the start finished.
    bool Run(std::function<bool()> pred, long long frames = 900) {
        return h.RunUntil(
            [&] {
                stickQuestion.Step();
                if (gc->setPlayerFlag && playerDoneAt < 0) playerDoneAt = eng::Time::frameCount();
                if (gc->setAtherFlag && stageDoneAt < 0) stageDoneAt = eng::Time::frameCount();
                return pred();
            },
            frames);
    }
    void Choose(int id) {
        auto* entry = dialog->displayPlayerDataArray[static_cast<size_t>(id - 1)].Get();
        ASSERT_NE(entry, nullptr);
        entry->selectButton->Press();
        ASSERT_TRUE(panel->IsShown());
        h.Frames(1);
    }
    void Confirm() { panel->decisionButton->Press(); }

    eng::HeadlessHarness h;
    play_test::StickQuestionAnswer stickQuestion;
    AppData* app = nullptr;
    GameController* gc = nullptr;
    StageStartSequence* sequence = nullptr;
    eng::Handle<SelectPlayerDialog> dialog;
    eng::Handle<ConfirmSelectPlayerPanel> panel;
    int tailsRun = 0;
    long long playerDoneAt = -1, stageDoneAt = -1;
};

TEST(StageStart, ThePlayerConfirmsAfterTheStageIsBuilt) {
    StartScene s(1, 1);
    ASSERT_TRUE(s.Run([&] { return s.DialogShown(); }));
    // Every owned character is offered: the entries lose their not-owned look.
    for (int id = 1; id <= 3; ++id)
        EXPECT_FALSE(s.dialog->displayPlayerDataArray[id - 1]->lockObj->activeSelf()) << id;
    ASSERT_TRUE(s.Run([&] { return s.gc->setAtherFlag; }));
    s.h.Frames(30);
    EXPECT_FALSE(s.gc->setPlayerFlag);  // the stage waits for the choice
    EXPECT_FALSE(s.gc->startFlag);
    EXPECT_EQ(s.gc->NowGameStatus(), ConstValue::GameStatus::Pause);  // the cover stays up meanwhile

    s.Choose(2);
    EXPECT_EQ(s.app->SelectPlayerId, 2);
    s.Confirm();
    ASSERT_TRUE(s.Run([&] { return s.gc->startFlag; }));
    EXPECT_LT(s.stageDoneAt, s.playerDoneAt);  // the player half came second and ran the tail
    EXPECT_EQ(s.tailsRun, 1);
    EXPECT_EQ(s.stickQuestion.closeTaps, 1);  // a first play: the stick question came up once on the way
    ASSERT_NE(s.gc->PlayerData, nullptr);
    EXPECT_EQ(s.gc->PlayerData->PlayerId, 2);
    EXPECT_EQ(s.gc->PlayerView(), s.gc->PlayerData);
    EXPECT_EQ(s.gc->PlayerData->NowFloor(), 1);
    EXPECT_FALSE(eng::GameObject::FindObjectOfType<SelectPlayerDialog>(true));  // the choice is gone
    EXPECT_EQ(s.gc->NowGameStatus(), ConstValue::GameStatus::Playing);
    s.h.Frames(60);
    EXPECT_EQ(s.tailsRun, 1);
}

TEST(StageStart, ThePlayerConfirmsBeforeTheStageIsBuilt) {
    StartScene s(1, 1);
    s.stickQuestion.toggle = true;  // this player switches the fixed stick off on the question's screen
    ASSERT_TRUE(s.Run([&] { return s.DialogShown(); }));
    ASSERT_FALSE(s.gc->isTemplateLoadComplete);
    s.Choose(3);
    s.Confirm();
    ASSERT_TRUE(s.Run([&] { return s.gc->startFlag; }));
    EXPECT_LT(s.playerDoneAt, s.stageDoneAt);  // the stage half came second and ran the tail
    EXPECT_EQ(s.tailsRun, 1);
    EXPECT_EQ(s.stickQuestion.closeTaps, 1);
    EXPECT_TRUE(s.app->SaveData().IsPuniCon());  // the floating stick, stored
    EXPECT_EQ(s.gc->PlayerData->PlayerId, 3);
    s.h.Frames(60);
    EXPECT_EQ(s.tailsRun, 1);
}

TEST(StageStart, ARetryOrABossStageStartsWithTheSameCharacterAtOnce) {
    struct Case {
        const char* what;
        int stage;
        bool retry;
        int timeLimit;
    };
    const Case cases[] = {{"retry of a normal stage", 1, true, 300},
                          {"the area's boss stage", 0, false, 400}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StartScene s(1, c.stage, c.retry, 3);
        if (c.stage == 0) {
            // The time limit handed over from the last numbered stage, 120 ticks used, paused meanwhile.
            Timer handed(Timer::Now() - 120 * 600, GameController::TIME_COUNT);
            handed.ResetCount();
            handed.Pause();
            s.app->TimeLimitTimer = handed;
        }
        bool everShown = false;
        ASSERT_TRUE(s.Run([&] {
            everShown = everShown || s.DialogShown();
            return s.gc->startFlag;
        }));
        EXPECT_FALSE(everShown);
        EXPECT_EQ(s.gc->PlayerData->PlayerId, 3);
        EXPECT_FALSE(s.app->RetryFlag);
        EXPECT_EQ(s.tailsRun, 1);
        EXPECT_EQ(s.gc->timeLimit, c.timeLimit);
        ASSERT_TRUE(s.gc->bossName);
        EXPECT_EQ(s.gc->bossName->enabled(), c.stage == 0);  // the name beside the boss gauge
        if (c.stage == 0) {
            EXPECT_EQ(s.gc->bossName->text, "ウォーキングテッド");
            EXPECT_GE(s.gc->TimeLimitTimer->Count(), 120);
        }
    }
}

TEST(StageStart, ARetryWithACharacterNotOwnedPlaysTheFirstOwnedOne) {
    StartScene s(1, 1, true, 7);  // owned: 1, 2 and 3
    ASSERT_TRUE(s.Run([&] { return s.gc->startFlag; }));
    EXPECT_EQ(SelectedPlayer(*s.app), OwnedPlayer(*s.app, 1));
    EXPECT_EQ(OwnedPlayer(*s.app, 7), nullptr);
    EXPECT_EQ(s.app->SelectPlayerId, 1);  // the choice follows the character that plays
    ASSERT_NE(s.gc->PlayerData, nullptr);
    EXPECT_EQ(s.gc->PlayerData, OwnedPlayer(*s.app, 1));  // the owned character itself, not a copy
}

TEST(StageStart, BossNameByStage) {
    eng::HeadlessHarness h(ZOMBIE_TEST_ASSETS);
    struct Case {
        int area, stage;
        const char* text;  // nullptr: disabled
    };
    const Case cases[] = {{1, 0, "ウォーキングテッド"},
                          {2, 0, "校長ゾンビー"},
                          {3, 0, "スライムゾンビー"},
                          {4, 0, "クイーンゾンビー"},
                          {5, 0, "ドリアン大王"},
                          {6, 0, "スペースゾンビーJr"},
                          {7, 0, "スペースゾンビー"},
                          {8, 0, "(as in the scene)"},
                          {4, 1, "軽トラ"},
                          {1, 1, nullptr},
                          {4, 2, nullptr},
                          {8, 1, nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "stage " << c.area << "-" << c.stage);
        auto* text = eng::GameObject::Create("BossName")->AddComponent<eng::Text>();
        text->text = "(as in the scene)";
        StageStartSequence::SetBossName(text, c.area, c.stage);
        EXPECT_EQ(text->enabled(), c.text != nullptr);
        if (c.text) {
            EXPECT_EQ(text->text, c.text);
        }
    }
}

TEST(StageStart, ConfirmingWithoutStaminaDoesNotStart) {
    StartScene s(1, 1);
    ASSERT_TRUE(s.Run([&] { return s.DialogShown(); }));
    s.app->Stamina = 0;
    s.Choose(1);
    s.Confirm();
    s.h.Frames(300);
    EXPECT_FALSE(s.gc->setPlayerFlag);
    EXPECT_FALSE(s.gc->startFlag);
    EXPECT_TRUE(s.panel->IsShown());
}

TEST(PlayerChoice, PotionsBeforePlayAndAnEmptyList) {
    StartScene s(1, 1);
    ASSERT_TRUE(s.Run([&] { return s.DialogShown(); }));
    Player* owned = OwnedPlayer(*s.app, 1);
    ASSERT_NE(owned, nullptr);
    Player& hero = *owned;
    hero.NowHp = 50;  // of 100
    for (int potion = 32; potion <= 36; ++potion) s.app->SaveData().SetPossessionBullet(potion, 0);
    // No potion held: the list cannot be opened, and drinking from an empty list does nothing.
    s.Choose(1);
    EXPECT_FALSE(s.panel->showPortionToggle->IsInteractable());
    EXPECT_EQ(s.panel->SelectedPortionIndex(), -1);
    s.panel->OnClick_UsePortionButton();
    EXPECT_FLOAT_EQ(hero.NowHp, 50);
    s.panel->OnClick_CloseButton();

    s.app->SaveData().SetPossessionBullet(32, 2);  // two potions of 30
    s.Choose(1);
    ASSERT_TRUE(s.panel->showPortionToggle->IsInteractable());
    s.panel->showPortionToggle->SetIsOn(true);
    ASSERT_EQ(s.panel->displayPortionList.size(), 1u);
    EXPECT_EQ(s.panel->SelectedPortionIndex(), 0);
    s.panel->OnClick_UsePortionButton();
    EXPECT_FLOAT_EQ(hero.NowHp, 80);
    EXPECT_EQ(s.app->SaveData().GetPossessionBullet(32), 1);
    EXPECT_FLOAT_EQ(s.app->SaveData().PlayerHp().at(1), 80);
    EXPECT_EQ(s.panel->hpText->text, "80 / 100");  // whole hit points as whole numbers
    s.panel->OnClick_UsePortionButton();           // up to full: the button goes off, the mark shows
    EXPECT_FLOAT_EQ(hero.NowHp, 100);
    EXPECT_FALSE(s.panel->usePortionButton->IsInteractable());
    EXPECT_TRUE(s.panel->fullObj->activeSelf());
    EXPECT_EQ(s.panel->hpText->text, "100 / 100");
    EXPECT_EQ(s.panel->displayPortionList.size(), 1u);  // the row stays, at 0 and dimmed
    EXPECT_FLOAT_EQ(s.panel->displayPortionList[0]->bgImage->color.a, 0.8f);
    s.panel->OnClick_CloseButton();
    hero.NowHp = 62.57f;  // a part of a point: rounded down to a tenth
    s.Choose(1);
    EXPECT_EQ(s.panel->hpText->text, "62.5 / 100");
}

TEST(PlayerChoice, GaugeLinesOf300AndTheStarRatings) {
    struct Lines {
        int total;
        std::vector<float> widths;
    };
    const Lines lines[] = {{450, {300, 150}}, {600, {300, 300}}, {100, {100}}, {301, {300, 1}}, {0, {}}};
    for (const Lines& l : lines)
        EXPECT_EQ(ConfirmSelectPlayerPanel::LineWidths(l.total), l.widths) << l.total;
    struct Stars {
        float factor;
        int speed, skill;
    };
    const Stars stars[] = {{1.25f, 3, 3}, {1.2f, 3, 3}, {1.0f, 2, 2}, {0.8f, 2, 2}, {0.79f, 1, 1}};
    for (const Stars& st : stars) {
        EXPECT_EQ(DisplayPlayerData::SpeedStars(st.factor), st.speed) << st.factor;
        EXPECT_EQ(DisplayPlayerData::SkillStars(st.factor), st.skill) << st.factor;
    }
}

// Walkable routes for the character's feet through area 1's numbered stages (worked out from the stage maps,
// keeping a margin from every wall): the stick steers toward the next point from where the character is.
const std::vector<std::vector<eng::Vec2>> kRoutes = {
    {{375, 1462.5f},    {312.5f, 1462.5f}, {312.5f, 1775},    {337.5f, 1775}, {337.5f, 1975},
     {437.5f, 1975},    {437.5f, 2337.5f}, {412.5f, 2337.5f}, {412.5f, 2650}, {487.5f, 2650},
     {487.5f, 3062.5f}, {312.5f, 3062.5f}, {312.5f, 3475},    {162.5f, 3475}, {162.5f, 3675},
     {287.5f, 3675},    {287.5f, 4100},    {212.5f, 4100},    {212.5f, 4400}, {237.5f, 4400},
     {237.5f, 5125},    {287.5f, 5125},    {287.5f, 5400}},
    {{375, 1462.5f},    {487.5f, 1462.5f}, {487.5f, 1650},    {412.5f, 1650},    {412.5f, 1762.5f},
     {262.5f, 1762.5f}, {262.5f, 1925},    {337.5f, 1925},    {337.5f, 2075},    {387.5f, 2075},
     {387.5f, 2337.5f}, {537.5f, 2337.5f}, {537.5f, 2537.5f}, {462.5f, 2537.5f}, {462.5f, 3062.5f},
     {487.5f, 3062.5f}, {487.5f, 3475},    {462.5f, 3475},    {462.5f, 3625},    {487.5f, 3625},
     {487.5f, 4150},    {462.5f, 4150},    {462.5f, 4875},    {487.5f, 4875},    {487.5f, 5025},
     {462.5f, 5025},    {462.5f, 5175},    {412.5f, 5175},    {412.5f, 5400}},
    {{375, 1350},       {387.5f, 1350}, {387.5f, 1600},    {175, 1600},       {175, 1662.5f},
     {162.5f, 1662.5f}, {162.5f, 1825}, {587.5f, 1825},    {587.5f, 1925},    {687.5f, 1925},
     {687.5f, 2075},    {412.5f, 2075}, {412.5f, 2387.5f}, {487.5f, 2387.5f}, {487.5f, 3062.5f},
     {312.5f, 3062.5f}, {312.5f, 3675}, {262.5f, 3675},    {262.5f, 4037.5f}, {337.5f, 4037.5f},
     {337.5f, 4875},    {262.5f, 4875}, {262.5f, 5025},    {287.5f, 5025},    {287.5f, 5125},
     {337.5f, 5125},    {337.5f, 5400}},
    {{375, 350},        {337.5f, 350},     {337.5f, 625},  {162.5f, 625},  {162.5f, 837.5f},
     {337.5f, 837.5f},  {337.5f, 1325},    {287.5f, 1325}, {287.5f, 1400}, {262.5f, 1400},
     {262.5f, 1662.5f}, {287.5f, 1662.5f}, {287.5f, 1825}, {387.5f, 1825}, {387.5f, 1975},
     {487.5f, 1975},    {487.5f, 2125},    {462.5f, 2125}, {462.5f, 2800}, {412.5f, 2800},
     {412.5f, 3425},    {587.5f, 3425},    {587.5f, 3625}, {512.5f, 3625}, {512.5f, 4037.5f},
     {587.5f, 4037.5f}, {587.5f, 4200},    {412.5f, 4200}, {412.5f, 4975}, {487.5f, 4975},
     {487.5f, 5237.5f}, {412.5f, 5237.5f}, {412.5f, 5400}},
};

TEST(PlayerCheck, TheChosenCharacterWalksEachStageOfArea1ToItsGoalUnderTheStick) {
    for (int stage = 1; stage <= 4; ++stage) {
        SCOPED_TRACE(testing::Message() << "stage 1-" << stage);
        const std::vector<eng::Vec2>& route = kRoutes[static_cast<size_t>(stage - 1)];
        StartScene s(1, stage);
        ASSERT_TRUE(s.Run([&] { return s.DialogShown(); }));
        s.Choose(1);
        s.Confirm();
        ASSERT_TRUE(s.Run([&] { return s.gc->startFlag; }));
        // The routes are the walk itself: the stage's enemies are taken off it.
        if (auto* enemies = EnemyManager::Of(s.gc)) {
            enemies->popEnemyListFirst.clear();
            for (auto& [section, table] : enemies->EnemyList)
                for (auto& [seq, enemy] : table)
                    if (enemy) eng::GameObject::Destroy(&enemy->parent()->gameObject());
        }
        TouchController* touch = TouchController::Of(*s.gc);
        ASSERT_NE(touch, nullptr);
        const eng::Vec3 stick = touch->ControllerRect->position();
        const float stamina = s.app->Stamina;
        const float top = s.gc->SceneSizeY() * 4.7f + 150;
        bool spent = false, goal = false;
        // The clear of the last numbered stage hands the play over to the boss stage: a new game scene.
        eng::Handle<GameController> gc(s.gc);
        eng::Input::FeedPointer(0, eng::TouchPhase::Began, {stick.x, stick.y});
        size_t next = 0;
        eng::Vec3 at{};
        int scene = 0;
        const bool cleared = s.h.RunUntil(
            [&] {
                if (!gc) return true;
                at = gc->PlayerRect->localPosition();
                scene = gc->NowScene;
                goal = gc->GoalFlag;
                if (gc->NowGameStatus() == ConstValue::GameStatus::GameClear) return true;
                spent = spent || s.app->Stamina < stamina;
                while (next + 1 < route.size() && eng::Vec2::Distance(route[next], {at.x, at.y}) < 8) ++next;
                const eng::Vec2 to = (route[next] - eng::Vec2{at.x, at.y}).normalized();
                eng::Input::FeedPointer(0, eng::TouchPhase::Moved,
                                        {stick.x + to.x * 100, stick.y + to.y * 100});
                return false;
            },
            3000);
        ASSERT_TRUE(cleared) << "stopped at (" << at.x << ", " << at.y << ") before point " << next;
        EXPECT_EQ(scene, 5);  // the view scrolled with the character
        EXPECT_TRUE(spent);   // walking cost stamina
        if (stage == 4) {
            EXPECT_EQ(s.app->StageId, 0);  // on to the boss stage, in a new game scene
        } else {
            EXPECT_TRUE(goal);  // the clear came from the goal line near the top
            EXPECT_GE(at.y, top);
        }
    }
}

}  // namespace
