// Area 1 stage 1 walked to its goal with the stick alone, from an empty data folder: the touch script of
// tests/player/check picks a character, answers the stick question, closes the tutorial and then only
// holds the stick and pushes it, up the street and around the houses' corners, until the goal. The
// player's rounded body slides off the corners it brushes instead of stopping dead against them.
#include <gtest/gtest.h>

#include "engine/app/HeadlessHarness.h"
#include "engine/scene/GameObject.h"
#include "play/DirectStart.h"
#include "play/GameController.h"
#include "play/TouchController.h"
#include "player/Player.h"

TEST(StickWalk, TheStickAloneTakesThePlayerToTheGoalOfTheFirstStage) {
    eng::EngineOptions o;
    o.touchesFile = ZOMBIE_SOURCE_DIR "/tests/player/check/area1-stick-walk.touches";
    eng::HeadlessHarness h(ZOMBIE_TEST_ASSETS, o);
    std::string error;
    ASSERT_TRUE(DirectStart::StartGameScene(h.engine(), 1, 1, &error)) << error;
    using S = ConstValue::GameStatus;
    GameController* gc = nullptr;
    bool onlySteered = true;
    const bool cleared = h.RunUntil(
        [&] {
            if (!gc) gc = eng::GameObject::FindObjectOfType<GameController>();
            if (!gc || !gc->startFlag) return false;
            if (const TouchController* touch = TouchController::Of(*gc))
                for (const auto& [finger, action] : touch->touchActionList)
                    onlySteered = onlySteered && action == TouchController::touchAction::move;
            EXPECT_NE(gc->NowGameStatus(), S::Hp0);
            return gc->NowGameStatus() == S::GameClear;
        },
        6000);
    ASSERT_TRUE(cleared) << "the goal was not reached; the player stands at "
                         << (gc ? gc->PlayerRect->localPosition().y : 0);
    EXPECT_TRUE(onlySteered);  // no touch did anything but steer
    EXPECT_GT(gc->PlayerData->NowHp, 0);
}
