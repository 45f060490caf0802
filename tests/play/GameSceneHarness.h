#pragma once
// The game scene entered for one stage, as a test-only start: the scene is loaded directly with the area and
// stage set in the game-wide state before its first frame, and runs until play has begun.
#include <gtest/gtest.h>

#include "core/AppData.h"
#include "engine/app/HeadlessHarness.h"
#include "engine/scene/GameObject.h"
#include "play/DirectStart.h"
#include "play/GameController.h"
#include "tests/play/StickQuestion.h"

namespace play_test {

struct GameScene {
    eng::HeadlessHarness harness;
    StickQuestionAnswer stickQuestion;

    GameScene(int areaId, int stageId) : harness(ZOMBIE_TEST_ASSETS) {
        std::string error;
        EXPECT_TRUE(DirectStart::StartGameScene(harness.engine(), areaId, stageId, &error)) << error;
        // A player who plays the stage again: the same character at once and the tutorial images already
        // seen. The stick question of a first play is answered on its own screen.
        if (AppData* app = AppData::Instance()) {
            app->RetryFlag = true;
            auto& save = app->SaveData();
            auto states = save.TutorialState();
            for (auto& state : states) state = 1;
            save.SetTutorialState(states);
        }
        bool started = harness.RunUntil(
            [this] {
                stickQuestion.Step();
                return gc() && gc()->startFlag;
            },
            900);
        EXPECT_TRUE(started) << "the play did not begin";
    }
    GameController* gc() const { return eng::GameObject::FindObjectOfType<GameController>(); }
    GameController& controller() const { return *gc(); }
    AppData& app() const { return *AppData::Instance(); }
};

/// The text the play's text window shows now, "" when none.
inline std::string ShownText(GameController& gc) {
    if (!gc.textController || !gc.textController->IsDisplay()) return "";
    return gc.textController->DisplayText().value_or("");
}

/// Taps the text window shut as a player does, every queued block.
inline void CloseTexts(eng::HeadlessHarness& h, GameController& gc) {
    for (int i = 0; i < 300 && gc.textController && gc.textController->IsDisplay(); ++i) {
        gc.OnClick_NextTextButton();
        h.Frames(1);
    }
}

}  // namespace play_test
