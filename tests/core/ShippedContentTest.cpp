// What the game needs of the shipped master data, read through DbData as the game reads it.
#include <set>

#include <gtest/gtest.h>

#include "FixtureDb.h"
#include "core/ConstValue.h"
#include "core/DbData.h"

namespace {

// Checks that the shipped tables hold the rows and links the game depends on, using the queries of
// DbData. GoogleTest builds a new fixture for each test, so lookups start from a fresh DbData over
// the shipped database. The tests go from characters and weapons to stages, wall layouts and
// stories, and TearDown then fails a test whose reads left an entry in Problems(), even if its own
// expectations held.
class ShippedContent : public ::testing::Test {
protected:
    DbData data{test_fixture::ShippedDb()};
    // The message is evaluated only when the expectation fails, so front() is not called on an
    // empty list.
    void TearDown() override { EXPECT_TRUE(data.Problems().empty()) << data.Problems().front().Message; }
};

TEST_F(ShippedContent, CharactersAndLevels) {
    auto& players = data.PlayerList();
    ASSERT_EQ(players.size(), 3u);
    EXPECT_TRUE(players.At(1).DefaultFlag);
    EXPECT_FALSE(players.At(2).DefaultFlag);
    // Level 99 is the top: its 0 means no further level, and a huge experience value still gives
    // 99.
    EXPECT_EQ(data.GetLvDataByKey(99)->LvUpExp, 0);
    EXPECT_GT(data.GetLvDataByKey(98)->LvUpExp, 0);
    EXPECT_EQ(data.GetLvDataByExp(0)->Lv, 1);
    EXPECT_EQ(data.GetLvDataByExp(INT64_MAX / 2)->Lv, 99);
    // The lower bound of a level is inclusive: exactly the experience needed for level 50 already
    // gives 50.
    EXPECT_EQ(data.GetLvDataByExp(data.GetNecessaryExp(50))->Lv, 50);
    EXPECT_TRUE(data.GetEnemyByKey(35).has_value());
}

TEST_F(ShippedContent, EveryWeaponTypeWithItsStock) {
    // Weapons and bullets share their ids, so each id from 1 to 40 needs a row in both tables.
    for (int id = 1; id <= 40; ++id) {
        EXPECT_NE(data.WeaponList().Find(id), nullptr) << id;
        EXPECT_NE(data.BulletList().Find(id), nullptr) << id;
    }
    EXPECT_EQ(data.BulletList().At(2).MaxCount, -1);  // the wooden stick never runs out
    EXPECT_TRUE(data.WeaponList().At(27).IsExpendables());
    EXPECT_TRUE(data.WeaponList().At(3).IsBroken());
    // Ties two rows together: weapon 2 breaks into weapon 3, the one expected to be a broken
    // weapon above.
    EXPECT_EQ(data.WeaponBrokeProbabilityList().At(2).front().second.BrokedAfterWeaponId, 3);
    EXPECT_GE(data.GetSynthesisCount(), 30);
    EXPECT_EQ(data.GetSynthesisByKey(30).RecipeId, 30);
    EXPECT_TRUE(data.GetAdGetItemByKeyOrMore(99).has_value());
    for (int day = 1; day <= 4; ++day)
        EXPECT_FALSE(data.GetLoginBonusEntityListByLoginAfterDayAndWeaponIdList(day, {1, 2, 32}).empty())
            << day;
}

TEST_F(ShippedContent, AreasStagesAndSections) {
    std::set<int> areas;
    for (const auto& [id, area] : data.AreaList()) areas.insert(id);
    // The whole set is compared, so an extra area fails as well as a missing one. Area 8 has
    // stages but no row in this list.
    EXPECT_EQ(areas, (std::set<int>{1, 2, 3, 4, 5, 6, 7}));
    for (int area = 1; area <= 7; ++area)
        for (int stage = 0; stage <= 4; ++stage) {
            const StageEntity* row = data.StageList().At(area).Find(stage);
            ASSERT_NE(row, nullptr) << area << "-" << stage;
            auto sections = data.GetSceneListByAreaIdAndStageIdAndPatternId(area, stage, 1);
            ASSERT_FALSE(sections.empty()) << area << "-" << stage;
            // Section numbers must run from 1 without a gap: keys 1, 2, 3 pass, while 1, 3 fails
            // at the second, where 2 is expected.
            int expected = 1;
            for (const auto& [scene, s] : sections) EXPECT_EQ(scene, expected++) << area << "-" << stage;
            // Stage 0, the boss stage, is left out of the enemy check.
            if (stage > 0) {
                EXPECT_GT(data.GetPopEnemyByKey(area, stage, 0, 999).EnemyId, 0) << area << "-" << stage;
            }
        }
    ASSERT_NE(data.StageList().At(8).Find(1), nullptr);  // the bonus stage
    EXPECT_GE(data.GetSceneListByAreaIdAndStageIdAndPatternId(8, 1, 1).size(), 10u);
    EXPECT_GT(data.GetPopEnemyByKey(8, 1, 0, 1).EnemyId, 0);
    EXPECT_EQ(data.GetSceneListByAreaIdAndStageIdAndPatternId(7, 3, 2).At(2).PatternId, 2);
    EXPECT_EQ(data.StageList().At(4).At(1).ScrollType, ConstValue::ScrollType::ScrollCar);
    EXPECT_EQ(data.StageList().At(2).At(0).UseFloor, 2);
}

TEST_F(ShippedContent, LaidOutStagesHaveSideWallsOnEveryFloorOfEverySection) {
    // Stage 3-4 plus stages 0 to 4 of areas 1 and 2, eleven in all.
    std::vector<std::pair<int, int>> laidOut = {{3, 4}};
    for (int area = 1; area <= 2; ++area)
        for (int stage = 0; stage <= 4; ++stage) laidOut.emplace_back(area, stage);
    for (auto [area, stage] : laidOut) {
        int floors = data.StageList().At(area).At(stage).UseFloor;
        for (const auto& [scene, s] : data.GetSceneListByAreaIdAndStageIdAndPatternId(area, stage, 1)) {
            std::set<std::pair<int, float>> sideWalls;  // (floor, the wall's outer edge)
            // Only parts spanning the full height, 0 to 1, count. A part starting left of 0 is
            // stored by its left edge, another by its right: a wall from -0.1 to 0 gives -0.1.
            for (const auto& p :
                 data.GetPartsListByAreaIdAndStageIdAndSceneIdAndPatternId(area, stage, scene, 1))
                if (p.TemplateIndex == 3 && p.SceneAnchorMinY == 0 && p.SceneAnchorMaxY == 1)
                    sideWalls.insert(
                        {p.FloorId, p.SceneAnchorMinX < 0 ? p.SceneAnchorMinX : p.SceneAnchorMaxX});
            // The set compares floats exactly, so the stored edges must equal -0.1f and 1.1f. With
            // two floors, as in stage 2-0, each section needs four entries.
            for (int floor = 1; floor <= floors; ++floor) {
                EXPECT_TRUE(sideWalls.count({floor, -0.1f})) << area << "-" << stage << " section " << scene;
                EXPECT_TRUE(sideWalls.count({floor, 1.1f})) << area << "-" << stage << " section " << scene;
            }
        }
    }
}

TEST_F(ShippedContent, StoriesTextsAndPaths) {
    ASSERT_NE(data.GetStoryByAreaIdAndStageIdAndStoryType(1, 1, 1), nullptr);
    StoryEntity* last = data.GetStoryByAreaIdAndStageIdAndStoryType(7, 0, 2);
    // Ends the test on null, since the next line reads StoryId through this pointer.
    ASSERT_NE(last, nullptr);
    EXPECT_FALSE(data.GetStoryDetailListByStoryId(last->StoryId).empty());
    EXPECT_FALSE(data.GetBoss7SerifByCirclingRank(1).empty());
    EXPECT_FALSE(data.GetCredit().empty());
    EXPECT_FALSE(data.GetScrollEnemy().empty());
    EXPECT_FALSE(data.GetSerifByKey(1)->SerifList.empty());
    for (int type = 1; type <= 7; ++type) EXPECT_FALSE(data.GetResourcesPathByType(type).empty()) << type;
    // Keeps the music paths and the music index in step: adding to one without the other fails
    // here.
    EXPECT_EQ(data.GetResourcesPathByType(5).size(), static_cast<size_t>(ConstValue::BGM_INDEX_COUNT));
    EXPECT_EQ(data.ZadovaDict().size(), 7u);
    EXPECT_GE(data.ZadovaDict().At(6).size(),
              3u);  // the bonus stage is offered once area 6's first three are rescued
}

}  // namespace
