// DbData's queries and lookups on small fixture files built from the game's own schema.
#include "core/DbData.h"

#include <algorithm>
#include <chrono>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <unistd.h>

#include "FixtureDb.h"
#include "core/MasterDataError.h"
#include "engine/core/Log.h"
#include "engine/device/Device.h"
#include "tests/engine/PlainUser.h"

namespace {

using test_fixture::FixtureDb;
using test_fixture::Schema;

// The lookup lays the rows of the requested pattern over those of pattern 1, scene by scene,
// within one area and stage. The row of stage 2 is there to show that other sections stay out.
TEST(DbDataScenes, PatternRowsReplaceTheBaseRowsOfTheirSection) {
    FixtureDb db(
        Schema() +
        "INSERT INTO m_scene (area_id, stage_id, scene_id, pattern_id, enemy_pop_interval, max_pop) VALUES "
        "(1, 1, 1, 1, 1000, 11), (1, 1, 2, 1, 1000, 21), (1, 1, 3, 1, 1000, 31), (1, 1, 2, 2, 1000, 22), "
        "(1, 1, 4, 2, 1000, 42), (1, 2, 1, 1, 1000, 99);");
    DbData data(db.File());
    struct Case {
        int pattern;
        std::vector<std::pair<int, int>> scenes;  // (scene_id, pattern_id) in order
    };
    // For pattern 2, scene 2 has a row of its own that replaces the base row, scene 4 exists in
    // pattern 2 alone and is added, and scenes 1 and 3 keep pattern 1. Pattern 3 has no rows, so
    // the base rows come back unchanged.
    const Case cases[] = {
        {1, {{1, 1}, {2, 1}, {3, 1}}},
        {2, {{1, 1}, {2, 2}, {3, 1}, {4, 2}}},
        {3, {{1, 1}, {2, 1}, {3, 1}}},
    };
    for (const Case& c : cases) {
        std::vector<std::pair<int, int>> got;
        for (const auto& [scene, row] : data.GetSceneListByAreaIdAndStageIdAndPatternId(1, 1, c.pattern)) {
            // The map key must agree with the scene number inside the row, also where a row was
            // replaced.
            EXPECT_EQ(scene, row.SceneId);
            got.emplace_back(scene, row.PatternId);
        }
        EXPECT_EQ(got, c.scenes) << "pattern " << c.pattern;
    }
    // The base row of scene 2 holds 21, so 22 proves that the whole row was exchanged and not just
    // its pattern number.
    EXPECT_EQ(data.GetSceneListByAreaIdAndStageIdAndPatternId(1, 1, 2).At(2).MaxPop, 22);
    EXPECT_TRUE(data.GetSceneListByAreaIdAndStageIdAndPatternId(3, 1, 1).empty());

    // A pattern below 1 comes before the pattern-1 row of its section: the base row then collides.
    db.Run(
        "INSERT INTO m_scene (area_id, stage_id, scene_id, pattern_id, enemy_pop_interval) VALUES (1, 1, 1, "
        "0, 1000);");
    EXPECT_THROW(data.GetSceneListByAreaIdAndStageIdAndPatternId(1, 1, 0), std::invalid_argument);
}

// lv_up_exp is the amount needed to leave a level, not a running total. Level 2 therefore starts
// at 100 and level 3 at 100 + 200 = 300, and the 0 of the last level ends the walk.
TEST(DbDataLevels, ExperienceWalksTheLevelTable) {
    FixtureDb db(Schema() +
                 "INSERT INTO m_lv (lv, lv_up_exp, hp) VALUES (1, 100, 100), (2, 200, 110), (3, 0, 120);");
    DbData data(db.File());
    // The pairs sit on both sides of each threshold: 99 is still level 1 and 100 is level 2, 299
    // is still level 2 and 300 is level 3. Negative experience gives the first level, and any
    // surplus stays at the last one.
    const std::pair<int64_t, int> cases[] = {{0, 1},   {99, 1},     {100, 2}, {299, 2},
                                             {300, 3}, {100000, 3}, {-5, 1}};
    for (auto [exp, lv] : cases) {
        auto row = data.GetLvDataByExp(exp);
        ASSERT_TRUE(row.has_value()) << exp;
        EXPECT_EQ(row->Lv, lv) << exp;
    }
    // The reverse direction adds up the levels below the one asked for: level 3 needs 100 + 200.
    // Levels below the table need 0, and level 10, past its end, gets the full sum of 300.
    const std::pair<int, int64_t> needed[] = {{3, 300}, {2, 100}, {1, 0}, {0, 0}, {10, 300}};
    for (auto [lv, exp] : needed) EXPECT_EQ(data.GetNecessaryExp(lv), exp) << lv;
    EXPECT_EQ(data.GetLvDataByKey(2)->Hp, 110);
    EXPECT_FALSE(data.GetLvDataByKey(9).has_value());

    db.Run("DELETE FROM m_lv WHERE lv = 3;");  // without the closing row the walk can run out
    EXPECT_FALSE(data.GetLvDataByExp(300).has_value());
    // 299 - 100 leaves 199, which is less than the 200 of level 2, so the walk still stops there.
    // At 300 both amounts are used up and no row is left.
    EXPECT_EQ(data.GetLvDataByExp(299)->Lv, 2);
}

// GoogleTest builds a new fixture object for each test, so every test starts from a freshly filled
// file and a DbData without cached tables.
class DbDataRecipes : public ::testing::Test {
protected:
    // Recipe 1 is stored with the larger kind first; recipe 4 with distinct counts shows they move along.
    FixtureDb db{
        Schema() +
        "INSERT INTO m_synthesis (recipe_id, type_1, id_1, count_1, type_2, id_2, count_2, true_create_type,"
        " true_create_id) VALUES (1, 2, 5, 1, 1, 9, 1, 1, 11), (2, 1, 3, 1, 1, 3, 1, 1, 2),"
        " (3, 1, 7, 2, 1, 4, 3, 1, 8), (4, 2, 8, 4, 1, 2, 6, 3, 2);"};
    // Must stay below db: members are built in order of declaration and this one needs the path of
    // the finished file. They are destroyed in reverse, so the reader goes before the fixture.
    DbData data{db.File()};
};

// Loading sorts the two ingredients of a recipe by type and then by id, and the count travels with
// its ingredient. The lookups by material depend on this order.
TEST_F(DbDataRecipes, IngredientsAreHeldInCanonicalOrder) {
    struct Held {
        int recipe, type1, id1, count1, type2, id2, count2;
    };
    // Recipe 1 swaps because type 2 was stored before type 1. Recipe 3 has equal types, so id 4
    // comes before id 7 and brings its count of 3 along. Recipe 4 turns 2/8/4 + 1/2/6 into 1/2/6 +
    // 2/8/4, and recipe 2 has nothing to swap.
    const Held held[] = {
        {1, 1, 9, 1, 2, 5, 1}, {2, 1, 3, 1, 1, 3, 1}, {3, 1, 4, 3, 1, 7, 2}, {4, 1, 2, 6, 2, 8, 4}};
    std::vector<int> order;
    for (const auto& [id, row] : data.SynthesisList()) order.push_back(id);
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3, 4}));
    for (const Held& h : held) {
        // The result is a reference, so there is no empty value for an unknown recipe; the lookup
        // throws instead, as checked below with id 9.
        const SynthesisEntity& r = data.GetSynthesisByKey(h.recipe);
        EXPECT_EQ((std::vector<int>{r.Type1, r.Id1, r.Count1, r.Type2, r.Id2, r.Count2}),
                  (std::vector<int>{h.type1, h.id1, h.count1, h.type2, h.id2, h.count2}))
            << "recipe " << h.recipe;
    }
    EXPECT_THROW(data.GetSynthesisByKey(9), std::out_of_range);
    EXPECT_EQ(data.GetSynthesisCount(), 4);
}

