// Records, clears counted per cycle, the circling rank, tutorials, stories, recipes, followers and the held
// map pattern.
#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "SaveTestSupport.h"
#include "engine/core/Log.h"

using namespace save_test;
using IntPair = SaveData::IntPair;

namespace {

class ProgressTest : public SaveFixture {};

TEST_F(ProgressTest, ARecordMustBeBeatenToBeStored) {
    struct Step {
        const char* what;
        std::function<bool(SaveData&)> change;
        bool beaten;
    };
    // The steps build on each other, so their order matters. A record has to be exceeded, not just
    // matched: a second 1500 is refused and 1501 is accepted.
    const Step steps[] = {
        {"first score", [](SaveData& s) { return s.ChangeHighScore(2, 3, 1500); }, true},
        {"the same score", [](SaveData& s) { return s.ChangeHighScore(2, 3, 1500); }, false},
        {"a lower score", [](SaveData& s) { return s.ChangeHighScore(2, 3, 900); }, false},
        {"a higher score", [](SaveData& s) { return s.ChangeHighScore(2, 3, 1501); }, true},
        {"kills", [](SaveData& s) { return s.ChangeHighKillCount(2, 3, 40); }, true},
        {"fewer kills", [](SaveData& s) { return s.ChangeHighKillCount(2, 3, 39); }, false},
        {"time left", [](SaveData& s) { return s.ChangeHighClearTime(2, 3, 100); }, true},
        {"boss stars land in stage 4's cell", [](SaveData& s) { return s.ChangeHighEvaluations(2, 0, 2); },
         true},
        {"stage 4 with the same stars", [](SaveData& s) { return s.ChangeHighEvaluations(2, 4, 2); }, false},
    };
    for (const Step& step : steps) EXPECT_EQ(step.change(*save), step.beaten) << step.what;
    SaveData& s = Reload();
    // Tables are zero-based while areas and stages count from 1, so area 2 stage 3 is [1][2]. The
    // boss stage 0 shares stage 4's cell [1][3], which is why its 2 stars count once in the sum.
    EXPECT_EQ(s.HighScores()[1][2], 1501);
    EXPECT_EQ(s.HighKillCount()[1][2], 40);
    EXPECT_EQ(s.HighClearTime()[1][2], 100);
    EXPECT_EQ(s.HighEvaluations()[1][3], 2);
    EXPECT_EQ(s.GetEvaluationSum(), 2);
}

TEST_F(ProgressTest, ClearsAreCountedFromTheSecondCycleOn) {
    const int64_t t0 = harness->clock().NowMs();
    save->EntrancesStage(1, 2);
    save->EntrancesStage(8, 1);
    // A clear leaves the counts empty at this point; setting 10 points in use below is what turns
    // the counting on.
    EXPECT_EQ(save->EntrancesCounts(), save->TableShape().Empty<int>());
    EXPECT_EQ(save->LastMomotaro(), t0);                       // the event area stamps its timer in any cycle
    EXPECT_EQ(Store().GetString(""), "2027-01-01T00:00:00Z");  // under the empty key

    save->SetUseEvaluationCount(10);
    save->EntrancesStage(3, 0);
    save->EntrancesStage(3, 4);
    save->EntrancesStage(8, 1);
    SaveData& s = Restart();  // counting flushes
    EXPECT_EQ(s.EntrancesCounts()[2][3], 2);
    EXPECT_EQ(s.EntrancesCounts()[7][0], 1);
}

TEST_F(ProgressTest, UpCirclingRankStartsTheNextCycle) {
    AreaStageTable<int> stars = save->TableShape().Empty<int>();
    // The first 20 cells, areas 1 to 5, get 2 stars and the rest none. With the stock of 5 the sum
    // is 45.
    for (int a = 0; a < 7; ++a)
        for (int c = 0; c < 4; ++c) stars[a][c] = (a * 4 + c) < 20 ? 2 : 0;  // 40 stars
    save->SetHighEvaluations(stars);
    save->SetEvaluationStock(5);
    // From here to the map pattern the save is filled with values, so that the check can tell what
    // was reset and what was kept. The points in use must be set before EntrancesStage, or no
    // clear would be counted and the emptied table would prove nothing.
    save->ChangeHighScore(1, 1, 100);
    save->ChangeHighKillCount(1, 1, 7);
    save->SetOpenStage({4, 2});
    save->ChangeRareItem(1, 1);
    save->SetUseEvaluationCount(3);
    save->EntrancesStage(1, 1);
    save->GetHoldMapPattern(7, 3, 3);
    ASSERT_EQ(save->GetEvaluationSum(), 45);

    // Spending 20 of the 45 leaves a stock of 25, and the 20 become the points in use of the new
    // cycle.
    save->UpCirclingRank(20);
    EXPECT_EQ(app->sentRanks, std::vector<int>{2});
    // Takes the save as a parameter because it runs twice, on the live object and then on the
    // restarted one.
    auto check = [&](SaveData* s) {
        EXPECT_EQ(s->CirclingRank(), 2);
        EXPECT_EQ(s->MaxCirclingRank(), 2);
        EXPECT_EQ(s->EvaluationStock(), 25);
        EXPECT_EQ(s->UseEvaluationCount(), 20);
        EXPECT_FALSE(s->NextCirclingFlag());
        EXPECT_EQ(s->OpenStage(), (IntPair{1, 1}));
        EXPECT_EQ(s->HighScores(), s->TableShape().Empty<int64_t>());
        EXPECT_EQ(s->HighEvaluations(), s->TableShape().Empty<int>());
        EXPECT_EQ(s->EntrancesCounts(), s->TableShape().Empty<int>());
        EXPECT_FALSE(s->IsGetRareItem(1, 1));
        EXPECT_EQ(s->HighKillCount()[0][0], 7);  // kept across cycles
        EXPECT_FALSE(Store().HasKey(SaveData::KEY_HOLD_MAP_PATTERN));
    };
    check(save.get());  // the caches emptied
    check(&Restart());  // and the store flushed
}

TEST_F(ProgressTest, UpCirclingRankAfterALoweredRankReturnsToTheHighest) {
    save->SetMaxCirclingRank(4);
    save->SetCirclingRank(2);
    save->UpCirclingRank(0);
    EXPECT_EQ(save->CirclingRank(), 4);
    EXPECT_EQ(save->MaxCirclingRank(), 4);
    EXPECT_EQ(Store().GetString(SaveData::KEY_CIRCLING_RANK), "4");
    EXPECT_EQ(save->GetCirclingRankText(), "周回Rank\n4");
    save->SetCirclingRank(1);
    EXPECT_EQ(save->GetCirclingRankText(), "");
}

TEST_F(ProgressTest, ATutorialShowsOnceUnlessTutorialsAreAlwaysOn) {
    // Asking also marks the tutorial as seen, so the second answer differs. While tutorials are
    // forced on, that mark is ignored.
    EXPECT_TRUE(save->CheckTutorial(ConstValue::Tutorial::Synthesis));
    EXPECT_FALSE(save->CheckTutorial(ConstValue::Tutorial::Synthesis));
    save->SetMustTutorial(true);
    EXPECT_TRUE(save->CheckTutorial(ConstValue::Tutorial::Synthesis));
    save->SetMustTutorial(false);
    EXPECT_FALSE(save->CheckTutorial(10));  // no such tutorial
    save->ChangeTutorial(ConstValue::Tutorial::Equip);
    // A tutorial is one bit of the stored number: 16 + 32 = 48. ChangeTutorial sets its bit
    // without asking, so the check after the reload is false at once.
    EXPECT_EQ(Store().GetString(SaveData::KEY_TUTORIAL_STATE), "48");  // bits 4 and 5
    EXPECT_FALSE(Reload().CheckTutorial(ConstValue::Tutorial::Equip));

    const StageEntity& withTutorial = db->StageList().At(1).At(2);  // tutorial image 3
    const StageEntity& without = db->StageList().At(1).At(1);
    // The first answer is the image number. After that it is -1, the same as for a stage that has
    // no tutorial.
    EXPECT_EQ(save->CheckTutorialByGame(withTutorial), 3);
    EXPECT_EQ(save->CheckTutorialByGame(withTutorial), -1);
    EXPECT_EQ(save->CheckTutorialByGame(without), -1);
}

TEST_F(ProgressTest, StoriesAndRecipesOnlyGain) {
    for (int id : {5, 2, 5, 9}) save->CheckOpenStory(id);
    EXPECT_EQ(Store().GetString(SaveData::KEY_OPEN_STROY), "2,5,9");
    EXPECT_TRUE(save->CheckAndAddRecipe(3, 1));
    EXPECT_TRUE(save->CheckAndAddRecipe(3, 2));
    // The value held for recipe 3 is already 2, so 1 is no gain. Recipe 0 is refused: recipes
    // count from 1, and recipe 3 sits at [2].
    EXPECT_FALSE(save->CheckAndAddRecipe(3, 1));
    EXPECT_FALSE(save->CheckAndAddRecipe(0, 1));
    EXPECT_EQ(Reload().OpenRecipe()[2], 2);
    EXPECT_EQ(save->OpenStroy(), (std::vector<int>{2, 5, 9}));
}

TEST_F(ProgressTest, FollowerKeysWrapAroundTheAreas) {
    struct Case {
        std::vector<IntPair> rescued;
        bool next;
        IntPair from, found;
    };
    // The search steps on from the given key, wraps at both ends of the table and looks at the
    // start last. That is why a lone follower is found from its own key. When nobody is rescued,
    // the start comes back unchanged.
    const Case cases[] = {
        {{{3, 5}}, true, {3, 5}, {3, 5}},  // the only one, asked from itself
        {{{3, 5}}, true, {1, 1}, {3, 5}},
        {{{3, 5}}, false, {1, 1}, {3, 5}},  // backward from area 1 wraps to area 7
        {{{7, 32}, {1, 1}}, true, {7, 32}, {1, 1}},
        {{{7, 32}, {1, 1}}, false, {1, 1}, {7, 32}},
        {{{7, 32}, {1, 1}}, true, {1, 1}, {7, 32}},
        {{{2, 1}, {2, 30}}, false, {2, 30}, {2, 1}},
        {{}, true, {2, 2}, {2, 2}},         // nobody rescued
        {{{4, 4}}, true, {9, 40}, {4, 4}},  // a start outside the table still ends
        {{}, false, {0, 0}, {0, 0}},
    };
    for (const Case& c : cases) {
        SaveData::RescueTable t{};
        for (auto [a, n] : c.rescued) t[a - 1][n - 1] = 1;
        save->SetRescueZadova(t);
        IntPair got = c.next ? save->GetNextZadovaKey(c.from[0], c.from[1])
                             : save->GetBeforeZadovaKey(c.from[0], c.from[1]);
        EXPECT_EQ(got, c.found) << (c.next ? "next" : "before") << " from " << c.from[0] << "-" << c.from[1];
        EXPECT_EQ(save->IsRescueZadova(), !c.rescued.empty());
    }
}

TEST_F(ProgressTest, RescuedFollowersAreOneFlagIntegerPerArea) {
    SaveData::RescueTable t{};
    t[0][0] = 1;
    t[6][31] = 1;
    save->SetRescueZadova(t);
    // The first follower is the highest of the 32 bits, which alone makes INT32_MIN. Number 32 is
    // the lowest bit and makes 1.
    EXPECT_EQ(Store().GetInt(SaveData::KEY_RESCUE_ZADOVA + "1"), INT32_MIN);
    EXPECT_EQ(Store().GetInt(SaveData::KEY_RESCUE_ZADOVA + "7"), 1);
    // The default of -9 shows that an area with nobody rescued is written as 0 and not left out.
    EXPECT_EQ(Store().GetInt(SaveData::KEY_RESCUE_ZADOVA + "4", -9), 0);
    EXPECT_EQ(Reload().RescueZadova(), t);
}

TEST_F(ProgressTest, AreaSevenStageThreeKeepsItsMapPatternAcrossARestart) {
    const int held = save->GetHoldMapPattern(7, 3, 5);
    EXPECT_GE(held, 1);
    EXPECT_LE(held, 5);
    for (int i = 0; i < 20; ++i) EXPECT_EQ(save->GetHoldMapPattern(7, 3, 5), held);
    Store().Save();
    EXPECT_EQ(Restart().GetHoldMapPattern(7, 3, 5), held);
    // If the three values are drawn evenly, the chance that one is missing after 200 draws is far
    // below one in a billion.
    std::set<int> seen;
    for (int i = 0; i < 200; ++i) seen.insert(save->GetHoldMapPattern(7, 2, 3));
    EXPECT_EQ(seen, (std::set<int>{1, 2, 3}));  // any other stage draws anew each time
}

TEST_F(ProgressTest, AFullHealUsesTheCurrentLevel) {
    save->SetPlayerHp({{1, 20.0f}, {3, 1.0f}});
    // The level has to be set before the heal, because the full HP depends on it. The two entries
    // end at different values, 220 and 176.
    app->SetLevel(2);
    save->AllHpFullHeal();
    EXPECT_EQ(Reload().PlayerHp(), (std::map<int, float>{{1, 220.0f}, {3, 176.0f}}));
}

TEST_F(ProgressTest, TheAutoWeaponChoiceIsWrittenOnlyWhenItChanges) {
    // 2 is already the value in force, so nothing is written and the key stays absent, while 0 is
    // a change and is stored.
    save->ChangeAutoPriorityWeapon(2);
    EXPECT_FALSE(Store().HasKey(SaveData::KEY_AUTO_PRIORITY_WEAPON));
    save->ChangeAutoPriorityWeapon(0);
    EXPECT_EQ(Reload().AutoPriorityWeapon(), 0);
}

TEST_F(ProgressTest, UpCirclingRankTable) {
    struct Case {
        int rank, maxRank;  // before
        int newRank, newMax;
    };
    const Case cases[] = {
        {1, 1, 2, 2},  // the first new cycle
        {9, 9, 10, 10},
        {1, 3, 3, 3},  // lowered in the options: back to the highest, no rise
        {2, 4, 4, 4},
        {SaveData::MAX_CIRCLING_RANK, SaveData::MAX_CIRCLING_RANK, SaveData::MAX_CIRCLING_RANK,
         SaveData::MAX_CIRCLING_RANK},  // the last rank keeps
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rank * 100000 + c.maxRank);
        save->SetMaxCirclingRank(c.maxRank);
        save->SetCirclingRank(c.rank);
        save->UpCirclingRank(0);
        SaveData& s = Restart();
        EXPECT_EQ(s.CirclingRank(), c.newRank);
        EXPECT_EQ(s.MaxCirclingRank(), c.newMax);
    }
}

