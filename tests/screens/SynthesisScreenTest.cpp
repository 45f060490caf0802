// The synthesis screen headless through the real scenes: reached from the menu, slots filled from the
// material list, counts held up and down on the fake clock, the forecast, confirm and result, the tutorial
// panel and the recipe book's page turns.
#include <gtest/gtest.h>

#include <vector>

#include "ScreenTestSupport.h"
#include "core/AppData.h"
#include "engine/prefs/Prefs.h"
#include "screens/ChangeCountButtonController.h"
#include "screens/CommonHeader.h"
#include "screens/HintController.h"
#include "screens/RecipeCard.h"
#include "screens/RecipeController.h"
#include "screens/SynthesisController.h"

namespace {

// The middle of the 750 x 1334 canvas the screen is laid out for; the other two points are taps on
// that same canvas.
const eng::Vec2 kCentre{375, 667};
const eng::Vec2 kMenuSynthesis{530, 767};
const eng::Vec2 kMainSlot{135, 917};

// Ids in the shipped master data, where recipe 5 turns a stick and a pipe into a bat. The enum is
// unscoped so that its values serve directly as the int keys of the possession maps.
enum Weapon { Stick = 2, Pipe = 4, Bat = 6 };

// gtest builds a new fixture for each test, so each one gets its own harness; static members of
// the game classes are not reset by that.
struct SynthesisScreen : ::testing::Test {
    eng::HeadlessHarness h{ZOMBIE_TEST_ASSETS};