// Two lookups answer the same question with different strictness about the order of the materials,
// so each case carries one expected recipe for each of them.
TEST_F(DbDataRecipes, LookupsByMaterials) {
    struct Case {
        int t1, i1, c1, t2, i2, c2;
        int byCount;   // GetSynthesisByTypeAndIdAndCount, 0 = none
        int recipeId;  // GetRecipeByTypeAndId, 0 = none
    };
    // In the fourth case the type 2 material has count 2 where recipe 1 stores 1, so both lookups
    // miss. In 1/4/2 + 1/7/2 the first count should be 3, so recipe 3 is refused although both ids
    // fit. Recipe 2 uses the same item twice, while the pair 6 and 6 belongs to no recipe.
    const Case cases[] = {
        {1, 9, 2, 2, 5, 1, 1, 1},  // kinds differ: the weapon's own count is not compared
        {2, 5, 1, 1, 9, 2, 0, 1},  // larger kind first: the lookup by counts misses, the id lookup finds it
        {1, 9, 1, 2, 5, 1, 1, 1}, {1, 9, 1, 2, 5, 2, 0, 0},
        {1, 7, 2, 1, 4, 3, 3, 3},  // same kind: either order, counts matched ingredient by ingredient
        {1, 4, 3, 1, 7, 2, 3, 3}, {1, 4, 2, 1, 7, 2, 0, 0},
        {1, 3, 1, 1, 3, 1, 2, 2}, {1, 6, 1, 1, 6, 1, 0, 0},
    };
    for (const Case& c : cases) {
        SynthesisEntity* row = data.GetSynthesisByTypeAndIdAndCount(c.t1, c.i1, c.c1, c.t2, c.i2, c.c2);
        // A null pointer becomes 0, which is free to mean no recipe because the ids in the fixture
        // start at 1.
        EXPECT_EQ(row ? row->RecipeId : 0, c.byCount)
            << c.t1 << "/" << c.i1 << "/" << c.c1 << " + " << c.t2 << "/" << c.i2 << "/" << c.c2;
        EXPECT_EQ(data.GetRecipeByTypeAndId(c.t1, c.i1, c.c1, c.t2, c.i2, c.c2).value_or(0), c.recipeId)
            << c.t1 << "/" << c.i1 << "/" << c.c1 << " + " << c.t2 << "/" << c.i2 << "/" << c.c2;
    }
}

// The rows cover each way a stock can get its video count: an own count above 0, an own count of 0
// that falls back to the level table, and bullet 77, which has no weapon row on purpose.
class DbDataRewards : public ::testing::Test {
protected:
    FixtureDb db{
        Schema() +
        "INSERT INTO m_ad_get_item (user_lv, weapon_id, count) VALUES (1, 32, 1), (10, 32, 2), (20, 32, 3);"
        "INSERT INTO m_weapon (weapon_id, type) VALUES (1, 4), (32, 2), (37, 7), (38, 7);"
        "INSERT INTO m_bullet (weapon_id, max_count, ad_count) VALUES (1, 999, 30), (32, 99, 0), (37, 20, 5),"
        " (38, 20, 0), (77, 5, 1);"
        "INSERT INTO m_lv (lv, lv_up_exp) VALUES (15, 100), (21, 100);"};
    DbData data{db.File()};
};

