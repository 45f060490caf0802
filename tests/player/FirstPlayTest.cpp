// A new player's first stage, as the game plays it from an empty data folder: the touch script of
// tests/player/check picks a character, answers the one-time stick question on its own screen, closes the
// tutorial image and walks up area 1 stage 1 with the stick. Nothing is answered beforehand.
#include <gtest/gtest.h>

#include "core/AppData.h"
#include "engine/app/HeadlessHarness.h"
#include "engine/scene/GameObject.h"
#include "play/DirectStart.h"
#include "play/GameController.h"
#include "play/StageStartSequence.h"
#include "tests/play/StickQuestion.h"

TEST(FirstPlay, TheScriptAnswersTheStickQuestionClosesTheTutorialAndWalks) {
    eng::EngineOptions o;
    o.touchesFile = ZOMBIE_SOURCE_DIR "/tests/player/check/area1-stage1.touches";
    eng::HeadlessHarness h(ZOMBIE_TEST_ASSETS, o);
    std::string error;
    ASSERT_TRUE(DirectStart::StartGameScene(h.engine(), 1, 1, &error)) << error;
    AppData* app = AppData::Instance();
    ASSERT_NE(app, nullptr);
    EXPECT_FALSE(app->SaveData().ConfirmPuniCon());  // a new player

    bool questionShown = false, tutorialShown = false;
    float startY = 0;
    auto* gc = eng::GameObject::FindObjectOfType<GameController>();
    auto* sequence = eng::GameObject::FindObjectOfType<StageStartSequence>();
    ASSERT_TRUE(gc && sequence);
    h.RunUntil(
        [&] {
            questionShown = questionShown || play_test::StickQuestion();
            if (auto* tutorial = sequence->tutorialPanelButton.Get())
                tutorialShown = tutorialShown || tutorial->gameObject().activeInHierarchy();
            if (gc->startFlag && startY == 0) startY = gc->PlayerRect->localPosition().y;
            return false;  // the script's 760 frames
        },
        760);
    EXPECT_TRUE(questionShown);
    EXPECT_FALSE(play_test::StickQuestion());  // closed by its button
    EXPECT_TRUE(app->SaveData().ConfirmPuniCon());
    EXPECT_FALSE(app->SaveData().IsPuniCon());  // the fixed stick, as the switch was left
    EXPECT_EQ(app->PuniConCheck, nullptr);
    EXPECT_TRUE(tutorialShown);
    EXPECT_FALSE(sequence->tutorialPanelButton->gameObject().activeInHierarchy());
    ASSERT_TRUE(gc->startFlag);
    EXPECT_EQ(gc->NowGameStatus(), ConstValue::GameStatus::Playing);
    EXPECT_GT(gc->PlayerRect->localPosition().y, startY + 300);  // walked up the stage
}