    /// From the logo through the menu into the synthesis screen; before() runs once the game-wide state is
    /// up.
    SynthesisController* open(const std::function<void(::SaveData&)>& before, bool tutorialSeen = true) {
        // A static flag, so a press left over from an earlier test would still be set here and
        // hold up the wait for the menu below.
        SelectableController::IsPress = false;
        h.engine().StartScene(static_cast<int>(ConstValue::SceneId::Logo));
        h.Frames(1);
        ::SaveData& save = AppData::Instance()->SaveData();
        save.SetAgreeConditions(true);
        // Without this mark the screen opens with the tutorial panel up and the common header
        // hidden.
        if (tutorialSeen) save.CheckTutorial(ConstValue::Tutorial::Synthesis);
        // Tests may pass {} for before; calling an empty std::function would throw.
        if (before) before(save);
        // EXPECT is used throughout because a gtest ASSERT returns without a value, which does not
        // compile in a function that returns a pointer. A failed step therefore runs on, and
        // callers must check the result for null themselves.
        EXPECT_TRUE(ArriveAt(h, "Title"));
        EXPECT_TRUE(WaitForInterstitials(h));
        for (int i = 0; i < 3; ++i) Tap(h, kCentre);
        EXPECT_TRUE(ArriveAt(h, "Menu"));
        // The title taps must have been let go before the menu is tapped; the wait gives up after
        // 200 frames.
        EXPECT_TRUE(h.RunUntil([] { return !SelectableController::IsPress; }, 200));
        h.Frames(2);
        Tap(h, kMenuSynthesis);
        EXPECT_TRUE(ArriveAt(h, "Synthesis"));
        auto* c = eng::GameObject::FindObjectOfType<SynthesisController>();
        EXPECT_TRUE(c);
        if (c) {
            // The material cards are not there as soon as the scene is, and card() finds nothing
            // until they are built.
            EXPECT_TRUE(h.RunUntil([c] { return c->CardsReady(); }, 300));
        }
        return c;
    }
    // Looks a card up by weapon id, then by level, and gives null when either is absent, so it can
    // also prove that a card is gone. The list is rebuilt after a synthesis, so look cards up
    // again then instead of keeping the old pointers.
    static WeaponCardS8* card(SynthesisController& c, int id, int lv) {
        auto it = c.MaterialCards().find(id);
        if (it == c.MaterialCards().end()) return nullptr;
        auto l = it->second.find(lv);
        return l == it->second.end() ? nullptr : l->second.Get();
    }
    // A dead handle yields a marker text, so the comparison fails readably instead of crashing.
    static std::string text(const eng::Handle<eng::Text>& t) { return t.Get() ? t.Get()->text : "<none>"; }
    // Checks the whole parent chain: a dialog that is itself active under a hidden panel counts as
    // not shown.
    static bool shown(const eng::Handle<eng::GameObject>& g) {
        return g.Get() && g.Get()->activeInHierarchy();
    }
    // Goes through the same three handlers as a player: open the list for slot 0 (main) or 1
    // (sub), pick a card, accept. The count is left where it starts, which is 1 for a slot that
    // was empty.
    static void fill(SynthesisController& c, int index, WeaponCardS8& material) {
        c.OnClick_SelectMaterialButton(index);
        c.SelectCount(material);
        c.OnClick_SetMatrerialButton();
    }
};

TEST_F(SynthesisScreen, FillBothSlotsSeeTheForecastConfirmAndGetTheResult) {
    SynthesisController* c = open([](::SaveData& save) {
        save.SetPossessionWeapons({{Stick, {{1, 1}}}, {Pipe, {{1, 1}}}});
        // A first-make bonus that meets a full stock is left out of the message, and the result
        // text below expects one of 50 stones.
        save.SetPossessionBullet(1, 0);
        // Mark 1 means known but not yet made: the forecast may show the recipe, and the
        // first-make bonus is still due. Mark 2 would lose the bonus.
        save.CheckAndAddRecipe(5, 1);  // stick + pipe -> bat, known
    });
    ASSERT_TRUE(c);
    // The main slot by a tap on the screen: the list opens.
    Tap(h, kMainSlot);
    EXPECT_TRUE(shown(c->selectMaterialDialog));
    c->OnClick_CloseDialogButton();
    h.Frames(1);
    SelectableController::IsPress = false;

    WeaponCardS8* stick = card(*c, Stick, 1);
    WeaponCardS8* pipe = card(*c, Pipe, 1);
    ASSERT_TRUE(stick && pipe);
    fill(*c, 0, *stick);
    EXPECT_FALSE(c->synthesisButton.Get()->IsInteractable());  // one slot: nothing to confirm yet
    EXPECT_FALSE(c->forecast.Get()->IsSet());
    fill(*c, 1, *pipe);
    EXPECT_TRUE(c->synthesisButton.Get()->IsInteractable());
    ASSERT_TRUE(c->forecast.Get()->IsRecipe);
    EXPECT_EQ(c->forecast.Get()->Id, Bat);

    c->OnClick_SynthesisButton();
    EXPECT_TRUE(shown(c->confirmDialog));
    EXPECT_EQ(text(c->confirmNameText), "バット");
    EXPECT_EQ(text(c->confirmCountText), "1");
    c->OnClick_ExecuteSynthesisButton();
    EXPECT_FALSE(shown(c->confirmDialog));
    EXPECT_TRUE(shown(c->synthesisAnimePanel));
    // Skipping leads straight to the result dialog, so no animation frames have to be run.
    c->OnClick_SkipAnimeButton();
    EXPECT_TRUE(shown(c->resultDialog));
    EXPECT_EQ(text(c->resultText), "バットを入手！\n初合成ボーナス！\nパチンコの石を50個入手！");
    // Both slots are emptied once the materials are spent, so the same pair cannot be confirmed
    // again.
    EXPECT_FALSE(c->mainMaterial.Get()->IsSet());
    EXPECT_FALSE(c->subMaterial.Get()->IsSet());
    EXPECT_FALSE(c->synthesisButton.Get()->IsInteractable());
    c->OnClick_CloseDialogButton();
    EXPECT_FALSE(shown(c->dialogPanel));

    // The list is built again from the store: the bat is there, the materials are gone.
    ASSERT_TRUE(h.RunUntil([c] { return c->CardsReady(); }, 300));
    EXPECT_TRUE(card(*c, Bat, 1));
    EXPECT_FALSE(card(*c, Stick, 1));
    EXPECT_FALSE(card(*c, Pipe, 1));
    // A restart reads it back from the disk.
    eng::Prefs::SetInstance(std::make_unique<eng::Prefs>(eng::Prefs::Instance().file()));
    // Entries are stored as id-level-count, so this is one bat (6) at Lv 1. The Prefs object was
    // just replaced by one read from the file, so a value held only in memory would not pass.
    EXPECT_NE(eng::Prefs::Instance().GetString(SaveData::KEY_POSSESSION_WEAPONS, "").find("6-1-1"),
              std::string::npos);
}

TEST_F(SynthesisScreen, SlotAndCardSelection) {
    SynthesisController* c = open([](::SaveData& save) { save.SetPossessionWeapons({{Stick, {{2, 5}}}}); });
    ASSERT_TRUE(c);
    WeaponCardS8* stick = card(*c, Stick, 2);
    ASSERT_TRUE(stick);
    // Set directly, past the list dialog: type 1, the Lv 2 stick, count 3.
    c->subMaterial.Get()->Set(1, Stick, 2, 3);  // the sub slot holds 3 of the 5
    struct Case {
        int slot;
        const char* owned;  // the card's text while the slot is filled
        int start, max;
    } const cases[] = {
        {0, "2 / 5", 1, 2},  // the main slot: what the sub slot left
        {1, "5 / 5", 3, 5},  // the sub slot again: its own share does not count, the count starts at it
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.slot);
        c->OnClick_SelectMaterialButton(k.slot);
        EXPECT_EQ(text(stick->haveCountText), k.owned);
        c->SelectCount(*stick);
        EXPECT_EQ(c->SelectedCount(), k.start);
        EXPECT_EQ(c->MaxIncrementCount(), k.max);
        // Minus works only above 1, so it is off for a start of 1 and on for 3. Plus is on in both
        // cases, as 1 < 2 and 3 < 5.
        EXPECT_EQ(c->decrementButton.Get()->IsInteractable(), k.start > 1);
        EXPECT_TRUE(c->incrementButton.Get()->IsInteractable());
        // Closing without accepting leaves the sub slot at 3, which the second case relies on.
        c->OnClick_CloseDialogButton();
    }
}

