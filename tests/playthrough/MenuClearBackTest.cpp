// A new player's whole way to a first clear, replayed from the touch script tests/screens/check/
// menu-clear-back.touches (the scripted player's touches, recorded) through the engine's own script input,
// from an empty data folder: the logo, the terms, the title, the menu, the stage selection, area 1 stage 1,
// the prologue (skipped), the character, the one-time stick question, the tutorial, the stage fought with
// the automatic attack to its goal, the result run through to its end, and the stage selection again with
// area 1's panel open. The
// store then holds 1-2 opened and 1-1's score and stars, and a restart on the same data folder shows them on
// the stage selection. The script is frame-exact: when the play of 1-1 changes, record it again with
// ZOMBIE_RECORD_TOUCHES=FILE build/test_playthrough --gtest_filter='Playthrough.*' and keep its head comment.
#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "core/AppData.h"
#include "core/MyLibrary.h"
#include "core/SaveData.h"
#include "engine/ui/Toggle.h"
#include "play/GameController.h"
#include "play/StageStartSequence.h"
#include "screens/AreaPanel.h"
#include "screens/StageController2.h"
#include "screens/TitleController.h"
#include "stage/IEnemyManager.h"
#include "tests/play/StickQuestion.h"
#include "tests/playthrough/PlayWalk.h"
#include "tests/playthrough/ScreenPoint.h"
#include "tests/screens/ScreenTestSupport.h"

namespace fs = std::filesystem;
using Step = GameController::clearProcess;

namespace {
/// The seed the script was recorded with (the playthrough's).
constexpr uint64_t kSeed = 26;
/// The script's frames and a little more on the stage selection.
constexpr long long kFrames = 3000;
}  // namespace

TEST(MenuClearBack, TheScriptClearsAreaOneStageOneAndARestartShowsIt) {
    std::random_device rd;
    const fs::path data = fs::temp_directory_path() / ("zombie-clear-back-" + std::to_string(rd()));
    fs::create_directories(data);
    eng::EngineOptions o;
    o.dataDir = data;
    o.seed = kSeed;
    o.touchesFile = ZOMBIE_SOURCE_DIR "/tests/screens/check/menu-clear-back.touches";
    std::array<int, 2> open{};
    int64_t score = 0;
    int stars = 0;
    {
        eng::HeadlessHarness h(ZOMBIE_TEST_ASSETS, o);
        SelectableController::IsPress = false;
        h.engine().StartScene(static_cast<int>(ConstValue::SceneId::Logo));
        std::vector<std::string> scenes;
        std::set<Step> steps;
        bool terms = false, stickQuestion = false, tutorial = false, autoAttack = false, cleared = false;
        int kills = 0, starsShown = 0;
        h.RunUntil(
            [&] {
                const std::string now = ActiveSceneName();
                if (now != "NowLoading" && (scenes.empty() || scenes.back() != now)) scenes.push_back(now);
                if (auto* title = eng::GameObject::FindObjectOfType<TitleController>())
                    terms = terms || playthrough::Shown(title->termsPanel);
                stickQuestion = stickQuestion || play_test::StickQuestion() != nullptr;
                if (auto* sequence = eng::GameObject::FindObjectOfType<StageStartSequence>())
                    tutorial = tutorial || playthrough::Shown(sequence->tutorialPanelButton);
                if (auto* gc = eng::GameObject::FindObjectOfType<GameController>()) {
                    if (gc->AutoAttackButton && gc->AutoAttackButton->isOn()) autoAttack = true;
                    if (gc->EnemyMgr) kills = std::max(kills, gc->EnemyMgr->KillCount);
                    if (gc->NowGameStatus() == ConstValue::GameStatus::GameClear) {
                        cleared = true;
                        steps.insert(gc->clearProcessState);
                        int n = 0;
                        for (const auto& star : gc->evaluationEffectList)
                            if (playthrough::Shown(star)) ++n;
                        starsShown = std::max(starsShown, n);
                    }
                }
                return false;  // the script's frames
            },
            kFrames);

        const std::vector<std::string> route = {"Logo", "Title", "Menu", "Stage", "Story", "Game", "Stage"};
        EXPECT_EQ(scenes, route);
        EXPECT_TRUE(terms) << "the terms of use were asked";
        EXPECT_TRUE(AppData::Instance()->SaveData().AgreeConditions()) << "and agreed to by a tap";
        EXPECT_TRUE(stickQuestion) << "the one-time stick question was asked";
        EXPECT_TRUE(tutorial);
        EXPECT_TRUE(autoAttack) << "the stage was fought with the automatic attack";
        EXPECT_GT(kills, 0);
        ASSERT_TRUE(cleared)
            << "the goal was not reached: has the play of 1-1 changed? Record the script again";
        for (Step s : {Step::displayTime, Step::waitEvaluation, Step::expGuage, Step::displayLvUp,
                       Step::displayBonus, Step::closeBonus})
            EXPECT_TRUE(steps.count(s)) << "the result went through step " << static_cast<int>(s);
        EXPECT_GE(starsShown, 1);

        SaveData& save = AppData::Instance()->SaveData();
        open = save.OpenStage();
        score = save.HighScores()[0][0];
        stars = save.HighEvaluations()[0][0];
        EXPECT_EQ(open, (std::array<int, 2>{1, 2})) << "1-2 opened";
        EXPECT_GT(score, 0);
        EXPECT_GE(stars, 1);
        EXPECT_LE(stars, 3);
        EXPECT_EQ(starsShown, stars) << "the result showed the stars stored";
        // The script ends on area 1's panel: 1-1 and 1-2 offered.
        auto* selection = eng::GameObject::FindObjectOfType<StageController2>();
        ASSERT_TRUE(selection && selection->areaPanelArray[0]->gameObject().activeInHierarchy());
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(
                selection->areaPanelArray[0]->stageArray[static_cast<size_t>(i)]->gameObject().activeSelf(),
                i < 2)
                << i;
    }
    {
        // Started again on the same data folder: the progress stored, and on the stage selection 1-2's card
        // and 1-1's stars.
        o.touchesFile.clear();
        eng::HeadlessHarness h(ZOMBIE_TEST_ASSETS, o);
        SelectableController::IsPress = false;
        h.engine().StartScene(static_cast<int>(ConstValue::SceneId::Logo));
        SaveData& save = AppData::Instance()->SaveData();
        EXPECT_EQ(save.OpenStage(), open);
        EXPECT_EQ(save.HighScores()[0][0], score);
        EXPECT_EQ(save.HighEvaluations()[0][0], stars);
        playthrough::PlayWalk walk(h, kSeed);
        walk.Aim(1, 1);
        ASSERT_TRUE(walk.Until(
            [] {
                auto* s = eng::GameObject::FindObjectOfType<StageController2>();
                return ActiveSceneName() == "Stage" && s && s->areaPanelArray[0]->gameObject().activeSelf();
            },
            30 * 60));
        AreaPanel* area = eng::GameObject::FindObjectOfType<StageController2>()->areaPanelArray[0].Get();
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(area->stageArray[static_cast<size_t>(i)]->gameObject().activeSelf(), i < 2) << i;
        eng::GameObject* cardStars =
            MyLibrary::SelectChildByTag(&area->stageArray[0]->gameObject(), "Evaluation");
        ASSERT_TRUE(cardStars);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(cardStars->children()[static_cast<size_t>(i)]->activeSelf(), i < stars) << i;
    }
    std::error_code ec;
    fs::remove_all(data, ec);
}
