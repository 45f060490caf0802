// The rows of the stage being played: the screen sections of a normal stage as the master data has them,
// the event area's sections filled by the time the player stayed away, and the row look-ups of the
// current area and stage.
#include <gtest/gtest.h>

#include "GameTestSupport.h"

namespace {

TEST(AppDataRows, NormalStageSectionsAsTheMasterDataHasThem) {
    GameHarness g;
    g.app->AreaId = 1;
    g.app->StageId = 1;
    auto scenes = g.app->GetSceneList(1);
    ASSERT_EQ(scenes.size(), 5u);
    for (auto& [id, scene] : scenes) {
        EXPECT_EQ(scene.AreaId, 1);
        EXPECT_EQ(scene.StageId, 1);
        EXPECT_EQ(scene.EnemyPopInterval, 4700) << id;
        EXPECT_EQ(scene.MaxEnemy, 6) << id;
        EXPECT_EQ(scene.MaxPop, 6) << id;
    }
}

TEST(AppDataRows, EventAreaSectionsPopAtOnceAndHoldMoreTheLongerThePlayerStayedAway) {
    struct Case {
        double hoursAway;
        int firstMaxPop, laterMaxPop;
    };
    const Case cases[] = {{6, 10, 20}, {12, 20, 40}, {0, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hoursAway);
        GameHarness g;
        g.app->SaveData().EntrancesStage(8, 1);
        g.h.clock().AdvanceMs(c.hoursAway * 3600000.0);
        g.app->AreaId = 8;
        g.app->StageId = 1;
        auto scenes = g.app->GetSceneList(1);
        ASSERT_EQ(scenes.size(), 10u);
        for (auto& [id, scene] : scenes) {
            SCOPED_TRACE(id);
            EXPECT_EQ(scene.EnemyPopInterval, 1);
            EXPECT_EQ(scene.MaxEnemy, id == 1 ? 7 : 15);
            EXPECT_EQ(scene.MaxPop, id == 1 ? c.firstMaxPop : c.laterMaxPop);
        }
    }
}

TEST(AppDataRows, RowLookUpsAreOfTheStageBeingPlayed) {
    GameHarness g;
    g.app->AreaId = 2;
    g.app->StageId = 2;
    auto gimmicks = g.app->GetGimmickList(1, 1);
    auto enemies = g.app->GetPopEnemyListFirst(1, 1);
    ASSERT_FALSE(gimmicks.empty());
    ASSERT_FALSE(enemies.empty());
    for (const auto& row : gimmicks) EXPECT_TRUE(row.AreaId == 2 && row.StageId == 2 && row.SceneId == 1);
    for (const auto& row : enemies) EXPECT_TRUE(row.AreaId == 2 && row.StageId == 2 && row.SceneId == 1);
    g.app->StageId = 3;
    for (const auto& row : g.app->GetGimmickList(1, 1)) EXPECT_EQ(row.StageId, 3);
}

}  // namespace
