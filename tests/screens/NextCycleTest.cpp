// The next-cycle screen: the rare-drop chance shown per count of stars, and the real scene played with
// taps from the title: accepting (stars spent, the rank raised, the areas closed, the rank drawn in digit
// images, the tutorial once, back to the title) and declining, each read back from the store after a
// restart.
#include <gtest/gtest.h>

#include <filesystem>

#include "ScreenTestSupport.h"
#include "core/AppData.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/Image.h"
#include "engine/render/Text.h"
#include "screens/NextCirclingController.h"

namespace {

// Chances are computed as whole thousandths of a percent and cut, not rounded, to one decimal: 75
// stars give 7250, shown as 7.2, and 1001 give 47010, shown as 47.0.
TEST(NextCycleChance, OneDecimalRoundedDownFromExactThousandths) {
    struct Case {
        int stars;
        const char* shown;
    };
    // A negative count reads as 0.0. The gain per star shrinks as the count grows: 50 stars reach
    // 5.0 and 100 reach 9.5, which is 90 thousandths a star, so 75 stars come to 5000 + 25 * 90 =
    // 7250.
    const Case cases[] = {
        {-3, "0.0"},  {0, "0.0"},    {25, "2.5"},   {50, "5.0"},    {75, "7.2"},
        {100, "9.5"}, {300, "24.5"}, {500, "34.5"}, {1000, "47.0"}, {1001, "47.0"},
    };
    for (const Case& c : cases) EXPECT_EQ(NextCirclingController::RareDropText(c.stars), c.shown) << c.stars;
    EXPECT_EQ(SaveData::GetBonusProbabilityThousandths(75), 7250);
    EXPECT_EQ(SaveData::GetBonusProbabilityThousandths(1001), 47010);
    // There is no upper cap: past 1000 stars each one adds 10. For INT32_MAX the sum is
    // 21474873470, beyond 32 bits, so the expected value is multiplied as int64_t too.
    EXPECT_EQ(SaveData::GetBonusProbabilityThousandths(INT32_MAX), 47000 + int64_t{INT32_MAX - 1000} * 10);
}

const eng::Vec2 kCentre{375, 667};
const eng::Vec2 kYes{375, 382}, kNo{375, 292};
const eng::Vec2 kPlus{545, 747}, kMinus{205, 747}, kStartCount{375, 427};
const eng::Vec2 kConfirmStart{235, 497};

NextCirclingController* screen() { return eng::GameObject::FindObjectOfType<NextCirclingController>(); }
// An empty handle reads as "?", which matches none of the expected texts, so the comparison fails
// instead of a null pointer being followed.
std::string textAt(const eng::Handle<eng::Text>& t) { return t.Get() ? t.Get()->text : "?"; }

/// A progress that has cleared area 7's boss: the offer is on, 60 best stars and a stock of 15.
void storeClearedGame(eng::HeadlessHarness& h, int rank) {
    SelectableController::IsPress = false;
    h.engine().StartScene(static_cast<int>(ConstValue::SceneId::Logo));
    h.Frames(1);
    SaveData& save = AppData::Instance()->SaveData();
    save.SetAgreeConditions(true);
    // An empty table in the save's own shape, so the loops below need no area or stage counts of
    // their own.
    AreaStageTable<int> stars = save.TableShape().Empty<int>();
    int left = 60;
    for (auto& area : stars)
        for (int& cell : area)
            if (left > 0) cell = std::min(3, left), left -= cell;
    save.SetHighEvaluations(stars);
    // The stock is added to the stars of the stages: 60 + 15 = 75 is the count the screen offers.
    save.SetEvaluationStock(15);
    save.SetOpenStage({8, 1});
    save.SetMaxCirclingRank(rank);
    save.SetCirclingRank(rank);
    save.SetNextCirclingFlag(true);
    // The next run is a new game that reads the files, so the values have to be on disk before
    // this one ends.
    eng::Prefs::Instance().Save();
}

/// From the logo through the title's three taps to the next-cycle screen.
void toNextCycle(eng::HeadlessHarness& h) {
    SelectableController::IsPress = false;
    h.engine().StartScene(static_cast<int>(ConstValue::SceneId::Logo));
    ASSERT_TRUE(ArriveAt(h, "Title"));
    ASSERT_TRUE(WaitForInterstitials(h));
    h.Frames(2);
    for (int i = 0; i < 3; ++i) Tap(h, kCentre);
    // The next-cycle flag in the save is what brings the title here; with the flag cleared, the
    // same three taps end in the menu.
    ASSERT_TRUE(ArriveAt(h, "NextCircling"));
    h.Frames(2);
}

// Each call of run() is one start of the game, and the data folder is all that passes between
// them. kept stays empty until the first run, which is also how TearDown knows whether there is a
// folder to remove.
struct NextCycle : ::testing::Test {
    std::filesystem::path kept;
    void TearDown() override {
        if (!kept.empty()) std::filesystem::remove_all(kept);
    }
    /// Runs body in a game on the kept data folder (made on first use), as one start of the program.
    template <class F>
    void run(F&& body) {
        eng::EngineOptions opts;
        // From the second run on the game works directly in the kept folder; the first one starts
        // in the harness's own.
        if (!kept.empty()) opts.dataDir = kept.string();
        eng::HeadlessHarness h(ZOMBIE_TEST_ASSETS, opts);
        if (kept.empty()) {
            kept = h.dataDir().string() + "-kept";
            std::filesystem::create_directories(kept);
        }
        body(h);
        // kept has been filled in by now, so the empty option is what still marks the first run.
        // Its data is copied while the harness is alive, after body has saved.
        if (opts.dataDir.empty())
            std::filesystem::copy(
                h.dataDir(), kept,
                std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
    }
};

TEST_F(NextCycle, AcceptSpendsStarsRaisesTheRankAndClosesTheAreas) {
    // Rank 9 is chosen so that accepting leads to 10, the first rank drawn with two digit images.
    run([](eng::HeadlessHarness& h) { storeClearedGame(h, 9); });
    run([](eng::HeadlessHarness& h) {
        toNextCycle(h);
        NextCirclingController* s = screen();
        ASSERT_TRUE(s);
        EXPECT_EQ(textAt(s->circlingCountText), "いまの周回ランク　9");
        EXPECT_EQ(s->haveStarCount, 75);
        EXPECT_FALSE(SelectableController::IsPress);  // released at the start
        Tap(h, kYes);
        ASSERT_TRUE(s->useStarPanel->activeSelf());
        EXPECT_EQ(textAt(s->haveStarText), "持っているスター　75個");
        EXPECT_EQ(textAt(s->stockStarText), "次の周回に残るスター　75個");
        // 26 steps up and one down leave 25, which tries both buttons; 75 - 25 = 50 stars then
        // remain for the next cycle.
        for (int i = 0; i < 26; ++i) Tap(h, kPlus);
        Tap(h, kMinus);
        EXPECT_EQ(s->changeCountButtonController->Count, 25);
        EXPECT_EQ(textAt(s->stockStarText), "次の周回に残るスター　50個");
        for (auto& t : s->displayRareDropTextArray) EXPECT_EQ(textAt(t), "レアアイテム出現率　+2.5%");
        Tap(h, kStartCount);
        ASSERT_TRUE(s->confirmStartPanel->activeSelf());
        Tap(h, kConfirmStart);
        // Were the second tap to count, the rank below would be 11 and not 10.
        Tap(h, kConfirmStart);  // a second tap begins no second cycle

        SaveData& save = AppData::Instance()->SaveData();
        EXPECT_EQ(save.CirclingRank(), 10);
        {
            // A second Prefs object on the same file sees what was written to disk, not what the
            // running game holds in memory. The defaults "" and 1 differ from the expected values,
            // so a missing key fails the test.
            const eng::Prefs onDisk(eng::Prefs::Instance().file());  // written before the animation
            // The rank is stored as text, with 10 as the single letter a.
            EXPECT_EQ(onDisk.GetString(SaveData::KEY_CIRCLING_RANK, ""), "a");
            EXPECT_EQ(onDisk.GetInt(SaveData::KEY_NEXT_CIRCLING_FLAG, 1), 0);
        }
        ASSERT_TRUE(s->rankUpAnime->gameObject().activeSelf());
        eng::Transform* digits = s->newRankParent.Get();
        ASSERT_EQ(digits->childCount(), 2);
        EXPECT_EQ(digits->GetChild(0)->gameObject().GetComponent<eng::Image>()->sprite, s->GetSprite('1'));
        EXPECT_EQ(digits->GetChild(1)->gameObject().GetComponent<eng::Image>()->sprite, s->GetSprite('0'));
        // Two null sprites would compare equal as well; this makes sure that the match for the
        // digit 0 was a real image.
        EXPECT_NE(s->GetSprite('0'), nullptr);

        // The tutorial after the animation, its close live a second later; then the title.
        eng::Button* tutorial = s->tutorialPanelButton.Get();
        ASSERT_TRUE(h.RunUntil([&] { return tutorial->gameObject().activeSelf(); }, 200));
        EXPECT_FALSE(tutorial->interactable());
        h.Seconds(1.2);
        EXPECT_TRUE(tutorial->interactable());
        Tap(h, kCentre);
        ASSERT_TRUE(ArriveAt(h, "Title"));
    });
    run([](eng::HeadlessHarness& h) {
        h.engine().StartScene(static_cast<int>(ConstValue::SceneId::Logo));
        h.Frames(1);
        SaveData& save = AppData::Instance()->SaveData();
        EXPECT_EQ(save.CirclingRank(), 10);
        EXPECT_EQ(save.MaxCirclingRank(), 10);
        EXPECT_FALSE(save.NextCirclingFlag());
        // The 50 unspent stars are now the stock. The sum is 50 too, so the best stars of the
        // stages have been cleared and are not counted a second time.
        EXPECT_EQ(save.EvaluationStock(), 50);
        EXPECT_EQ(save.UseEvaluationCount(), 25);
        EXPECT_EQ(save.GetEvaluationSum(), 50);
        EXPECT_EQ(save.OpenStage(), (SaveData::IntPair{1, 1}));
        EXPECT_FALSE(save.CheckTutorial(ConstValue::Tutorial::CirclingRank));  // shown once
        ASSERT_TRUE(ArriveAt(h, "Title"));
        ASSERT_TRUE(WaitForInterstitials(h));
        h.Frames(2);
        for (int i = 0; i < 3; ++i) Tap(h, kCentre);
        EXPECT_TRUE(ArriveAt(h, "Menu"));  // no offer any more
    });
}

TEST_F(NextCycle, DeclineWithdrawsTheOfferAndTheMenuFollows) {
    run([](eng::HeadlessHarness& h) { storeClearedGame(h, 1); });
    run([](eng::HeadlessHarness& h) {
        toNextCycle(h);
        Tap(h, kNo);
        // Read right after the tap, before the title is reached, so the write cannot have come
        // from the scene change.
        const eng::Prefs onDisk(eng::Prefs::Instance().file());  // written at once
        EXPECT_EQ(onDisk.GetInt(SaveData::KEY_NEXT_CIRCLING_FLAG, 1), 0);
        ASSERT_TRUE(ArriveAt(h, "Title"));
    });
    run([](eng::HeadlessHarness& h) {
        h.engine().StartScene(static_cast<int>(ConstValue::SceneId::Logo));
        h.Frames(1);
        SaveData& save = AppData::Instance()->SaveData();
        EXPECT_FALSE(save.NextCirclingFlag());
        EXPECT_EQ(save.CirclingRank(), 1);
        // Declining spends nothing: the stock stays 15, the sum 60 + 15 = 75, and the opened
        // stages remain.
        EXPECT_EQ(save.EvaluationStock(), 15);
        EXPECT_EQ(save.GetEvaluationSum(), 75);
        EXPECT_EQ(save.OpenStage(), (SaveData::IntPair{8, 1}));
        ASSERT_TRUE(ArriveAt(h, "Title"));
        ASSERT_TRUE(WaitForInterstitials(h));
        h.Frames(2);
        for (int i = 0; i < 3; ++i) Tap(h, kCentre);
        EXPECT_TRUE(ArriveAt(h, "Menu"));
    });
}

// The save gets the flag but no stars, so the counter's maximum is 0 and a tap on plus cannot move
// it.
TEST_F(NextCycle, WithoutStarsTheCounterStaysAtZero) {
    run([](eng::HeadlessHarness& h) {
        SelectableController::IsPress = false;
        h.engine().StartScene(static_cast<int>(ConstValue::SceneId::Logo));
        h.Frames(1);
        SaveData& save = AppData::Instance()->SaveData();
        save.SetAgreeConditions(true);
        save.SetNextCirclingFlag(true);
        eng::Prefs::Instance().Save();
    });
    run([](eng::HeadlessHarness& h) {
        toNextCycle(h);
        NextCirclingController* s = screen();
        Tap(h, kYes);
        Tap(h, kPlus);
        EXPECT_EQ(s->changeCountButtonController->Count, 0);
        EXPECT_EQ(s->changeCountButtonController->MaxCount, 0);
        EXPECT_EQ(textAt(s->stockStarText), "次の周回に残るスター　0個");
        EXPECT_EQ(textAt(s->displayRareDropTextArray[0]), "レアアイテム出現率　+0.0%");
    });
}

}  // namespace
