// The item bonus bought with evaluation points, the daily login bonus on injected days, and the event-area
// timer on the fake clock.
#include <gtest/gtest.h>

#include "SaveTestSupport.h"

using namespace save_test;
using IntPair = SaveData::IntPair;

namespace {

class ProgressBonusTest : public SaveFixture {};

TEST_F(ProgressBonusTest, TheBonusGrowsBandByBand) {
    // A point is worth less in the higher bands: the first 50 give 0.1 each, the next 50 give 0.09
    // and the next 100 give 0.08. So 75 points make 5 + 25 * 0.09 = 7.25, and 200 make 5 + 4.5 + 8
    // = 17.5. Negative points count as none.
    const std::pair<int, float> cases[] = {{-5, 0},      {0, 0},      {1, 0.1f},    {50, 5},
                                           {75, 7.25f},  {100, 9.5f}, {200, 17.5f}, {300, 24.5f},
                                           {500, 34.5f}, {1000, 47},  {2000, 57}};
    for (auto [points, bonus] : cases) EXPECT_NEAR(save->GetBonusProbability(points), bonus, 1e-4) << points;
}

TEST_F(ProgressBonusTest, ReplayingAStageWearsItsBonusDown) {
    struct Case {
        int useCount, entrances;
        float bonus;
    };
    // The first clear costs nothing and further ones take 2 each: three clears leave 7.25 - 4 =
    // 3.25, while five would leave -0.75 and stop at 0.
    const Case cases[] = {{75, 0, 7.25f}, {75, 1, 7.25f}, {75, 3, 3.25f}, {75, 5, 0},
                          {0, 0, 0},      {2000, 1, 57},  {5000, 1, 87}};
    for (const Case& c : cases) {
        save->SetUseEvaluationCount(c.useCount);
        AreaStageTable<int> counts = save->TableShape().Empty<int>();
        counts[3][3] = c.entrances;  // stage 4 of area 4, shared by its boss stage
        save->SetEntrancesCounts(counts);
        EXPECT_NEAR(save->GetBonusProbability(4, 4), c.bonus, 1e-4)
            << c.useCount << " points, " << c.entrances << " clears";
        EXPECT_NEAR(save->GetBonusProbability(4, 0), c.bonus, 1e-4);
    }
    // At the 0.01 a point seen between 2000 and 5000 this would come to 337.
    save->SetUseEvaluationCount(30000);  // never above 100 %
    EXPECT_FLOAT_EQ(save->GetBonusProbability(4, 1), 100);
}

TEST_F(ProgressBonusTest, OneLoginRewardPerCalendarDayInTurn) {
    using D = SaveDateTime;
    app->networkTime = D::FromLocal(2027, 3, 10, 12, 0);  // the very first start: today counts as rewarded
    struct Login {
        const char* when;
        D::Ms at;
        std::optional<IntPair> reward;
    };
    // The logins run in order on one save. The calendar day counts, not 24 hours, so 23:59 and
    // 0:01 both pay. An earlier day pays nothing, and three days away pay one reward, not three.
    const Login logins[] = {
        {"later on the first day", D::FromLocal(2027, 3, 10, 20, 0), std::nullopt},
        {"the next day at 23:59", D::FromLocal(2027, 3, 11, 23, 59), IntPair{1, 200}},
        {"two minutes later, a new day", D::FromLocal(2027, 3, 12, 0, 1), IntPair{32, 20}},
        {"the same day again", D::FromLocal(2027, 3, 12, 18, 0), std::nullopt},
        {"a day back", D::FromLocal(2027, 3, 11, 9, 0), std::nullopt},
        {"three days on", D::FromLocal(2027, 3, 15, 7, 0), IntPair{12, 120}},
        {"day four of the turn", D::FromLocal(2027, 3, 16, 7, 0), IntPair{16, 100}},
    };
    for (const Login& l : logins) {
        std::optional<IntPair> got = save->CheckLoginBonus(l.at);
        EXPECT_EQ(got, l.reward) << l.when;
        // CheckLoginBonus leaves the login count to its caller: four rewards and these four
        // increments make the final 4.
        if (got) save->SetCumulativeLogin(save->CumulativeLogin() + 1);  // what the login-bonus screen does
    }
    EXPECT_EQ(save->CumulativeLogin(), 4);
    EXPECT_EQ(Reload().LastLoginBonusDay(), D::FromLocal(2027, 3, 16));
    EXPECT_EQ(save->GetPossessionBullet(Bat), 99);     // 20 + 200, at most 99
    EXPECT_EQ(save->GetPossessionBullet(Potion), 21);  // 1 + 20
    EXPECT_EQ(save->GetPossessionBullet(Extinguisher), 30);
    EXPECT_EQ(save->PossessionWeapons().count(Bomb), 1u);  // a consumable given becomes owned
}

TEST_F(ProgressBonusTest, ANewTableIsDrawnFromTheDaysCandidatesTheDaysWeaponsOwned) {
    save->SetLoginBonusTable();
    SaveData::LoginBonusRows rows = Reload().LoginBonusTable();
    // Day 1: the bat (70) or the slingshot (30), both owned; counts x 1.5 rounded up.
    EXPECT_TRUE(rows[0] == (IntPair{Bat, 150}) || rows[0] == (IntPair{Slingshot, 75}))
        << rows[0][0] << "-" << rows[0][1];
    EXPECT_EQ(rows[1], (IntPair{Potion, 15}));
    EXPECT_EQ(rows[2], (IntPair{0, 0}));  // no owned candidate
    EXPECT_EQ(rows[3], (IntPair{Potion, 11}));

    // Over many draws both day-1 candidates come up, the bat more often.
    int bats = 0;
    // At 70 to 30 about 280 of 400 draws are bats, with a standard deviation near 9, so the bounds
    // of 200 and 360 are far beyond chance.
    for (int i = 0; i < 400; ++i) {
        save->SetLoginBonusTable();
        bats += save->LoginBonusTable()[0][0] == Bat;
    }
    EXPECT_GT(bats, 200);
    EXPECT_LT(bats, 360);
}

TEST_F(ProgressBonusTest, AnEmptyRowGivesNothingButTheDayCounts) {
    app->networkTime = SaveDateTime::FromLocal(2027, 5, 1, 10, 0);
    save->SetLoginBonusTable({IntPair{0, 0}, IntPair{0, 0}, IntPair{0, 0}, IntPair{0, 0}});
    // Held as a copy, so the comparison below is with the state before the login.
    const auto bullets = save->PossessionBullets();
    // A row of zeros is still an answer: it uses up the day, and the second call on that day
    // returns nullopt.
    EXPECT_EQ(save->CheckLoginBonus(SaveDateTime::FromLocal(2027, 5, 2, 10, 0)), (IntPair{0, 0}));
    EXPECT_EQ(save->PossessionBullets(), bullets);
    EXPECT_EQ(save->CheckLoginBonus(SaveDateTime::FromLocal(2027, 5, 2, 11, 0)), std::nullopt);
}

TEST_F(ProgressBonusTest, TheEventAreaFillsUpOverTwelveHoursAway) {
    EXPECT_FLOAT_EQ(save->MomotaroMagnification(), 1);  // never cleared
    save->EntrancesStage(8, 1);
    // The factor is the time since the last clear divided by 12 hours and held at 1: 3 hours give
    // 0.25, 30 give 1.
    const std::pair<double, float> cases[] = {{0, 0}, {3, 0.25f}, {6, 0.5f}, {12, 1}, {30, 1}};
    double hours = 0;
    for (auto [at, factor] : cases) {
        // The clock moves in steps, so the hours already passed are taken off: from 6 to 12 it
        // advances 6 hours, 21600000 ms.
        harness->clock().AdvanceMs((at - hours) * 3600000.0);
        hours = at;
        EXPECT_NEAR(save->MomotaroMagnification(), factor, 1e-5) << at << " h";
    }
    // The reloaded save still gives the full factor, so the clear time itself must have been
    // stored.
    EXPECT_NEAR(Reload().MomotaroMagnification(), 1, 1e-5);
}

}  // namespace