TEST_F(DbDataRewards, AdCountByWeaponAndLevel) {
    // The row with the highest user_lv that does not exceed the level counts: 9 still uses row 1,
    // 15 uses row 10 and 25 uses row 20. Level 0 lies below the first row and falls back to 1.
    const std::pair<int, int> cases[] = {{0, 1}, {1, 1}, {9, 1}, {10, 2}, {15, 2}, {25, 3}};
    for (auto [lv, count] : cases) EXPECT_EQ(data.GetAdGetItemByKeyOrMoreAndWeaponId(32, lv), count) << lv;
    EXPECT_EQ(data.GetAdGetItemByKeyOrMoreAndWeaponId(33, 5), 1);  // no rows
    // This lookup searches upwards instead: level 15 takes the next row at or above it, which is
    // 20, where the lookup by weapon took row 10. Above the last row there is no answer.
    EXPECT_EQ(data.GetAdGetItemByKeyOrMore(15)->UserLv, 20);
    EXPECT_EQ(data.GetAdGetItemByKeyOrMore(1)->Count, 1);
    EXPECT_FALSE(data.GetAdGetItemByKeyOrMore(21).has_value());
}

TEST_F(DbDataRewards, StockVideoCountsAndTheirMemo) {
    // Held by reference, because the remembered counts live in the entries of this shared table;
    // the calls below must reach the same entries again.
    auto& bullets = data.BulletList();
    EXPECT_EQ(bullets.At(1).GetAdCount(data, 15), 30);  // a weapon stock: its own count
    EXPECT_EQ(bullets.At(37).GetAdCount(data, 15), 5);  // an other potion with its own count
    EXPECT_EQ(bullets.At(38).GetAdCount(data, 15), 1);  // without one: the level table (no rows: 1)
    EXPECT_EQ(bullets.At(32).GetAdCount(data, 15), 2);  // a healing potion: the level table
    EXPECT_THROW(bullets.At(77).GetAdCount(data, 15), std::out_of_range);  // no weapon row

    auto level = data.GetLvDataByKey(15);
    ASSERT_TRUE(level.has_value());
    // The level row uses the upward search, so level 15 gets the row of level 20 with count 3, not
    // the 2 that the stock of weapon 32 gets at the same level.
    EXPECT_EQ(level->AdGetItem(data)->Count, 3);

    // With the table emptied, a repeated query would give a different answer, so an unchanged
    // result below can come only from memory.
    db.Run("DELETE FROM m_ad_get_item;");
    EXPECT_EQ(bullets.At(32).GetAdCount(data, 15), 2);  // same level: the memo, no query
    EXPECT_EQ(bullets.At(32).GetAdCount(data, 16), 1);  // another level asks again
    EXPECT_EQ(level->AdGetItem(data)->Count, 3);        // the level row keeps its answer
    // No row lies at or above level 21, so the answer is an empty optional and not a default row.
    EXPECT_FALSE(data.GetLvDataByKey(21)->AdGetItem(data).has_value());
}

TEST(DbDataLoginBonus, StatementIsBuiltFromIntegersOnly) {
    // The text is compared exactly, including the blanks around parentheses and commas. The ids
    // keep the order of the list they were given in.
    EXPECT_EQ(DbData::LoginBonusStatement(3, {1, 32, 12}),
              "SELECT * FROM m_login_bonus WHERE login_after_day = 3 AND weapon_id IN ( 1 , 32 , 12 )");
    EXPECT_EQ(DbData::LoginBonusStatement(3, {1}),
              "SELECT * FROM m_login_bonus WHERE login_after_day = 3 AND weapon_id IN ( 1 )");

    // Of these four rows two fit the request: weapon 16 is not in the list, and the second row of
    // weapon 1 belongs to day 4. Weapon 32 is asked for but has no row, which is not an error.
    FixtureDb db(Schema() +
                 "INSERT INTO m_login_bonus (weapon_id, login_after_day, login_bonus_probability, "
                 "login_bonus_base_count)"
                 " VALUES (1, 3, 60, 100), (12, 3, 30, 50), (16, 3, 10, 70), (1, 4, 50, 10);");
    DbData data(db.File());
    auto rows = data.GetLoginBonusEntityListByLoginAfterDayAndWeaponIdList(3, {1, 32, 12});
    ASSERT_EQ(rows.size(), 2u);
    // The statement has no ORDER BY, so the checks accept the two rows in either order.
    for (const auto& r : rows) {
        EXPECT_EQ(r.LoginAfterDay, 3);
        EXPECT_TRUE(r.WeaponId == 1 || r.WeaponId == 12);
    }
    // Weapon 1 is looked up by its id for the same reason. Its 100 comes from the
    // login_bonus_base_count column.
    EXPECT_EQ(rows[0].WeaponId == 1 ? rows[0].LoginBonusCount : rows[1].LoginBonusCount, 100);

    // The file does not exist, so any query on it would throw; an empty result proves that an
    // empty weapon list returns before the database is used.
    DbData missing(db.Dir() / "no-such.db");
    EXPECT_TRUE(
        missing.GetLoginBonusEntityListByLoginAfterDayAndWeaponIdList(3, {}).empty());  // no query at all
}