TEST_F(SynthesisScreen, HoldingPlusAndMinusRepeatsFasterThenByTen) {
    SynthesisController* c = open([](::SaveData& save) {
        save.SetPossessionWeapons({{Stick, {{1, 40}}}, {Pipe, {{1, 15}}}});
    });
    ASSERT_TRUE(c);
    // The values a hold shows, each with the frame it appeared on.
    auto hold = [&](int state) {
        std::vector<std::pair<int, long long>> seen;
        c->PointerDown_ChangeCountButton(state);
        // The press itself makes the first step, so the value is recorded at frame 0 before any
        // frame has run.
        seen.push_back({c->SelectedCount(), 0});
        eng::Button* b = (state == 2 ? c->incrementButton : c->decrementButton).Get();
        // The hold ends when the button switches itself off at its limit; 200 frames is only a
        // stop for a count that never gets there.
        for (long long f = 1; f < 200 && b->IsInteractable(); ++f) {
            h.Frames(1);
            if (c->SelectedCount() != seen.back().first) seen.push_back({c->SelectedCount(), f});
        }
        c->PointerUp_ChangeCountButton(state);
        return seen;
    };
    c->OnClick_SelectMaterialButton(0);
    c->SelectCount(*card(*c, Stick, 1));
    auto up = hold(2);
    std::vector<int> values;
    for (auto [v, f] : up) values.push_back(v);
    // Ten single steps lead from 1 to 11, then steps of ten give 21 and 31, and the next, 41, is
    // cut to the 40 owned.
    EXPECT_EQ(values, (std::vector<int>{2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 21, 31, 40}));
    // 0.2 s between the first five steps, 0.1 s after (30 frames a second).
    for (size_t i = 1; i < 5; ++i) EXPECT_NEAR(up[i].second - up[i - 1].second, 6, 1) << i;
    // 0.1 s is 3 frames, with one frame of tolerance. The gap at index 5, where the pace changes,
    // is left unchecked.
    for (size_t i = 6; i < up.size(); ++i) EXPECT_NEAR(up[i].second - up[i - 1].second, 3, 1) << i;
    EXPECT_FALSE(c->incrementButton.Get()->IsInteractable());  // stopped at what is owned

    c->OnClick_CloseDialogButton();
    c->OnClick_SelectMaterialButton(0);
    c->SelectCount(*card(*c, Pipe, 1));
    // Brings the count from 1 to its top: single steps to 11, then 21 is cut to the 15 owned.
    hold(2);
    ASSERT_EQ(c->SelectedCount(), 15);
    auto down = hold(1);
    values.clear();
    for (auto [v, f] : down) values.push_back(v);
    // Ten single steps from 15 reach 5; the first step of ten would give -5 and is cut to 1.
    EXPECT_EQ(values, (std::vector<int>{14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 1}));
}

