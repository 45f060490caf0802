/*
 * Runs the master data check over the shipped database and over copies that are broken on purpose,
 * and reads its verdict from two places: the counts in DataCheckResult and the report text in the
 * stream. FixtureDb builds a database from SQL in a folder of its own, so a test can damage rows
 * or add resource files there. CheckMasterData returns problems and missing resources as separate
 * counts, while RunDataCheck returns a single number that leaves missing resources out. The last
 * test compares the missing resources with a list kept in the source tree.
 */
#include "core/DataCheck.h"

#include <set>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "FixtureDb.h"
#include "gimmicks/GimmickFactory.h"

namespace {

using test_fixture::FixtureDb;

// With checkResources off the resource tree is not searched, so the zero for missingResources says
// nothing about which files exist; the comparison with the known list does that. The report text
// is attached to the problem count so that a failure shows the offending rows.
TEST(DataCheck, ShippedMasterDataPasses) {
    std::ostringstream out;
    DataCheckResult r =
        CheckMasterData(test_fixture::ShippedDb(), std::filesystem::path(ZOMBIE_TEST_ASSETS) / "resources",
                        out, /*checkResources=*/false, gimmick_factory::MissingTarget);
    EXPECT_EQ(r.problems, 0) << out.str();
    EXPECT_EQ(r.missingResources, 0);
    EXPECT_NE(out.str().find("master data check: 0 problems"), std::string::npos) << out.str();
}

// Each statement breaks one rule, and the loose tables have to accept it first: a NULL exp, the
// text 'x' as script_type, a second row for stage 1-2. A new check in CheckMasterData needs a
// statement here and its line in the expected list.
TEST(DataCheck, BrokenMasterDataIsReportedRowByRow) {
    // The shipped content in loose tables, then broken on purpose.
    FixtureDb db(
        test_fixture::Schema(/*loose=*/true) + test_fixture::ContentSql() +
        "UPDATE m_weapon SET exp = NULL WHERE weapon_id = 3;"
        "UPDATE m_weapon SET script_type = 'x', max_count = 2.5 WHERE weapon_id = 5;"
        "DELETE FROM m_lv WHERE lv = 99;"
        "INSERT INTO m_pop_enemy VALUES (1, 1, 1, 1, 1, 7, 999, 0.5, 0.5, 1, 0, 0, 0, '1,', 1, 100, 0, 0);"
        "INSERT INTO m_gimmick VALUES (1, 1, 2, 1, 1, 1, 2, 2, 0, 0, 0, 0, '18/255,128,0', 2, 0),"
        " (1, 1, 2, 1, 1, 2, 22, 2, 0, 0, 0, 0, '18/255,18/128', 2, 0);"
        "UPDATE m_zadova SET open_recipe = '1,x' WHERE area_id = 2 AND sequence_no = 4;"
        "INSERT INTO m_stage (area_id, stage_id, stage_name) SELECT area_id, stage_id, 'again' FROM m_stage"
        " WHERE area_id = 1 AND stage_id = 2;"
        "DELETE FROM m_scene WHERE area_id = 3 AND stage_id = 2 AND scene_id = 3;"
        "DELETE FROM m_story WHERE story_id = 14;"
        "DELETE FROM m_enemy WHERE enemy_id = 35;"
        "UPDATE m_bullet SET weapon_id = 60 WHERE weapon_id = 40;"
        "UPDATE m_synthesis SET type_2 = 2, count_2 = 5 WHERE recipe_id = 7;"
        "UPDATE m_synthesis SET id_1 = 2, id_2 = 4 WHERE recipe_id = 9;"
        "UPDATE m_synthesis SET count_2 = 25 WHERE recipe_id = 28;"
        "UPDATE m_synthesis SET true_create_type = 2 WHERE recipe_id = 10;"
        "INSERT INTO m_gimmick VALUES (1, 1, 2, 1, 1, 3, 2, 2, 0, 0, 0, 0, '4/9999', 2, 0),"
        " (1, 1, 2, 1, 1, 4, 39, 2, 0, 0, 0, 0, '20/1,3/77', 2, 0);"
        "UPDATE m_stage SET evaluation_damage = NULL WHERE area_id = 2 AND stage_id = 3;"
        "DELETE FROM m_pop_enemy WHERE area_id = 1 AND stage_id = 0;");
    std::ostringstream out;
    DataCheckResult r =
        CheckMasterData(db.File(), db.Dir(), out, /*checkResources=*/false, gimmick_factory::MissingTarget);
    // Copied before RunDataCheck writes a second report to the same stream, so the searches below
    // see the first report alone.
    const std::string text = out.str();
    // A fault may be reported on another row than the one changed. Deleting level 99 shows up at
    // lv=98, whose lv_up_exp then has no next level, and moving bullet 40 to weapon 60 gives two
    // lines, one for each id. In a target list the number before the slash picks the kind of
    // target: '4/9999' is reported as a Serif without row 9999, and the second item of '20/1,3/77'
    // as a CreateEnemy without sequence_no 77.
    const char* expected[] = {
        "m_weapon [weapon_id=3] exp",
        "m_weapon [weapon_id=5] script_type",
        "m_weapon [weapon_id=5] max_count",
        "m_lv [lv=98] lv_up_exp",
        "m_pop_enemy [area_id=1, stage_id=1, scene_id=1, pattern_id=1, sequence_no=7] enemy_id",
        "m_pop_enemy [area_id=1, stage_id=1, scene_id=1, pattern_id=1, sequence_no=7] image_path",
        "m_gimmick [area_id=1, stage_id=1, scene_id=2, pattern_id=1, sequence_no=1] "
        "target_pattern_and_id_list",
        "m_gimmick [area_id=1, stage_id=1, scene_id=2, pattern_id=1, sequence_no=2] gimmick_id",
        "m_zadova [area_id=2, sequence_no=4] open_recipe",
        "m_stage [area_id=1, stage_id=2]: the key is not unique",
        "m_scene [area_id=3, stage_id=2] scene_id",
        "m_story: no story after the last area's boss",
        "m_enemy [enemy_id=35]",
        "m_bullet [weapon_id=40]",
        "m_bullet [weapon_id=60] weapon_id",
        "m_synthesis [recipe_id=7] count_1",
        "m_synthesis [recipe_id=7] id_2: a stock is never a material",
        "m_synthesis [recipe_id=9] id_1: the same ingredients as recipe 5",
        "m_synthesis [recipe_id=28] id_1: needs 25 of weapon 36, but 1..20 can be owned",
        "m_synthesis [recipe_id=10] true_create_type: stock results are not made",
        "m_gimmick [area_id=1, stage_id=1, scene_id=2, pattern_id=1, sequence_no=3] "
        "target_pattern_and_id_list: Serif: no m_serif row 9999",
        "sequence_no=4] target_pattern_and_id_list: CreateEnemy: no section-0 m_pop_enemy row of the stage "
        "with sequence_no 77",
        "m_stage [area_id=2, stage_id=3] evaluation_damage",
        "m_pop_enemy [area_id=1, stage_id=0] boss_flag: the boss stage has no boss row",
    };
    // The lines are searched for anywhere in the text, so the order of the checks is free to
    // change.
    for (const char* line : expected)
        EXPECT_NE(text.find(line), std::string::npos) << "missing: " << line << "\n" << text;
    // A lower bound, because one broken row can cause further reports that are not listed here.
    EXPECT_GE(r.problems, static_cast<int>(std::size(expected)));
    EXPECT_NE(text.find("master data check: " + std::to_string(r.problems) + " problems"), std::string::npos);
    EXPECT_EQ(RunDataCheck(db.File(), db.Dir(), out, gimmick_factory::MissingTarget, false), r.problems);
}

// Statue and summons are paired by sequence_no: the gimmick 48 row numbered 3 is statue 3, and
// statue 5 needs the enemy row 5 of scene 0. One half of a pair is removed in each case, so both
// kinds of gap are seen, and emptying m_boss_7_serif takes away the speech.
TEST(DataCheck, ALastBossWithoutItsStatuesSummonsOrSpeechIsReported) {
    FixtureDb db(
        test_fixture::Schema(/*loose=*/true) + test_fixture::ContentSql() +
        "DELETE FROM m_gimmick WHERE area_id = 7 AND stage_id = 0 AND gimmick_id = 48 AND sequence_no = 3;"
        "DELETE FROM m_pop_enemy WHERE area_id = 7 AND stage_id = 0 AND scene_id = 0 AND sequence_no = 5;"
        "DELETE FROM m_boss_7_serif;");
    std::ostringstream out;
    CheckMasterData(db.File(), db.Dir(), out, /*checkResources=*/false, gimmick_factory::MissingTarget);
    const std::string text = out.str();
    // Statue faults are reported under the boss's own row, not under the gimmick or enemy row that
    // is gone.
    const std::string boss = "m_pop_enemy [area_id=7, stage_id=0, scene_id=1, pattern_id=1, sequence_no=1]: ";
    for (const std::string& line :
         {boss + "the last boss's stage has no statue 3",
          boss + "statue 5 summons nothing: no section-0 m_pop_enemy row with sequence_no 5",
          std::string("m_boss_7_serif: the last boss's farewell speech has no lines")})
        EXPECT_NE(text.find(line), std::string::npos) << "missing: " << line << "\n" << text;
    // Statue 1 was left in place, so a report about it would mean that the check flags more than
    // the deleted one.
    EXPECT_EQ(text.find("has no statue 1"), std::string::npos) << text;
}

TEST(DataCheck, MissingResourcesAreCountedApart) {
    FixtureDb db(test_fixture::Schema() + test_fixture::ContentSql());
    auto resources = db.Dir() / "resources";
    std::filesystem::create_directories(resources / "Sprites/S5/BG");
    // An empty file is enough, since only its presence counts here, and either extension satisfies
    // a path that the database stores without one.
    test_fixture::WriteText(resources / "Sprites/S5/BG/bg_1_1.png", "");
    test_fixture::WriteText(resources / "Sprites/S5/BG/bg_1_2.json", "");
    std::ostringstream out;
    DataCheckResult r =
        CheckMasterData(db.File(), resources, out, /*checkResources=*/true, gimmick_factory::MissingTarget);
    EXPECT_EQ(r.problems, 0) << out.str();
    EXPECT_GT(r.missingResources, 0);
    const std::string text = out.str();
    // The closing newline ends the path, so a missing bg_1_10 could not be mistaken for bg_1_1.
    EXPECT_EQ(text.find("image_name: Sprites/S5/BG/bg_1_1\n"), std::string::npos);  // present as .png
    EXPECT_EQ(text.find("image_name: Sprites/S5/BG/bg_1_2\n"), std::string::npos);  // present as .json
    EXPECT_NE(text.find("missing resource: m_stage [area_id=1, stage_id=3] image_name: Sprites/S5/BG/bg_1_3"),
              std::string::npos);
    // Paths come from more than one table: this one is from m_resources_path, the one above from a
    // column of m_stage.
    EXPECT_NE(text.find("missing resource: m_resources_path [type=5, id=1] path: Sounds/BGM/Game"),
              std::string::npos);
    EXPECT_EQ(RunDataCheck(db.File(), resources, out, gimmick_factory::MissingTarget),
              0);  // missing resources are not data problems
}

TEST(DataCheck, MissingOrForeignFileIsOneProblem) {
    // Built without SQL; the test uses only its folder, as a place where nothing.db does not exist
    // and junk.db can be written.
    FixtureDb db;
    std::ostringstream out;
    EXPECT_EQ(RunDataCheck(db.Dir() / "nothing.db", db.Dir(), out, gimmick_factory::MissingTarget, false), 1);
    EXPECT_NE(out.str().find("nothing.db is missing"), std::string::npos) << out.str();
    test_fixture::WriteText(db.Dir() / "junk.db", "this is not a database, only some text");
    // A fresh stream, so that "problem:" can't be found in the report on the absent file.
    std::ostringstream junk;
    EXPECT_GE(RunDataCheck(db.Dir() / "junk.db", db.Dir(), junk, gimmick_factory::MissingTarget, false), 1);
    EXPECT_NE(junk.str().find("problem:"), std::string::npos) << junk.str();
}

}  // namespace

