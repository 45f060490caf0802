// A desktop player's keys in the game scene as the game loads it: the stick keys steer the player as a
// finger held on the stick (with the fixed stick and with the floating one), a tap of the mouse meanwhile is
// a touch of its own, and Escape is the pause button.
#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "play/TouchController.h"
#include "player/Player.h"
#include "tests/play/GameSceneHarness.h"

using S = ConstValue::GameStatus;

TEST(KeyboardPlay, TheStickKeysSteerAsAFingerOnTheStick) {
    for (const bool floating : {false, true}) {
        SCOPED_TRACE(floating ? "floating stick" : "fixed stick");
        play_test::GameScene game(1, 1);
        GameController& gc = game.controller();
        game.app().SaveData().SetIsPuniCon(floating);
        TouchController* touch = TouchController::Of(gc);
        ASSERT_TRUE(touch);
        game.harness.Frames(2);
        const eng::Vec3 start = gc.PlayerRect->localPosition();

        eng::Input::FeedStickKey(eng::StickKey::Up, true);
        eng::Input::FeedStickKey(eng::StickKey::Left, true);
        game.harness.Frames(20);
        EXPECT_EQ(touch->RecordOf(eng::Input::kKeyboardFinger), TouchController::touchAction::move);
        const eng::Vec3 moved = gc.PlayerRect->localPosition();
        EXPECT_GT(moved.y, start.y + 30);
        EXPECT_LT(moved.x, start.x - 30);
        if (floating) {  // the stick comes up where the keys put the finger down
            EXPECT_EQ(touch->ControllerRect->localScale().x, 1.0f);
        }

        eng::Input::FeedStickKey(eng::StickKey::Up, false);
        eng::Input::FeedStickKey(eng::StickKey::Left, false);
        game.harness.Frames(15);
        EXPECT_FALSE(touch->RecordOf(eng::Input::kKeyboardFinger).has_value());
        const eng::Vec3 stopped = gc.PlayerRect->localPosition();
        game.harness.Frames(10);
        EXPECT_NEAR(gc.PlayerRect->localPosition().y, stopped.y, 1.0f);  // no finger: the player stands
        EXPECT_EQ(gc.NowGameStatus(), S::Playing);
    }
}

TEST(KeyboardPlay, EscapeIsThePauseButton) {
    play_test::GameScene game(1, 1);
    GameController& gc = game.controller();
    eng::Input::FeedKey(eng::KeyCode::Escape);
    game.harness.Frames(2);
    EXPECT_EQ(gc.NowGameStatus(), S::Pause);
    EXPECT_TRUE(gc.pausePanel->activeSelf());
    gc.OnClick_RestartButton();
    game.harness.Frames(2);
    EXPECT_EQ(gc.NowGameStatus(), S::Playing);
    // While play is stopped the button does nothing, and so does Escape.
    gc.StopFlag = true;
    eng::Input::FeedKey(eng::KeyCode::Escape);
    game.harness.Frames(2);
    EXPECT_FALSE(gc.PauseFlag);
    gc.StopFlag = false;
}