TEST_F(SynthesisScreen, TutorialPanelTheFirstTime) {
    SynthesisController* c = open({}, /*tutorialSeen=*/false);
    ASSERT_TRUE(c);
    eng::Button* panel = c->tutorialPanelButton.Get();
    ASSERT_TRUE(panel);
    EXPECT_TRUE(panel->gameObject().activeSelf());
    EXPECT_FALSE(CommonHeader::Instance()->gameObject().activeSelf());
    h.Seconds(1.1);
    EXPECT_TRUE(panel->IsInteractable());
    c->OnClick_TutorialPanelButton();
    EXPECT_FALSE(panel->gameObject().activeSelf());
    EXPECT_TRUE(CommonHeader::Instance()->gameObject().activeSelf());
}

TEST_F(SynthesisScreen, RecipeBookShowsDiscoveredPagesAndTurnsBothWays) {
    SynthesisController* c = open([](::SaveData& save) {
        save.SetPossessionWeapons({{3, {{1, 1}}}});  // one broken stick of the two recipe 1 needs
    });
    ASSERT_TRUE(c);
    RecipeController* book = c->weaponRecipe.Get();
    ASSERT_TRUE(book && c->portionRecipe.Get());
    // Both books are built over a number of frames, so neither page counts nor cards can be read
    // before this.
    ASSERT_TRUE(h.RunUntil([&] { return book->Built() && c->portionRecipe.Get()->Built(); }, 600));
    c->OnClick_RecipeButton();
    h.Frames(1);
    const int n = book->PageCount();
    // With a single page there would be nothing to turn, and the 1 / (n - 1) below would divide by
    // zero.
    ASSERT_GE(n, 2);
    EXPECT_GE(c->portionRecipe.Get()->PageCount(), 1);

    RecipeCard* known = c->RecipeCardDict().at(1).Get();  // known from the start
    RecipeCard* blank = c->RecipeCardDict().at(2).Get();
    ASSERT_TRUE(known && blank);
    EXPECT_EQ(text(known->recipeName), "木の棒");
    EXPECT_EQ(text(known->haveCountArray[0]), "(所持：1)");
    EXPECT_EQ(text(known->haveCountArray[1]), "(所持：0)");  // the same weapon: the first took the one
    // The shortage shows on the second ingredient only as a missing mark, while the card's third
    // image is drawn at half opacity.
    EXPECT_FALSE(known->isSufficientArray[1].Get()->enabled());
    EXPECT_FLOAT_EQ(known->imageArray[2].Get()->color.a, 0.5f);
    EXPECT_EQ(text(blank->recipeName), "？？？");
    // The number stays readable on an undiscovered card, padded to three characters.
    EXPECT_EQ(text(blank->recipeNo), "  2");

    auto* counter = book->changeCountButtonController.Get();
    ASSERT_TRUE(counter);
    // One frame of holding turns a single page; the 0.8 s afterwards lets the turn finish before
    // positions are read.
    auto press = [&](int state) {
        counter->PointerDown_ChangeCountButton(state);
        h.Frames(1);
        counter->PointerUp_ChangeCountButton(state);
        h.Seconds(0.8);
    };
    eng::Transform* pages = book->recipeParent.Get();
    EXPECT_EQ(pages->GetChild(1)->localScale().x, 1);
    // A turned-away page keeps its own scale of 1; it is its first child that is squeezed to width
    // 0.
    EXPECT_EQ(pages->GetChild(1)->GetChild(0)->localScale().x, 0);  // page 2 turned away
    press(2);
    // The n pages spread evenly over 0 to 1, so the second one sits at 1 / (n - 1): with 5 pages,
    // 0.25.
    EXPECT_NEAR(book->recipeScroll.Get()->horizontalNormalizedPosition(), 1.0 / (n - 1), 1e-3);
    EXPECT_FALSE(book->ScrollStartIndex().has_value());
    EXPECT_NEAR(pages->GetChild(1)->localEulerAngles().y, 0, 0.5);  // page 2 on the pile
    EXPECT_EQ(pages->GetChild(1)->GetChild(0)->localScale().x, 1);
    EXPECT_TRUE(book->leftButton.Get()->IsInteractable());
    press(1);
    EXPECT_NEAR(book->recipeScroll.Get()->horizontalNormalizedPosition(), 0, 1e-3);
    EXPECT_EQ(pages->GetChild(1)->GetChild(0)->localScale().x, 0);
    EXPECT_FALSE(book->leftButton.Get()->IsInteractable());
}

}  // namespace

