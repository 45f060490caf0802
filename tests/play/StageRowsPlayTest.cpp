// The stage builder takes its sections from the game-wide state: in the event area they pop at once and
// hold what the time away has filled (here, a first visit: full).
#include <gtest/gtest.h>

#include "tests/play/GameSceneHarness.h"

TEST(StageRows, TheEventAreaIsBuiltFromItsFilledSections) {
    play_test::GameScene scene(8, 1);
    GameController& gc = scene.controller();
    ASSERT_TRUE(gc.sceneDataList.Contains(1));
    ASSERT_TRUE(gc.sceneDataList.Contains(2));
    EXPECT_EQ(gc.sceneDataList.At(1).MaxEnemy, 7);
    EXPECT_EQ(gc.sceneDataList.At(1).MaxPop, 20);
    EXPECT_EQ(gc.sceneDataList.At(2).MaxEnemy, 15);
    EXPECT_EQ(gc.sceneDataList.At(2).EnemyPopInterval, 1);
}
