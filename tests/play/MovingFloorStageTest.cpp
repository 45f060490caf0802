// A moving floor made from its row on a real stage (the barn, entered through the stage's own start): the
// player walked onto it boards it through the physics' overlap callbacks, rides its route to the far end
// with the floor, and after stepping off and on again rides back.
#include <gtest/gtest.h>

#include "enemies/AbstractEnemy.h"
#include "gimmicks/MovingFloor.h"
#include "player/Player.h"
#include "tests/play/GameSceneHarness.h"
#include "tests/play/GimmickTestSupport.h"

TEST(MovingFloorOnAStage, ThePlayerWalksOnRidesToTheFarEndStepsOffAndOnAndRidesBack) {
    play_test::GameScene g(4, 3);
    GameController& gc = g.controller();
    // The stage's own enemies are not part of this ride.
    for (auto* enemy : eng::GameObject::FindObjectsOfType<AbstractEnemy>())
        eng::GameObject::Destroy(&enemy->gameObject());
    GimmickEntity row =
        play_test::gimmickRow(10, {0.5f, 0.3f}, {0.5f, 0.3f}, "10/0.5,10/0.3,10/0.5,10/0.6,6/0,6/0,12/0.3");
    row.AreaId = 4;
    row.StageId = 3;
    row.SequenceNo = 901;
    gc.createGimmick(row);
    auto floors = eng::GameObject::FindObjectsOfType<MovingFloor>();
    ASSERT_EQ(floors.size(), 1u);
    MovingFloor& floor = *floors[0];
    const float startY = floor.transform().localPosition().y;
    const float endY = gc.GetPos(0.5f, 0.6f, 1).y;
    ASSERT_GT(endY, startY + 100);

    auto standOn = [&] {
        gc.PlayerRect->SetPosition(floor.transform().position() + eng::Vec3{0, 8, 0});
        gc.PlayerData->StopBody();
    };
    standOn();
    ASSERT_TRUE(g.harness.RunUntil([&] { return floor.IsRiding(); }, 30))
        << "the player standing on it boards";
    const float playerStart = gc.PlayerRect->localPosition().y;
    g.harness.Seconds(0.5);
    const float climbed = floor.transform().localPosition().y - startY;
    EXPECT_GT(climbed, 0.3f * 300);
    EXPECT_NEAR(gc.PlayerRect->localPosition().y - playerStart, climbed, 20) << "the player rides along";
    ASSERT_TRUE(g.harness.RunUntil([&] { return !floor.IsRiding(); }, 600));
    EXPECT_FLOAT_EQ(floor.transform().localPosition().y, endY) << "it ends on the route's far point";
    EXPECT_TRUE(floor.executedFlag);
    g.harness.Seconds(0.5);
    EXPECT_FALSE(floor.IsRiding()) << "standing on at the far end does not ride back";

    gc.PlayerRect->SetPosition(floor.transform().position() + eng::Vec3{0, 400, 0});
    gc.PlayerData->StopBody();
    ASSERT_TRUE(g.harness.RunUntil([&] { return !floor.executedFlag; }, 30)) << "stepped off";
    standOn();
    ASSERT_TRUE(g.harness.RunUntil([&] { return floor.IsRiding(); }, 30)) << "on again: it rides back";
    ASSERT_TRUE(g.harness.RunUntil([&] { return !floor.IsRiding(); }, 600));
    EXPECT_FLOAT_EQ(floor.transform().localPosition().y, startY);
}
