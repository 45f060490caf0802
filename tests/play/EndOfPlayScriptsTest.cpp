// The ways a stage ends without a clear, played by the touch scripts of tests/play/check as a player taps
// them (from an empty data folder): a death, the game-over panel and its retry; the pause panel's retire
// and its question. The panels are found where the player sees them, under the play screen's canvas.
#include <gtest/gtest.h>

#include <string>

#include "core/AppData.h"
#include "engine/app/HeadlessHarness.h"
#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"
#include "play/DirectStart.h"
#include "play/GameController.h"
#include "player/Player.h"

namespace {
using S = ConstValue::GameStatus;

struct ScriptedStage {
    eng::HeadlessHarness h;
    explicit ScriptedStage(const std::string& script) : h(ZOMBIE_TEST_ASSETS, options(script)) {
        std::string error;
        EXPECT_TRUE(DirectStart::StartGameScene(h.engine(), 1, 1, &error)) << error;
    }
    static eng::EngineOptions options(const std::string& script) {
        eng::EngineOptions o;
        o.touchesFile = ZOMBIE_SOURCE_DIR "/tests/play/check/" + script;
        return o;
    }
    GameController* gc() const { return eng::GameObject::FindObjectOfType<GameController>(); }
    bool shown(const std::string& path) const {
        eng::GameObject* canvas = eng::GameObject::Find("UICanvas");
        eng::Transform* t = canvas ? canvas->transform().Find(path) : nullptr;
        return t && t->gameObject().activeInHierarchy();
    }
};
}  // namespace

TEST(EndOfPlayScripts, ADeathShowsTheGameOverPanelAndRetryStartsAgain) {
    ScriptedStage s("death-retry.touches");
    bool died = false, panel = false;
    ASSERT_TRUE(s.h.RunUntil(
        [&] {
            GameController* gc = s.gc();
            if (!gc || !gc->startFlag) return false;
            died = died || gc->NowGameStatus() == S::Hp0;
            panel = panel || (died && s.shown("GameOverPanel/Window/RetryButton"));
            return eng::Time::frameCount() > 1200;
        },
        1300));
    EXPECT_TRUE(died);
    EXPECT_TRUE(panel);
    // The retry: the stage again from its start, with full hit points.
    ASSERT_TRUE(s.h.RunUntil(
        [&] {
            GameController* gc = s.gc();
            return gc && gc->startFlag && gc->NowGameStatus() == S::Playing;
        },
        300));
    GameController* gc = s.gc();
    EXPECT_LT(gc->PlayerRect->localPosition().y, 400);  // back at the foot of the stage
    EXPECT_FLOAT_EQ(gc->PlayerData->NowHp, static_cast<float>(gc->PlayerData->MaxHp()));
    EXPECT_FALSE(s.shown("GameOverPanel"));
}

TEST(EndOfPlayScripts, RetireFromThePausePanelEndsTheStage) {
    ScriptedStage s("retire.touches");
    bool paused = false, asked = false;
    ASSERT_TRUE(s.h.RunUntil(
        [&] {
            paused = paused || s.shown("PausePanel/RetireButton");
            asked = asked || s.shown("RetirePanel/Window/YesButton");
            GameController* gc = s.gc();
            return gc && gc->NowGameStatus() == S::Retire;
        },
        600));
    EXPECT_TRUE(paused);
    EXPECT_TRUE(asked);
    s.h.Frames(60);
    EXPECT_TRUE(s.shown("GameOverPanel/Window/StageButton"));  // the ways out of a stage that ended
    EXPECT_FALSE(s.shown("PausePanel"));
}