TEST(DbDataTexts, CreditsMergeDisplayTypeTwoGroups) {
    // Group 1 stores its second name first, so the joined text comes out right only if the names
    // are sorted by sequance_no. Both groups hold the same names and times and differ in
    // display_type.
    FixtureDb db(
        Schema() +
        "INSERT INTO m_credit_type (type, type_name, display_type) VALUES (1, 'G1', 2), (2, 'G2', 1);"
        "INSERT INTO m_credit_name (type, sequance_no, credit_name, display_time) VALUES "
        "(1, 2, 'B', 4), (1, 1, 'A', 3), (1, 3, 'C', 5), (2, 1, 'A', 3), (2, 2, 'B', 4), (2, 3, 'C', 5),"
        " (3, 1, 'orphan', 1);");
    DbData data(db.File());
    auto credits = data.GetCredit();
    ASSERT_EQ(credits.size(), 2u);  // a name without its group row is left out by the join
    const auto& merged = credits.At(1);
    // Display type 2 folds the group into one entry: the names are joined with blanks and the
    // times are added, 3 + 4 + 5 = 12.
    ASSERT_EQ(merged.size(), 1u);
    EXPECT_EQ(*merged[0].CreditName, "A        B        C");
    EXPECT_EQ(merged[0].DisplayTime, 12);
    EXPECT_EQ(*merged[0].TypeName, "G1");
    const auto& separate = credits.At(2);
    // Display type 1 leaves the names as separate entries, each with its own time.
    ASSERT_EQ(separate.size(), 3u);
    EXPECT_EQ(*separate[1].CreditName, "B");
    EXPECT_EQ(separate[2].DisplayTime, 5);
    EXPECT_EQ(separate[0].DisplayType, 1);
}

// Each serif_index gives at most one line: that of its highest circling_rank that does not exceed
// the rank asked for.
TEST(DbDataTexts, LastBossLinesByCirclingRank) {
    FixtureDb db(Schema() +
                 "INSERT INTO m_boss_7_serif (serif_index, circling_rank, serif) VALUES (1, 1, 'x'), (1, 3, "
                 "'y'), (2, 2, 'z');");
    DbData data(db.File());
    // At rank 2, index 1 still uses its rank 1 line "x", because "y" starts at rank 3, and index 2
    // adds "z". From rank 3 on, "y" takes the place of "x". Rank 0 is below all rows and gives no
    // lines.
    const std::pair<int, std::vector<std::string>> cases[] = {
        {0, {}}, {1, {"x"}}, {2, {"x", "z"}}, {3, {"y", "z"}}, {5, {"y", "z"}}};
    for (const auto& [rank, lines] : cases) EXPECT_EQ(data.GetBoss7SerifByCirclingRank(rank), lines) << rank;
    std::vector<SpriteColor> speakers = {SpriteColor(nullptr, eng::Color{1, 0, 0, 1}), SpriteColor()};
    // This overload selects the same lines as the one above and pairs each of them with the
    // speakers passed in.
    auto rows = data.GetBoss7SerifByCirclingRank(2, speakers);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[1].TextData, "z");
    for (const auto& row : rows) {
        ASSERT_EQ(row.SpriteColorArray.size(), 2u);  // every row shares the speakers
        EXPECT_EQ(row.SpriteColorArray[0].Color, (eng::Color{1, 0, 0, 1}));
    }
}

TEST(DbDataTexts, StoriesSpeechesAndPaths) {
    // Stories and pages are stored out of order on purpose, so that a result in insertion order
    // would fail the checks.
    FixtureDb db(Schema() +
                 "INSERT INTO m_story (story_id, area_id, stage_id, story_type, name) VALUES "
                 "(2, 1, 1, 1, 'second'), (1, 1, 1, 1, 'first'), (3, 1, 0, 2, 'after');"
                 "INSERT INTO m_story_detail (story_id, sequence_no, story_text, display_type) VALUES "
                 "(1, 2, 'b', 1), (1, 1, 'a', 1), (3, 1, 'c', 1);"
                 "INSERT INTO m_serif (serif_id, font_size, serif_list, loop_flag) VALUES (4, 30, 'a.b,c', "
                 "1), (5, 30, NULL, 0);"
                 "INSERT INTO m_resources_path (type, id, path) VALUES (5, 1, 'Sounds/BGM/Game'), (5, 0, "
                 "'Sounds/BGM/Common'),"
                 " (1, 3, 'Templates/S5/Enemies/Enemy');");
    DbData data(db.File());
    EXPECT_EQ(data.GetStoryByAreaIdAndStageIdAndStoryType(1, 1, 1)->StoryId, 1);  // the smaller story_id
    // Stage 0 is an ordinary key here, not a sign for a missing stage.
    EXPECT_EQ(*data.GetStoryByAreaIdAndStageIdAndStoryType(1, 0, 2)->Name, "after");
    // An unknown story gives a null pointer, so callers have to test the result before reading it.
    EXPECT_EQ(data.GetStoryByAreaIdAndStageIdAndStoryType(2, 1, 1), nullptr);
    // The pages come back by sequence_no: "a" has number 1 although it was inserted after "b".
    auto pages = data.GetStoryDetailListByStoryId(1);
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(*pages[0].StoryText, "a");
    // Story 2 exists but has no pages, and that is an empty list rather than a failure.
    EXPECT_TRUE(data.GetStoryDetailListByStoryId(2).empty());

    auto serif = data.GetSerifByKey(4);
    ASSERT_TRUE(serif.has_value());
    // A comma separates the groups and a dot the parts inside a group, so 'a.b,c' has the parts
    // "a" and "b" as group 0.
    EXPECT_EQ(serif->SerifList.at(0), (std::vector<std::string>{"a", "b"}));
    EXPECT_TRUE(serif->LoopFlag);
    // A NULL list is readable and gives no groups; the row itself is still found.
    EXPECT_TRUE(data.GetSerifByKey(5)->SerifList.empty());
    EXPECT_FALSE(data.GetSerifByKey(6).has_value());

    EXPECT_EQ(data.GetResourcesPathByKey(1, 3), "Templates/S5/Enemies/Enemy");
    // A missing path is an empty string and does not throw, so callers must check for it
    // themselves.
    EXPECT_EQ(data.GetResourcesPathByKey(1, 4), "");
    // The paths are ordered by id, so id 0 comes first although it was inserted second.
    EXPECT_EQ(data.GetResourcesPathByType(5),
              (std::vector<std::string>{"Sounds/BGM/Common", "Sounds/BGM/Game"}));
    EXPECT_TRUE(data.GetResourcesPathByType(7).empty());
}