namespace {

TEST_F(SynthesisScreen, BooksWithoutRecipesOpenEmpty) {
    SynthesisController* c = open({});
    ASSERT_TRUE(c);
    // A master data without recipes: the screen opened again builds two empty books.
    AppData::Instance()->Db().SynthesisList().clear();
    // The handle reads null once the old controller is destroyed, which the raw pointer c could
    // not tell. Waiting for that keeps the later search from finding the old screen.
    eng::Handle<SynthesisController> before(c);
    MySceneController::ChangeScene(ConstValue::SceneId::Synthesis);
    ASSERT_TRUE(h.RunUntil([&] { return !before.Get(); }, 600));
    ASSERT_TRUE(ArriveAt(h, "Synthesis"));
    ASSERT_TRUE(h.RunUntil(
        [&] {
            auto* s = eng::GameObject::FindObjectOfType<SynthesisController>();
            return s && s->weaponRecipe.Get() && s->weaponRecipe.Get()->Built() &&
                   s->portionRecipe.Get()->Built();
        },
        600));
    c = eng::GameObject::FindObjectOfType<SynthesisController>();
    for (RecipeController* book : {c->weaponRecipe.Get(), c->portionRecipe.Get()}) {
        EXPECT_EQ(book->PageCount(), 0);
        EXPECT_TRUE(book->recipeBackGround.Get()->enabled());
        EXPECT_FALSE(book->leftButton.Get()->IsInteractable());
        EXPECT_FALSE(book->rightButton.Get()->IsInteractable());
    }
    EXPECT_TRUE(c->RecipeCardDict().empty());
}

}  // namespace

namespace {

TEST_F(SynthesisScreen, HintCarouselShowsAndHoldsStillWhileAResultPlays) {
    SynthesisController* c = open([](::SaveData& save) {
        // The braces zero the whole table, so the one entry set below is the only rescued
        // follower.
        SaveData::RescueTable rescued{};
        rescued[1][2] = 1;  // a follower of area 2 with a hint
        save.SetRescueZadova(rescued);
        // Recipe 5 is not marked known here: that mark decides what the forecast shows, not
        // whether the synthesis is made.
        save.SetPossessionWeapons({{Stick, {{1, 1}}}, {Pipe, {{1, 1}}}});
    });
    ASSERT_TRUE(c);
    HintController* hints = c->hintController.Get();
    ASSERT_TRUE(hints);
    EXPECT_TRUE(hints->gameObject().activeSelf());
    h.Seconds(1.3);  // the first card on its way in
    auto textX = [&] { return hints->scrollText.Get()->ScrollTarget.Get()->transform().position().x; };
    fill(*c, 0, *card(*c, Stick, 1));
    fill(*c, 1, *card(*c, Pipe, 1));
    c->OnClick_SynthesisButton();
    c->OnClick_ExecuteSynthesisButton();
    ASSERT_TRUE(shown(c->synthesisAnimePanel));
    const float still = textX();
    h.Seconds(9);
    EXPECT_FLOAT_EQ(textX(), still);
    c->OnClick_SkipAnimeButton();
    h.Seconds(9);
    // The hints move again as soon as the animation is skipped, even with the result dialog still
    // open.
    EXPECT_NE(textX(), still);
}

TEST_F(SynthesisScreen, HintCarouselWaitsForTheTutorialPanel) {
    SynthesisController* c = open(
        [](::SaveData& save) {
            SaveData::RescueTable rescued{};
            rescued[1][2] = 1;
            save.SetRescueZadova(rescued);
        },
        /*tutorialSeen=*/false);
    ASSERT_TRUE(c);
    HintController* hints = c->hintController.Get();
    ASSERT_TRUE(hints);
    EXPECT_FALSE(hints->gameObject().activeSelf());
    h.Seconds(1.1);
    c->OnClick_TutorialPanelButton();
    EXPECT_TRUE(hints->gameObject().activeSelf());
}

}  // namespace