TEST_F(ProgressTest, AStoredRankOrStockOutOfRangeIsClampedWithAWarning) {
    struct Case {
        const char* what;
        const char* rank;  // stored texts; nullptr: absent
        const char* maxRank;
        int stock;
        int readRank, readMax, readStock;
        int warnings;
    };
    const int last = SaveData::MAX_CIRCLING_RANK;
    // Ranks are stored as hexadecimal text, so c is 12. A rank above its highest, or without one,
    // lifts the highest to itself, and a rank beyond the last is cut to the last. A repaired value
    // logs one warning, so the case with both beyond gives two.
    const Case cases[] = {
        {"a negative stock", "2", "2", -40, 2, 2, 0, 1},
        {"a rank above the highest reached: the highest was lost", "c", "3", 5, 12, 12, 5, 1},
        {"a rank without its highest", "4", nullptr, 5, 4, 4, 5, 1},
        {"a highest rank beyond the last", "5", "7fffffff", 5, 5, last, 5, 1},
        {"both beyond the last", "7fffffff", "7fffffff", 5, last, last, 5, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The values of the previous case are removed first, so that nullptr really means an
        // absent key.
        for (const std::string* key : {&SaveData::KEY_EVALUATION_STOCK, &SaveData::KEY_CIRCLING_RANK,
                                       &SaveData::KEY_MAX_CIRCLING_RANK})
            Store().DeleteKey(*key);
        if (c.rank) Store().SetString(SaveData::KEY_CIRCLING_RANK, c.rank);
        if (c.maxRank) Store().SetString(SaveData::KEY_MAX_CIRCLING_RANK, c.maxRank);
        Store().SetInt(SaveData::KEY_EVALUATION_STOCK, c.stock);
        Store().Save();
        SaveData& s = Restart();
        // Read after the restart and before the getters, because the warnings are expected from
        // reading the values.
        const int warnings = eng::Log::WarningCount();
        EXPECT_EQ(s.CirclingRank(), c.readRank);
        EXPECT_EQ(s.MaxCirclingRank(), c.readMax);
        EXPECT_EQ(s.EvaluationStock(), c.readStock);
        EXPECT_EQ(eng::Log::WarningCount() - warnings, c.warnings);
        s.UpCirclingRank(0);  // the next cycle goes on from there without overflowing
        // The first case goes from 2 to 3. With the highest already at the last rank, the result
        // stays there.
        EXPECT_EQ(s.CirclingRank(), std::min(c.readMax + 1, last));
    }
}

}  // namespace
