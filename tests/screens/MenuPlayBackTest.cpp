// A new player's way from the logo into a first stage and back, played by the touch script of
// tests/screens/check from an empty data folder: every screen in its order (the prologue before the first
// stage), no login bonus on the first day, the stick question before play, and the stage selection again when
// the stage is left.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/SceneManager.h"
#include "play/GameController.h"
#include "screens/LoginBonusController.h"
#include "tests/play/StickQuestion.h"
#include "tests/screens/ScreenTestSupport.h"

TEST(MenuPlayBack, FromTheLogoIntoAreaOneStageOneAndBackToTheStageSelection) {
    eng::EngineOptions o;
    o.touchesFile = ZOMBIE_SOURCE_DIR "/tests/screens/check/menu-play-back.touches";
    eng::HeadlessHarness h(ZOMBIE_TEST_ASSETS, o);
    SelectableController::IsPress = false;
    h.engine().StartScene(static_cast<int>(ConstValue::SceneId::Logo));

    std::vector<std::string> scenes;
    bool loginBonus = false, stickQuestion = false, played = false, left = false;
    h.RunUntil(
        [&] {
            const std::string now = ActiveSceneName();
            if (now != "NowLoading" && (scenes.empty() || scenes.back() != now)) scenes.push_back(now);
            if (auto* bonus = eng::GameObject::FindObjectOfType<LoginBonusController>())
                loginBonus = loginBonus || bonus->getLoginBonusPanel->activeInHierarchy();
            stickQuestion = stickQuestion || play_test::StickQuestion() != nullptr;
            if (auto* gc = eng::GameObject::FindObjectOfType<GameController>()) {
                played = played || (gc->startFlag && gc->NowGameStatus() == ConstValue::GameStatus::Playing);
                left = left || gc->NowGameStatus() == ConstValue::GameStatus::Retire;
            }
            return false;  // the script's frames
        },
        1540);
    const std::vector<std::string> expected = {"Logo", "Title", "Menu", "Stage", "Story", "Game", "Stage"};
    EXPECT_EQ(scenes, expected);
    EXPECT_FALSE(loginBonus);  // no bonus on the first day ever (nor without the network time)
    EXPECT_TRUE(stickQuestion);
    EXPECT_TRUE(played);
    EXPECT_TRUE(left);
    EXPECT_TRUE(ArriveAt(h, "Stage", 60));
}