// The tables exist but hold no rows, which must be told apart from a missing file: nothing here
// may throw.
TEST(DbDataPlacements, EmptyTablesGiveEmptyResults) {
    FixtureDb db(Schema());
    DbData data(db.File());
    EXPECT_TRUE(data.GetPartsListByAreaIdAndStageIdAndSceneIdAndPatternId(1, 1, 1, 1).empty());
    EXPECT_TRUE(data.GetPopEnemyListByAreaIdAndStageIdAndSceneIdAndPatternIdAndFirstPop(1, 1, 1, 1).empty());
    EXPECT_TRUE(data.GetPopEnemyListByAreaIdAndStageIdAndSceneIdAndDelayPop(1, 1, 1).empty());
    EXPECT_TRUE(data.GetPopItemListByAreaIdAndStageIdAndSceneIdAndPatternId(1, 1, 1, 1).empty());
    EXPECT_TRUE(data.GetGimmickListByAreaIdAndStageIdAndSceneIdAndPatternId(1, 1, 1, 1).empty());
    EXPECT_TRUE(data.GetDetouringPosByAreaIdAndStageId(1, 1, 1, 1).empty());
    EXPECT_TRUE(data.GetScrollEnemy().empty());
    EXPECT_TRUE(data.GetCredit().empty());
    EXPECT_FALSE(data.GetEnemyByKey(1).has_value());
    // This lookup returns a plain entity, so a missing row shows itself by EnemyId 0 and an absent
    // image path, not by an empty optional.
    PopEnemyEntity none = data.GetPopEnemyByKey(1, 1, 0, 999);
    EXPECT_EQ(none.EnemyId, 0);
    EXPECT_FALSE(none.ImagePath.has_value());
    EXPECT_EQ(data.GetSynthesisCount(), 0);
    // Without any row the count falls back to 1, not 0.
    EXPECT_EQ(data.GetAdGetItemByKeyOrMoreAndWeaponId(32, 10), 1);
    EXPECT_EQ(data.GetSynthesisByTypeAndIdAndCount(1, 1, 1, 1, 1, 1), nullptr);
}

TEST(DbDataPlacements, RowsInTheirOrderWithTheirLists) {
    // The rows differ from each other in pattern, position, floor and probability, so each filter
    // and each sort order below changes the result when it is wrong.
    FixtureDb db(
        Schema() +
        "INSERT INTO m_pop_enemy (area_id, stage_id, scene_id, pattern_id, sequence_no, enemy_id, "
        "pop_position_y,"
        " image_path, pop_probability, floor_id) VALUES "
        "(1, 1, 1, 1, 1, 1, 0.8, '1', 100, 1), (1, 1, 1, 1, 2, 1, 0.2, '1,,3', 100, 1),"
        " (1, 1, 1, 2, 3, 2, 0.5, '2', 40, 1), (1, 1, 1, 1, 4, 2, 0.5, '2', 100, 2);"
        "INSERT INTO m_pop_item (area_id, stage_id, scene_id, pattern_id, sequence_no, pop_item_id, "
        "probability)"
        " VALUES (1, 1, 2, 1, 1, '5,12', '30,20'), (1, 1, 2, 1, 2, '', NULL), (1, 1, 2, 1, 3, '1-2', '5');"
        "INSERT INTO m_detouring_pos (area_id, stage_id, scene_id, pattern_id, sequence_no, "
        "adjoin_target_list) VALUES"
        " (1, 1, 1, 1, 2, '1,3'), (1, 1, 1, 1, 1, '2'), (1, 1, 1, 1, 3, NULL);"
        "INSERT INTO m_gimmick (area_id, stage_id, scene_id, pattern_id, sequence_no, gimmick_id, "
        "scene_anchor_min_y,"
        " target_pattern_and_id_list) VALUES (1, 1, 1, 1, 1, 2, 0.9, '4/1,16/2'), (1, 1, 1, 1, 2, 38, 0.1, "
        "NULL);");
    DbData data(db.File());
    // Row 3 belongs to pattern 2 and is left out. The others are sorted by height, 0.2, 0.5 and
    // 0.8, which gives the sequence numbers 2, 4 and 1.
    auto first = data.GetPopEnemyListByAreaIdAndStageIdAndSceneIdAndPatternIdAndFirstPop(1, 1, 1, 1);
    ASSERT_EQ(first.size(), 3u);
    EXPECT_EQ(first[0].SequenceNo, 2);  // by pop_position_y, then sequence_no
    // The empty part of '1,,3' is kept, so the positions of the later entries do not shift.
    EXPECT_EQ(*first[0].ImagePath, (std::vector<std::string>{"1", "", "3"}));
    EXPECT_EQ(first[1].SequenceNo, 4);
    // Row 4 stands on floor 2 and is still included: the query does not filter by floor.
    EXPECT_EQ(first[1].FloorId, 2);
    // This query takes no pattern. It finds the row with probability 40, although that row belongs
    // to pattern 2, and leaves out the three rows with 100.
    auto delayed = data.GetPopEnemyListByAreaIdAndStageIdAndSceneIdAndDelayPop(1, 1, 1);
    ASSERT_EQ(delayed.size(), 1u);  // every pattern
    EXPECT_FLOAT_EQ(delayed[0].PopProbability, 40);
    EXPECT_EQ(data.GetPopEnemyByKey(1, 1, 1, 3).EnemyId, 2);

    // A row that cannot be read ("1-2") is logged and left out; the stage keeps the others.
    EXPECT_EQ(data.GetPopItemListByAreaIdAndStageIdAndSceneIdAndPatternId(1, 1, 2, 1).size(), 2u);
    db.Run("DELETE FROM m_pop_item WHERE sequence_no = 3;");
    auto items = data.GetPopItemListByAreaIdAndStageIdAndSceneIdAndPatternId(1, 1, 2, 1);
    ASSERT_EQ(items.size(), 2u);
    // The two lists run in parallel: item 5 has probability 30 and item 12 has 20.
    EXPECT_EQ(items[0].PopItemId, (std::vector<int>{5, 12}));
    EXPECT_EQ(items[0].Probability, (std::vector<int>{30, 20}));
    // An empty text is a valid empty list, unlike "1-2", which is not a list of integers.
    EXPECT_TRUE(items[1].PopItemId.empty());

    auto waypoints = data.GetDetouringPosByAreaIdAndStageId(1, 1, 1, 1);
    ASSERT_EQ(waypoints.size(), 3u);
    // The waypoints are sorted by sequence_no, and that number is also their key.
    EXPECT_EQ(waypoints.front().first, 1);
    // At takes the sequence number and not the position, so At(2) is the row that was inserted
    // first.
    EXPECT_EQ(waypoints.At(2).AdjoinTargetList, (std::vector<int>{1, 3}));
    EXPECT_TRUE(waypoints.At(3).AdjoinTargetList.empty());

    auto gimmicks = data.GetGimmickListByAreaIdAndStageIdAndSceneIdAndPatternId(1, 1, 1, 1);
    ASSERT_EQ(gimmicks.size(), 2u);
    EXPECT_EQ(gimmicks[0].GimmickId, 38);                         // by scene_anchor_min_y
    EXPECT_TRUE(gimmicks[0].TargetPatternAndIdList.has_value());  // never absent when read from the file
    EXPECT_TRUE(gimmicks[0].TargetPatternAndIdList->empty());
    // The column holds pairs of a target kind and an id. For this kind the pair 16/2 gives its id
    // 2, and the pair 4/1 is passed over.
    EXPECT_EQ(gimmicks[1].ConvertTargetIdList(ConstValue::GimmickTarget::SequanceNo), (std::vector<int>{2}));
}