namespace {
// The shipped content against the resource tree: what is missing so far is listed in
// known-missing-resources.txt, and the list may only shrink. A resource that goes missing fails here; one
// that arrives fails too, until its line is taken out of the list.
TEST(DataCheck, ShippedContentMissesOnlyTheKnownResources) {
    std::ostringstream out;
    DataCheckResult r =
        CheckMasterData(test_fixture::ShippedDb(), std::filesystem::path(ZOMBIE_TEST_ASSETS) / "resources",
                        out, /*checkResources=*/true, gimmick_factory::MissingTarget);
    EXPECT_EQ(r.problems, 0) << out.str();
    const std::string marker = "missing resource: ";
    // Both sets hold the whole text after the marker, with table, row key and column, so a line of
    // the list must match the report exactly, for example "m_stage [area_id=1, stage_id=3]
    // image_name: Sprites/S5/BG/bg_1_3".
    std::set<std::string> missing, known;
    std::istringstream lines(out.str());
    for (std::string line; std::getline(lines, line);)
        if (line.rfind(marker, 0) == 0) missing.insert(line.substr(marker.size()));
    std::istringstream list(test_fixture::ReadText(std::filesystem::path(ZOMBIE_SOURCE_DIR) /
                                                   "tests/core/known-missing-resources.txt"));
    // Blank lines and lines starting with # are skipped, which leaves room for notes in the list.
    for (std::string line; std::getline(list, line);)
        if (!line.empty() && line[0] != '#') known.insert(line);
    // The two loops check opposite directions, and EXPECT_TRUE lets them run on, so one run names
    // every difference.
    for (const auto& m : missing) EXPECT_TRUE(known.count(m)) << "newly missing: " << m;
    for (const auto& k : known)
        EXPECT_TRUE(missing.count(k)) << "no longer missing, take it out of the list: " << k;
    // A set drops duplicates, so this also fails if the same line is reported and counted twice.
    EXPECT_EQ(r.missingResources, static_cast<int>(missing.size()));
}
}  // namespace
