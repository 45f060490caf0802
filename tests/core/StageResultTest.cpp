// The rules of a stage result: the score, the stars, the bonus merge, the experience of new records and the
// unlock of the next stage.
#include <gtest/gtest.h>

#include "core/StageResult.h"
#include "core/StageRows.h"

namespace {

// Grading limits shared by the score, star and damage tests. Time must be above 150 and kills must
// reach 10; the rescue and damage limits are percentages, so losing 30 of 100 hit points is still
// within the limit.
StageEntity gradedRow() {
    StageEntity row;
    row.ScorePerTimeCount = 10;
    row.EvaluationTime = 150;
    row.EvaluationKillCount = 10;
    row.EvaluationRescueCount = 100;
    row.EvaluationDamage = 30;
    return row;
}

// A play that meets all four criteria. Kills, rescues and damage sit exactly on their limits, so a
// case can tip one criterion with a small change and leave the others met.
StageResult::Play goodPlay() {
    StageResult::Play p;
    p.timeCount = 200;
    p.killCount = 10;
    p.rescued = 3;
    p.rescueMax = 3;
    p.totalDamage = -30;  // 30 of 100 hit points lost: just at the limit
    p.maxHp = 100;
    return p;
}

TEST(StageResult, ScoreOfTimeLeftKillsAndDamage) {
    StageResult::Play p;
    p.timeCount = 100;
    p.score = 2500;
    p.totalDamage = -35.5f;
    EXPECT_FLOAT_EQ(StageResult::Score(gradedRow(), p), 3322);  // 1000 + 2500 - 178
    // Without damage the full 1000 + 2500 remains, which shows that the 178 above came from the
    // damage alone.
    p.totalDamage = 0;
    EXPECT_FLOAT_EQ(StageResult::Score(gradedRow(), p), 3500);
}

// All four criteria give 3 stars, three give 2 and two give 1. Meeting none still gives 1, so a
// cleared stage is never left without a star here.
TEST(StageResult, StarsByTheCriteriaMet) {
    struct Case {
        const char* what;
        // A plain function pointer is enough because the lambdas capture nothing; each edits the
        // play it is handed.
        void (*change)(StageResult::Play&);
        int stars;
    };
    const Case cases[] = {
        {"all four", [](StageResult::Play&) {}, 3},
        {"time left not above the limit", [](StageResult::Play& p) { p.timeCount = 150; }, 2},
        {"one kill short", [](StageResult::Play& p) { p.killCount = 9; }, 2},
        {"one follower lost", [](StageResult::Play& p) { p.rescued = 2; }, 2},
        {"no one to rescue",
         [](StageResult::Play& p) {
             // With nobody to rescue there is no share to work out, and the criterion counts as
             // met. Otherwise such a stage could not reach 3 stars.
             p.rescued = 0;
             p.rescueMax = 0;
         },
         3},
        {"hurt beyond the limit", [](StageResult::Play& p) { p.totalDamage = -30.5f; }, 2},
        {"unhurt", [](StageResult::Play& p) { p.totalDamage = 0; }, 3},
        {"two missed",
         [](StageResult::Play& p) {
             p.killCount = 0;
             p.timeCount = 0;
         },
         1},
        {"none met",
         [](StageResult::Play& p) {
             p.killCount = 0;
             p.timeCount = 0;
             p.rescued = 0;
             p.totalDamage = -100;
         },
         1},
    };
    for (const Case& c : cases) {
        // Built anew for each case, so one case's change cannot leak into the next.
        StageResult::Play p = goodPlay();
        c.change(p);
        EXPECT_EQ(StageResult::Stars(StageResult::Criteria(gradedRow(), p)), c.stars) << c.what;
    }
}

TEST(StageResult, DamageCriterionUsesTheMaximumHitPointsPassed) {
    // The stage of the truck chase grades with 10 as the maximum: 3 points lost is 30 %.
    StageResult::Play p = goodPlay();
    p.maxHp = 10;
    p.totalDamage = -3;
    EXPECT_TRUE(StageResult::Criteria(gradedRow(), p)[3]);
    // 3.5 of 10 is 35 %, above the limit of 30. Measured against 100 it would be 3.5 % and pass,
    // so this catches a fixed maximum.
    p.totalDamage = -3.5f;
    EXPECT_FALSE(StageResult::Criteria(gradedRow(), p)[3]);
}

// The star count picks one of the First, Second and Third bonuses, and the Always bonus is added.
// Both become one entry when type and id agree: 10 + 5 = 15 of item 1 for one star.
TEST(StageResult, StarBonusMergesWithTheEveryClearBonusOfTheSameItem) {
    StageEntity row;
    row.ClearBonusTypeFirst = 2, row.ClearBonusIdFirst = 1, row.ClearBonusValueFirst = 10;
    row.ClearBonusTypeSecond = 2, row.ClearBonusIdSecond = 32, row.ClearBonusValueSecond = 1;
    row.ClearBonusTypeThird = 1, row.ClearBonusIdThird = 6, row.ClearBonusValueThird = 1;
    row.ClearBonusTypeAlways = 2, row.ClearBonusIdAlways = 1, row.ClearBonusValueAlways = 5;

    auto merged = StageResult::Bonuses(row, 1);
    ASSERT_EQ(merged.size(), 1u);
    EXPECT_EQ(merged[0].id, 1);
    EXPECT_EQ(merged[0].value, 15);
    EXPECT_EQ(merged[0].slot, 0);
    EXPECT_EQ(merged[0].imageCount, 15);

    auto two = StageResult::Bonuses(row, 2);
    ASSERT_EQ(two.size(), 2u);
    EXPECT_EQ(two[0].id, 1);  // the every-clear one first
    EXPECT_EQ(two[0].value, 5);
    EXPECT_TRUE(two[0].lineBreak);
    EXPECT_EQ(two[1].id, 32);
    // The slot is the star count less one, and it stays with the star bonus even when that is the
    // only entry.
    EXPECT_EQ(two[1].slot, 1);

    auto weapon = StageResult::Bonuses(row, 3);
    ASSERT_EQ(weapon.size(), 2u);
    EXPECT_EQ(weapon[1].type, 1);
    EXPECT_EQ(weapon[1].imageCount, 1);

    // Only the type is cleared. The id and value left in the row must not bring the entry back.
    row.ClearBonusTypeAlways = 0;  // a kind that gives nothing
    auto alone = StageResult::Bonuses(row, 2);
    ASSERT_EQ(alone.size(), 1u);
    EXPECT_EQ(alone[0].slot, 1);
}

// The record flags multiply the score: adding the second one lifts 1440 to 1512, a factor of 1.05.
// The last argument multiplies as well.
TEST(StageResult, ExperienceOfNewRecords) {
    EXPECT_EQ(StageResult::Experience(1000, false, false, false, 1), 1000);
    EXPECT_EQ(StageResult::Experience(1000, true, false, true, 1), 1440);
    EXPECT_EQ(StageResult::Experience(1000, true, true, true, 1), 1512);
    EXPECT_EQ(StageResult::Experience(1000, false, false, false, 3), 3000);  // the event area in cycle 3
    EXPECT_EQ(StageResult::Experience(-200, true, true, true, 1), 0);        // a score below 0 costs nothing
}

// Progress is an area and stage pair that moves only when the furthest open stage is cleared.
// Stage 0 is the boss, whose clear turns {1, 4} into {2, 1}.
TEST(StageResult, UnlockOfTheNextStage) {
    struct Case {
        std::array<int, 2> open;
        int area, stage;
        bool normal;
        std::array<int, 2> after;
    };
    const Case cases[] = {
        {{1, 1}, 1, 1, true, {1, 2}},   // the open stage cleared
        {{1, 3}, 1, 1, true, {1, 3}},   // an earlier stage again
        {{1, 4}, 1, 0, true, {2, 1}},   // the boss stage opens the next area
        {{2, 2}, 1, 0, true, {2, 2}},   // an earlier area's boss again
        {{1, 1}, 8, 1, false, {1, 1}},  // the event area opens nothing
    };
    for (const Case& c : cases)
        EXPECT_EQ(StageResult::Unlock(c.open, c.area, c.stage, c.normal), c.after)
            << c.area << "-" << c.stage;
}

}  // namespace