// A section with two layout patterns: each placement query gives the rows of the pattern asked for only.
TEST(DbDataPlacements, EachLayoutPatternGetsItsOwnRows) {
    // All four placement tables receive the same keys, so the same expected list can be used for
    // every query.
    std::string rows;
    for (int pattern : {1, 2})
        for (int seq : {pattern * 10, pattern * 10 + 1}) {
            // Pattern 1 gets the sequence numbers 10 and 11 and pattern 2 gets 20 and 21, so a
            // number alone tells which pattern a returned row came from.
            std::string k = "1, 1, 3, " + std::to_string(pattern) + ", " + std::to_string(seq);
            rows +=
                "INSERT INTO m_parts (area_id, stage_id, scene_id, pattern_id, sequence_no, floor_id, "
                "prefub_index,"
                " canvas_pattern) VALUES (" +
                k +
                ", 1, 1, 1);"
                "INSERT INTO m_pop_enemy (area_id, stage_id, scene_id, pattern_id, sequence_no, enemy_id, "
                "pop_position_y,"
                " image_path, pop_probability, floor_id) VALUES (" +
                k +
                ", 1, 0.5, '1', 100, 1);"
                "INSERT INTO m_pop_item (area_id, stage_id, scene_id, pattern_id, sequence_no, pop_item_id, "
                "probability)"
                " VALUES (" +
                k +
                ", '5', '30');"
                "INSERT INTO m_gimmick (area_id, stage_id, scene_id, pattern_id, sequence_no, gimmick_id, "
                "scene_anchor_min_y,"
                " target_pattern_and_id_list) VALUES (" +
                k + ", 38, 0.5, NULL);";
        }
    FixtureDb db(Schema() + rows);
    DbData data(db.File());
    // Generic because each query returns its own row type. The numbers are sorted since this test
    // is about which rows arrive, not about their order.
    auto seqs = [](const auto& list) {
        std::vector<int> out;
        for (const auto& row : list) out.push_back(row.SequenceNo);
        std::sort(out.begin(), out.end());
        return out;
    };
    for (int pattern : {1, 2}) {
        // Adds the pattern number to the failure messages, which would otherwise look the same for
        // both rounds.
        SCOPED_TRACE(pattern);
        const std::vector<int> want{pattern * 10, pattern * 10 + 1};
        EXPECT_EQ(seqs(data.GetPartsListByAreaIdAndStageIdAndSceneIdAndPatternId(1, 1, 3, pattern)), want);
        EXPECT_EQ(
            seqs(data.GetPopEnemyListByAreaIdAndStageIdAndSceneIdAndPatternIdAndFirstPop(1, 1, 3, pattern)),
            want);
        EXPECT_EQ(seqs(data.GetPopItemListByAreaIdAndStageIdAndSceneIdAndPatternId(1, 1, 3, pattern)), want);
        EXPECT_EQ(seqs(data.GetGimmickListByAreaIdAndStageIdAndSceneIdAndPatternId(1, 1, 3, pattern)), want);
    }
}