namespace {

TEST_F(SynthesisScreen, StockAndUnknownResultsAreReportedAndTheOverlayCloses) {
    struct Case {
        int kind;
        const char* text;
    } const cases[] = {
        {2, "バットの合成はまだできません。"},  // a stock result: not made by this screen
        {7, "この組み合わせでは何もできませんでした。"},
    };
    SynthesisController* c = open([](::SaveData& save) {
        save.SetPossessionWeapons({{Stick, {{1, 2}}}, {Pipe, {{1, 2}}}});
        save.SetPossessionBullet(32, 3);  // potions
        save.CheckAndAddRecipe(5, 1);
    });
    ASSERT_TRUE(c);
    // A reference into the live master data: changing the result kind here changes what the next
    // synthesis of the open screen does.
    SynthesisEntity& recipe = AppData::Instance()->Db().SynthesisList().At(5);  // stick + pipe -> bat
    for (const Case& k : cases) {
        SCOPED_TRACE(k.kind);
        recipe.TrueCreateType = k.kind;
        // Each attempt may rebuild the list, so the cards are waited for and looked up anew in
        // every round.
        ASSERT_TRUE(h.RunUntil([c] { return c->CardsReady(); }, 300));
        fill(*c, 0, *card(*c, Stick, 1));
        fill(*c, 1, *card(*c, Pipe, 1));
        c->OnClick_SynthesisButton();
        c->OnClick_ExecuteSynthesisButton();
        EXPECT_TRUE(shown(c->rollBackDialog));
        EXPECT_FALSE(shown(c->synthesisAnimePanel));
        EXPECT_EQ(text(c->rollBackText), k.text);
        // The slots are emptied even though nothing was made; the materials themselves stay owned,
        // as the counts below show.
        EXPECT_FALSE(c->mainMaterial.Get()->IsSet());
        c->OnClick_CloseDialogButton();
        EXPECT_FALSE(shown(c->dialogPanel));
        const auto& owned = AppData::Instance()->SaveData().PossessionWeapons();
        EXPECT_EQ(owned.at(Stick).at(1), 2);
        EXPECT_EQ(owned.at(Pipe).at(1), 2);
        EXPECT_FALSE(owned.count(Bat));
    }
    // A plain roll back (a consumable main material without a recipe) keeps the dialog's own message.
    recipe.TrueCreateType = 1;
    ASSERT_TRUE(h.RunUntil([c] { return c->CardsReady(); }, 300));
    // A consumable in the main slot cannot take experience, and potion with pipe has no recipe, so
    // nothing is left to make.
    fill(*c, 0, *card(*c, 32, 1));
    fill(*c, 1, *card(*c, Pipe, 1));
    c->OnClick_SynthesisButton();
    c->OnClick_ExecuteSynthesisButton();
    EXPECT_TRUE(shown(c->rollBackDialog));
    EXPECT_EQ(text(c->rollBackText),
              "この組み合わせでは何もできませんでした。\n素材はそのまま残っています。");
}

}  // namespace

namespace {

TEST_F(SynthesisScreen, SlotHoldersShrinkOnALowCanvas) {
    SynthesisController* c = open({});
    ASSERT_TRUE(c);
    SynthesisCard* slot = c->mainMaterial.Get();
    ASSERT_TRUE(slot && slot->transform().parent());
    EXPECT_FLOAT_EQ(slot->transform().parent()->localScale().x, 1);  // the game's own 1334
    auto* low = eng::GameObject::Create("LowCanvas", nullptr, true);
    low->rectTransform()->sizeDelta = {750, 1000};
    c->MainCanvas = eng::Handle<eng::RectTransform>(low->rectTransform());
    // The scale is worked out in Init, so it has to run again after the canvas is swapped.
    slot->Init(*c);
    // The holder shrinks by the square of the height ratio: 1000 / 1334 is about 0.75, and its
    // square about 0.562.
    const float s = (1000.0f / 1334) * (1000.0f / 1334);
    EXPECT_NEAR(slot->transform().parent()->localScale().x, s, 1e-4);
    EXPECT_NEAR(slot->transform().parent()->localScale().y, s, 1e-4);
    EXPECT_NEAR(s, 0.562, 1e-3);
}

}  // namespace
