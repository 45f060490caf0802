// The tables the menu screens decide by: stage opening, stars, the rare-drop badge, the bonus-stage offer,
// the stored weapon list, the automatic-attack preference and the text-speed bar.
#include <gtest/gtest.h>

#include <array>

#include "engine/core/Random.h"
#include "screens/EquipRules.h"
#include "screens/OptionRules.h"
#include "screens/PuniConToggle.h"
#include "screens/StageSelectRules.h"

namespace {

using StageSelectRules::IsStageOpen;

// Calls the menu rules directly with plain values and compares the answers with tables or single
// expected results, starting no engine or scene. Progress, drawn numbers and stored choices go in
// as arguments, so a row holds its whole situation. The loops use EXPECT checks that print the
// row's input, so one bad row is named and the rest still run. The random generator is shared
// state, and it is seeded before the one test that draws from it.
TEST(StageSelectRules, OpenStagesForANewSaveAndForThirtyFour) {
    // A new save (11): area 1 stage 1 only.
    EXPECT_TRUE(IsStageOpen(1, 1, 1, 1));
    EXPECT_FALSE(IsStageOpen(1, 1, 1, 2));
    // 34: areas 1 and 2 whole, area 3 up to stage 4 (the areas beyond have no button).
    for (int stage = 1; stage <= 4; ++stage) {
        EXPECT_TRUE(IsStageOpen(3, 4, 1, stage));
        EXPECT_TRUE(IsStageOpen(3, 4, 2, stage));
        EXPECT_TRUE(IsStageOpen(3, 4, 3, stage));
    }
    // 32: area 3 up to stage 2, the areas before whole.
    EXPECT_TRUE(IsStageOpen(3, 2, 3, 2));
    EXPECT_FALSE(IsStageOpen(3, 2, 3, 3));
    // Stage 4 lies beyond the reached stage 2 but is open, because area 2 comes before area 3. The
    // stage number limits the reached area alone.
    EXPECT_TRUE(IsStageOpen(3, 2, 2, 4));
}

TEST(StageSelectRules, StarsByBestEvaluation) {
    const struct {
        int best, shown, image;
    } cases[] = {{-1, 0, 0}, {0, 0, 0}, {1, 1, 1}, {2, 2, 2}, {3, 3, 3}, {4, 0, 0}};
    // Both -1 and 0 show no stars, and 4, one past the top row, also gives none instead of being
    // held at 3.
    for (const auto& c : cases) {
        const auto stars = StageSelectRules::StarsFor(c.best);
        EXPECT_EQ(stars.shown, c.shown) << c.best;
        EXPECT_EQ(stars.image, c.image) << c.best;
    }
}

TEST(StageSelectRules, RareDropBadgeKeepsOneDecimalRoundedDown) {
    // Anything under 0.1 gives an empty text, and whole numbers lose their decimal. The digit is
    // cut, not rounded: 9.59 gives 9.5%. The 0.7f row guards the cut itself, since that float lies
    // just below 0.7 and a plain truncation in double precision would give 0.6%.
    const struct {
        float percent;
        const char* text;
    } cases[] = {{0, ""},         {0.05f, ""},     {0.1f, "0.1%"}, {0.7f, "0.7%"},    {5.0f, "5%"},
                 {9.59f, "9.5%"}, {9.99f, "9.9%"}, {10.0f, "10%"}, {47.25f, "47.2%"}, {100.0f, "100%"}};
    for (const auto& c : cases) EXPECT_EQ(StageSelectRules::RareDropText(c.percent), c.text) << c.percent;
}

TEST(StageSelectRules, TheBonusStageIsOfferedOnOneVisitInFiveOnceThreeFollowersAreRescued) {
    std::array<int, 32> none{}, two{}, three{};
    two[0] = two[1] = 1;
    three[0] = three[1] = three[2] = 1;
    EXPECT_TRUE(StageSelectRules::OfferBonusStage(99, true, none));  // always asked for
    // The lowest draw still fails with two rescued, so the count of followers is a condition of
    // its own.
    EXPECT_FALSE(StageSelectRules::OfferBonusStage(0, false, two));
    // Draws 0 to 19 win and 20 loses, which makes twenty of the hundred values from 0 to 99.
    EXPECT_TRUE(StageSelectRules::OfferBonusStage(19, false, three));
    EXPECT_FALSE(StageSelectRules::OfferBonusStage(20, false, three));
    // Seeded draws over many visits land near one in five.
    eng::Random::Seed(24);
    int offers = 0;
    for (int visit = 0; visit < 2000; ++visit)
        offers += StageSelectRules::OfferBonusStage(eng::Random::Range(0, 100), false, three);
    // The expected count is 2000 * 0.2 = 400 with a standard deviation of about 18, so the bounds
    // leave nearly four deviations on either side.
    EXPECT_GT(offers, 330);
    EXPECT_LT(offers, 470);
}

TEST(StageSelectRules, BestTimeLimitsAndPictures) {
    EXPECT_EQ(StageSelectRules::ClearTimeLimit(1, 1), 300);
    EXPECT_EQ(StageSelectRules::ClearTimeLimit(3, 4), 400);
    EXPECT_EQ(StageSelectRules::ClearTimeLimit(7, 4), 600);
    EXPECT_EQ(StageSelectRules::StageImageIndex(1, 1), 1);
    // Both rows fit four pictures per area counted from 1: (7 - 1) * 4 + 4 = 28.
    EXPECT_EQ(StageSelectRules::StageImageIndex(7, 4), 28);
}

using EquipRules::IntPair;
using EquipRules::Slot;

TEST(EquipRules, TheStoredWeaponList) {
    const auto breakable = [](int id) { return id == 9; };
    // The list every case is compared with to decide `changed`. Empty places are nullopt here but
    // id 0 in the slots.
    const std::vector<Slot> stored{IntPair{1, 1}, IntPair{2, 1}, std::nullopt, std::nullopt, std::nullopt};
    // When the main slot is empty, the first filled slot is moved there and only its id is
    // cleared: {7, 2} leaves {0, 2} behind, which still counts as empty. A different level alone
    // is a change, as {1, 2} against the stored {1, 1} shows.
    const struct {
        const char* what;
        std::vector<IntPair> slots;
        std::vector<Slot> list;
        std::vector<IntPair> slotsAfter;
        bool changed, breakable;
    } cases[] = {
        {"unchanged",
         {{1, 1}, {2, 1}, {0, 0}, {0, 0}, {0, 0}},
         stored,
         {{1, 1}, {2, 1}, {0, 0}, {0, 0}, {0, 0}},
         false,
         false},
        {"main emptied: the first filled slot moves in",
         {{0, 0}, {0, 0}, {0, 0}, {7, 2}, {0, 0}},
         {IntPair{7, 2}, std::nullopt, std::nullopt, std::nullopt, std::nullopt},
         {{7, 2}, {0, 0}, {0, 0}, {0, 2}, {0, 0}},
         true,
         false},
        {"all emptied",
         {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}},
         {std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt},
         {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}},
         true,
         false},
        {"another level of the same weapon",
         {{1, 2}, {2, 1}, {0, 0}, {0, 0}, {0, 0}},
         {IntPair{1, 2}, IntPair{2, 1}, std::nullopt, std::nullopt, std::nullopt},
         {{1, 2}, {2, 1}, {0, 0}, {0, 0}, {0, 0}},
         true,
         false},
        {"a breakable weapon added",
         {{1, 1}, {2, 1}, {9, 1}, {0, 0}, {0, 0}},
         {IntPair{1, 1}, IntPair{2, 1}, IntPair{9, 1}, std::nullopt, std::nullopt},
         {{1, 1}, {2, 1}, {9, 1}, {0, 0}, {0, 0}},
         true,
         true},
    };
    for (const auto& c : cases) {
        // BuildWeaponList edits the slots in place, so it gets a copy of the const row.
        std::vector<IntPair> slots = c.slots;
        const auto got = EquipRules::BuildWeaponList(slots, stored, breakable);
        EXPECT_EQ(got.list, c.list) << c.what;
        EXPECT_EQ(slots, c.slotsAfter) << c.what;
        EXPECT_EQ(got.changed, c.changed) << c.what;
        EXPECT_EQ(got.breakable, c.breakable) << c.what;
    }
}