TEST(DbDataCaches, CachedTablesAreSharedAndReadOnce) {
    // Weapons 2 and 3 share a display_order so that the tie has to be broken by id, and areas and
    // stages are inserted out of order to test their sorting.
    FixtureDb db(Schema() +
                 "INSERT INTO m_weapon (weapon_id, name, display_order) VALUES (1, 'a', 30), (2, 'b', 10), "
                 "(3, 'c', 10);"
                 "INSERT INTO m_area (area_id, name) VALUES (2, 'two'), (1, 'one');"
                 "INSERT INTO m_stage (area_id, stage_id, stage_name) VALUES (1, 1, 's11'), (1, 0, 's10'), "
                 "(2, 1, 's21');");
    DbData data(db.File());
    auto& weapons = data.WeaponList();
    std::vector<int> order;
    for (const auto& [id, w] : weapons) order.push_back(id);
    EXPECT_EQ(order, (std::vector<int>{2, 3, 1}));  // display_order, then weapon_id
    // The table is handed out as a changeable reference, so an edit made by one user is seen by
    // all later ones.
    weapons.At(1).Name = "changed";
    // The rows are deleted from the file, so a second read would give an empty table.
    db.Run("DELETE FROM m_weapon;");
    EXPECT_EQ(&data.WeaponList(), &weapons);  // the same map, no new query
    EXPECT_EQ(*data.WeaponList().At(1).Name, "changed");

    std::vector<int> areas;
    for (const auto& [id, a] : data.AreaList()) areas.push_back(id);
    EXPECT_EQ(areas, (std::vector<int>{1, 2}));
    // Stages are held in two levels, first by area_id and then by stage_id; stage 0 is sorted to
    // the front of area 1.
    EXPECT_EQ(*data.StageList().At(1).At(0).StageName, "s10");
    EXPECT_EQ(data.StageList().At(1).front().first, 0);
    // Find answers an unknown key with a null pointer.
    EXPECT_EQ(data.StageList().Find(3), nullptr);
    EXPECT_TRUE(data.Problems().empty());
}

TEST(DbDataCaches, BadRowOfACachedTableIsReportedOnceAndLeftOut) {
    // Row (1, 2) has a list that is not numeric, key (1, 3) appears twice, and the row of area 2
    // has a NULL image_id. Row (1, 1) is the one without any trouble.
    FixtureDb db(Schema(/*loose=*/true) +
                 "INSERT INTO m_zadova VALUES (1, 1, 1, 0, 0, 0, 0, 0, 0, 'hint', '2'), (1, 2, 1, 0, 0, 0, "
                 "0, 0, 0, 'hint', 'x'),"
                 " (1, 3, 1, 0, 0, 0, 0, 0, 0, NULL, '3,4'), (1, 3, 2, 0, 0, 0, 0, 0, 0, 'again', '5'),"
                 " (2, 1, NULL, 0, 0, 0, 0, 0, 0, 'hint', '6');");
    DbData data(db.File());
    auto& followers = data.ZadovaDict();
    ASSERT_EQ(followers.size(), 1u);  // area 2's only row is bad
    // Numbers 1 and 3 remain: the bad row 2 is dropped without taking its area along.
    EXPECT_EQ(followers.At(1).size(), 2u);
    EXPECT_NE(followers.At(1).Find(3), nullptr);  // one of the two rows of a duplicate key stays
    // There is one entry for each dropped row, in the order in which the table is read: by area
    // and then by sequence number.
    ASSERT_EQ(data.Problems().size(), 3u);
    EXPECT_EQ(data.Problems()[0].Table, "m_zadova");
    // The key names both key columns, since neither of them identifies a row by itself.
    EXPECT_EQ(data.Problems()[0].Key, "area_id=1, sequence_no=2");
    EXPECT_EQ(data.Problems()[0].Column, "open_recipe");
    EXPECT_EQ(data.Problems()[1].Key, "area_id=1, sequence_no=3");  // the duplicate
    EXPECT_NE(data.Problems()[1].Message.find("duplicate"), std::string::npos);
    EXPECT_EQ(data.Problems()[2].Key, "area_id=2, sequence_no=1");
    EXPECT_EQ(data.Problems()[2].Column, "image_id");
    // The second call is served from the cache, so the rows are not read again and nothing is
    // added to the problems.
    data.ZadovaDict();
    EXPECT_EQ(data.Problems().size(), 3u);  // reported once
}

TEST(DbDataCaches, MissingFileLeavesTheCachesEmptyAndFailsTheQueries) {
    auto dir = test_fixture::TempFolder("missing");
    // The folder exists but the file does not. Building the DbData does not fail; the trouble
    // shows when a table is first used.
    DbData data(dir / "MasterData_Japanese.db");
    EXPECT_TRUE(data.WeaponList().empty());
    EXPECT_TRUE(data.StageList().empty());
    // Each cached table reports its own failed load, so two tables give two entries.
    ASSERT_EQ(data.Problems().size(), 2u);
    EXPECT_NE(data.Problems()[0].Message.find("MasterData_Japanese.db"), std::string::npos)
        << data.Problems()[0].Message;
    // A failed load is remembered like a successful one: the table stays empty and is not tried
    // again.
    data.WeaponList();
    EXPECT_EQ(data.Problems().size(), 2u);
    try {
        data.GetEnemyByKey(1);
        ADD_FAILURE() << "a query on a missing file must fail";
    } catch (const SqliteException& e) {
        EXPECT_NE(std::string(e.what()).find((dir / "MasterData_Japanese.db").string()), std::string::npos)
            << e.what();
    }
    std::filesystem::remove_all(dir);
}