TEST(EquipRules, TheAutomaticAttackPreference) {
    // With both attacks available the stored value stays unless changeFlag is set, which turns 2
    // into 1, and 1 or 0 into 2. With one available the choice is forced, 2 for main and 1 for
    // special, and with neither it is 0; the control is then not interactable.
    const struct {
        bool mainAttacks, specialAttacks;
        int stored;
        bool changeFlag;
        int preference;
        bool interactable;
    } cases[] = {
        {true, true, 2, false, 2, true},   {true, true, 2, true, 1, true},
        {true, true, 1, true, 2, true},    {true, true, 0, true, 2, true},
        {true, false, 1, true, 2, false},  {false, true, 2, false, 1, false},
        {false, false, 2, true, 0, false},
    };
    for (const auto& c : cases) {
        const auto got =
            EquipRules::ChooseAutoPreference(c.mainAttacks, c.specialAttacks, c.stored, c.changeFlag);
        EXPECT_EQ(got.preference, c.preference)
            << c.mainAttacks << c.specialAttacks << c.stored << c.changeFlag;
        EXPECT_EQ(got.interactable, c.interactable)
            << c.mainAttacks << c.specialAttacks << c.stored << c.changeFlag;
    }
    EXPECT_STREQ(EquipRules::StockLabel(2, 32), "残り");
    EXPECT_STREQ(EquipRules::StockLabel(1, 27), "残り");
    EXPECT_STREQ(EquipRules::StockLabel(4, 14), "残弾数");
}

TEST(OptionRules, TheSpeedBarReadsTheOtherWayAndTheStickLabelToo) {
    const struct {
        float bar;
        int speed;
        long msPerCharacter;
    } cases[] = {{1.0f, 0, 50}, {0.0f, 100, 150}, {0.5f, 50, 100}, {0.255f, 74, 124}, {0.999f, 0, 50}};
    for (const auto& c : cases) {
        EXPECT_EQ(OptionRules::TextSpeedFromBar(c.bar), c.speed) << c.bar;
        EXPECT_EQ(OptionRules::SampleRowMs(c.speed, 1), c.msPerCharacter) << c.bar;
    }
    EXPECT_FLOAT_EQ(OptionRules::BarFromTextSpeed(50), 0.5f);
    EXPECT_EQ(OptionRules::SampleRowMs(50, 20), 2000);  // a row of 20 characters stays 2 s at the default
    EXPECT_STREQ(OptionRules::SwitchLabel(true), "ON");
    // This label is the reverse of SwitchLabel: true reads OFF.
    EXPECT_STREQ(PuniConToggle::Label(true), "OFF");
    EXPECT_STREQ(PuniConToggle::Label(false), "ON");
}

}  // namespace