TEST(DbDataFile, WritableCopyIsRefreshedWhenMissingOrOfOtherContent) {
    auto dir = test_fixture::TempFolder("copy");
    auto packaged = dir / "assets" / "MasterData_Japanese.db";
    auto writable = dir / "data" / "MasterData_Japanese.db";
    // The folder of the writable copy is not created here, so the first call has to create it
    // itself.
    std::filesystem::create_directories(packaged.parent_path());
    // Plain text is enough as content, since the copy works on bytes and does not open the file as
    // a database.
    test_fixture::WriteText(packaged, "v1");
    // Taken before the first copy, so that a time 24 hours earlier is certain to be older than
    // that copy.
    auto now = std::filesystem::file_time_type::clock::now();

    EXPECT_EQ(DbData::PrepareWritableCopy(packaged, writable), writable);  // missing: copied
    EXPECT_EQ(test_fixture::ReadText(writable), "v1");

    // The write time serves as the witness: if the file were copied again, its content would look
    // the same but its time would change.
    auto copiedAt = std::filesystem::last_write_time(writable);
    DbData::PrepareWritableCopy(packaged, writable);  // the package is the one copied: the copy is kept
    EXPECT_EQ(std::filesystem::last_write_time(writable), copiedAt);
    test_fixture::WriteText(writable, "damaged");  // its identity still matches, its bytes do not
    DbData::PrepareWritableCopy(packaged, writable);
    EXPECT_EQ(test_fixture::ReadText(writable), "v1");

    // An update whose time is older than the moment of the last copy is still copied.
    test_fixture::WriteText(packaged, "v2");
    // Comparing times would call this package older than the copy and skip it; the changed content
    // has to decide.
    std::filesystem::last_write_time(packaged, now - std::chrono::hours(24));
    DbData::PrepareWritableCopy(packaged, writable);
    EXPECT_EQ(test_fixture::ReadText(writable), "v2");

    std::filesystem::remove(packaged);  // no package: the copy is used as it is
    EXPECT_EQ(DbData::PrepareWritableCopy(packaged, writable), writable);
    EXPECT_EQ(test_fixture::ReadText(writable), "v2");
    std::filesystem::remove_all(dir);
}

// A copy killed midway leaves its temporary files behind: the next start removes them (those of a copy of
// the game running now stay). A data folder that cannot be written reads the shipped file.
TEST(DbDataFile, AStoppedCopyLeavesNothingBehindAndAReadOnlyFolderReadsTheShippedFile) {
    auto dir = test_fixture::TempFolder("copy-kill");
    auto packaged = dir / "assets" / "MasterData_Japanese.db";
    auto data = dir / "data";
    auto writable = data / "MasterData_Japanese.db";
    std::filesystem::create_directories(packaged.parent_path());
    std::filesystem::create_directories(data);
    test_fixture::WriteText(packaged, "v1");
    // The number in the name is the id of the process that made the file. 999999999 is above the
    // highest process id Linux gives out, so its owner cannot be running. Both the database and
    // its id file can leave such a remainder.
    const std::string stale[] = {"MasterData_Japanese.db.tmp-999999999-0",
                                 "MasterData_Japanese.db.id.tmp-999999999-1"};
    // The parent process is alive while the test runs, so its id makes this file look like part of
    // a copy still in progress, which must not be deleted.
    const std::string running = "MasterData_Japanese.db.tmp-" + std::to_string(getppid()) + "-0";
    for (const auto& name : stale) test_fixture::WriteText(data / name, "half a cop");
    test_fixture::WriteText(data / running, "busy");
    EXPECT_EQ(DbData::PrepareWritableCopy(packaged, writable), writable);
    for (const auto& name : stale) EXPECT_FALSE(std::filesystem::exists(data / name)) << name;
    EXPECT_TRUE(std::filesystem::exists(data / running));
    EXPECT_EQ(test_fixture::ReadText(writable), "v1");

    // The folder starts empty again, so there is no earlier copy that could be returned in place
    // of the shipped file.
    std::filesystem::remove_all(data);
    std::filesystem::create_directories(data);
    // The outer folder is opened to everyone so that another user can still reach the package and
    // the data folder inside it.
    std::filesystem::permissions(dir, std::filesystem::perms::all);
    // Reading and entering stay allowed but writing does not, for the owner as well as for others.
    std::filesystem::permissions(
        data, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec |
                  std::filesystem::perms::others_read | std::filesystem::perms::others_exec);
    {
        // Root is not held back by permission bits, so the folder would still be writable in a
        // test run as root. The block keeps this object to the calls that need it.
        AsPlainUser plain;
        int errors = eng::Log::ErrorCount();
        EXPECT_EQ(DbData::PrepareWritableCopy(packaged, writable), packaged);
        // Falling back to the shipped file is not silent: it leaves at least one error in the log.
        // The count is compared with an earlier value because it runs on through the whole
        // process.
        EXPECT_GT(eng::Log::ErrorCount(), errors);
    }
    std::filesystem::permissions(data, std::filesystem::perms::owner_all);
    std::filesystem::remove_all(dir);
}

TEST(DbDataFile, TheGamesFileIsReadFromTheDataFolder) {
    // This file plays the part of the database shipped with the game; its folder is set as the
    // assets folder below.
    FixtureDb package(Schema() + "INSERT INTO m_player (player_id, default_flag) VALUES (1, 1), (2, 0);",
                      "package");
    auto data = test_fixture::TempFolder("data");
    // The two folders are settings of the whole process, so they are saved here and put back at
    // the end; otherwise later tests would read from a deleted folder.
    auto assetsBefore = eng::Device::AssetsFolder();
    auto dataBefore = eng::Device::DataFolder();
    eng::Device::SetAssetsFolder(package.Dir());
    eng::Device::SetDataFolder(data);
    {
        // Without a path, DbData takes the file from the assets folder, copies it to the data
        // folder and reads that copy. The block destroys the object before the folder is removed.
        DbData db;
        EXPECT_EQ(db.File(), data / DbData::dbFileName);
        EXPECT_TRUE(std::filesystem::is_regular_file(data / DbData::dbFileName));
        EXPECT_EQ(db.PlayerList().size(), 2u);
        // The flag is stored as the integer 1 and arrives as a bool.
        EXPECT_TRUE(db.PlayerList().At(1).DefaultFlag);
    }
    eng::Device::SetAssetsFolder(assetsBefore);
    eng::Device::SetDataFolder(dataBefore);
    std::filesystem::remove_all(data);
}

}  // namespace
