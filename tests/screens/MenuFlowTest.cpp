// From the menu to a stage and around the menu screens, headless through the real scenes: the stage
// selection by opened stage, the stage panel, the equipment slots stored on leaving, and the options.
#include <gtest/gtest.h>

#include "ScreenTestSupport.h"
#include "core/AppData.h"
#include "core/MyLibrary.h"
#include "engine/render/Image.h"
#include "engine/ui/Scrollbar.h"
#include "play/GameController.h"
#include "screens/AreaPanel.h"
#include "screens/CommonHeader.h"
#include "screens/DownCirclingRankController.h"
#include "screens/EquipController.h"
#include "screens/MenuController.h"
#include "screens/OptionController.h"
#include "screens/StageController2.h"
#include "screens/StageInfoPanel.h"
#include "screens/WeaponCardDataS9.h"
#include "services/AdManager.h"

namespace {

// Canvas points (y from the bottom) of the controls the taps use.
const eng::Vec2 kCentre{375, 667};
// The centre at 375, 667 implies a canvas of 750 by 1334, so an x of 375 is the horizontal middle.
// The taps go to these positions and not to named controls: when a button moves in its scene, its
// point here has to move with it.
const eng::Vec2 kMenuStage{375, 967};
const eng::Vec2 kMenuEquip{220, 767};
const eng::Vec2 kMenuOption{220, 447};
const eng::Vec2 kMenuCredit{530, 447};
const eng::Vec2 kArea1{205, 997};
const eng::Vec2 kStage1{375, 877};
const eng::Vec2 kGo{375, 377};
const eng::Vec2 kStorySkip{655, 1277};
const eng::Vec2 kBackToMenu{375, 187};
const eng::Vec2 kOptionMenu{375, 177};

// gtest builds a fresh fixture for each test, so no harness is shared between tests. The helpers
// return void because the ASSERT_ macros leave a function by a plain return; that return ends the
// helper, not the test that called it.
struct MenuFlow : ::testing::Test {
    eng::HeadlessHarness h{ZOMBIE_TEST_ASSETS};

    /// From the logo to the menu with the terms already agreed to; before() runs once the game-wide state is
    /// up.
    void toMenu(const std::function<void(AppData&)>& before = {}) {
        // IsPress is static and outlives the harness of a single test, so a press left over from
        // an earlier test is cleared before the first scene starts.
        SelectableController::IsPress = false;
        h.engine().StartScene(static_cast<int>(ConstValue::SceneId::Logo));
        // One frame has to run before AppData::Instance() is dereferenced on the next line.
        h.Frames(1);
        AppData& app = *AppData::Instance();
        // Set while the logo is still up, so the title already finds the terms agreed to.
        app.SaveData().SetAgreeConditions(true);
        // An empty function converts to false, so toMenu() without an argument leaves the save as
        // it is. Changes made through it are in place before the title is reached, and so before
        // the screens under test read the save.
        if (before) before(app);
        ASSERT_TRUE(ArriveAt(h, "Title"));
        ASSERT_TRUE(WaitForInterstitials(h));
        for (int i = 0; i < 3; ++i) Tap(h, kCentre);
        ASSERT_TRUE(ArriveAt(h, "Menu"));
        // Reaching the menu scene is not enough: the helper also waits for IsPress to fall back to
        // false, so that a test's first tap on a menu button starts from the released state.
        ASSERT_TRUE(h.RunUntil([] { return !SelectableController::IsPress; }, 200));
        h.Frames(2);
    }
    // Expects the menu to be on screen, as toMenu() leaves it.
    void toStageSelection() {
        Tap(h, kMenuStage);
        ASSERT_TRUE(ArriveAt(h, "Stage"));
        h.Seconds(1);  // the entry from the menu
    }
    template <class T>
    static T* find() {
        // The result is null when there is no such object. The tests look a controller up after
        // the scene change that brings it, and do not carry one over from an earlier scene.
        return eng::GameObject::FindObjectOfType<T>();
    }
    // A null pointer counts as not shown. activeSelf is the object's own switch and does not tell
    // whether a parent is off.
    static bool shown(eng::GameObject* g) { return g && g->activeSelf(); }
};

// The taps build on one another: area button, stage button, Go and the story skip each need the
// panel or scene that the one before has opened.
TEST_F(MenuFlow, FromTheMenuThroughTheStageSelectionIntoAreaOneStageOne) {
    toMenu();
    MenuController* menu = find<MenuController>();
    ASSERT_TRUE(menu);
    EXPECT_FALSE(menu->storyListButton->interactable());  // no story open yet
    EXPECT_FALSE(menu->storyZombieImage->gameObject().activeSelf());
    toStageSelection();
    StageController2* stage = find<StageController2>();
    ASSERT_TRUE(stage);
    EXPECT_EQ(CommonHeader::Instance()->gameObject().activeSelf(), true);  // shown again after the entry
    // A new save: area 1 only, no road drawn.
    for (size_t i = 0; i < stage->areaButtonArray.size(); ++i)
        EXPECT_EQ(shown(stage->areaButtonArray[i].Get()), i == 0) << i;
    for (auto& shadow : stage->shadowArray) EXPECT_FALSE(shadow->gameObject().activeSelf());

    Tap(h, kArea1);
    // Panels are indexed from 0 while AreaId counts from 1, so area 1 is panel 0.
    AreaPanel* area = stage->areaPanelArray[0].Get();
    ASSERT_TRUE(area->gameObject().activeSelf());
    EXPECT_EQ(AppData::Instance()->AreaId, 1);
    EXPECT_TRUE(area->stageArray[0]->gameObject().activeSelf());
    for (size_t i = 1; i < 4; ++i) EXPECT_FALSE(area->stageArray[i]->gameObject().activeSelf()) << i;
    // The switch checked is that of the text's parent, which takes the whole badge with it.
    for (auto& badge : area->rareDropTextArray)
        EXPECT_FALSE(badge->gameObject().parent()->activeSelf());  // first cycle

    Tap(h, kStage1);
    StageInfoPanel* info = stage->stageInfoPanel.Get();
    ASSERT_TRUE(info->gameObject().activeSelf());
    EXPECT_EQ(AppData::Instance()->StageId, 1);
    EXPECT_FALSE(info->clearInfoParent->activeSelf());  // never cleared
    ASSERT_TRUE(info->stageImage->sprite);
    EXPECT_EQ(info->stageImage->sprite->path, "Sprites/S4/Stage/1");

    Tap(h, kGo);
    // A new player hears the prologue first; it is marked seen, and its skip leads into the stage.
    ASSERT_TRUE(ArriveAt(h, "Story", 300));
    // The entry is already there when the story scene is reached, before the skip is tapped, so
    // being marked as seen does not depend on hearing the story to its end.
    const auto& seen = AppData::Instance()->SaveData().OpenStroy();
    EXPECT_EQ(seen, std::vector<int>{1});
    h.Frames(10);
    Tap(h, kStorySkip);
    ASSERT_TRUE(ArriveAt(h, "Game", 900));
    ASSERT_TRUE(find<GameController>());
    EXPECT_FALSE(CommonHeader::Instance());  // the play screen has no header
}

TEST_F(MenuFlow, TheCreditButtonPlaysTheEnding) {
    toMenu();
    Tap(h, kMenuCredit);
    ASSERT_TRUE(ArriveAt(h, "EndRoll", 300));
}

TEST_F(MenuFlow, OpenStageThirtyFourAndABestResult) {
    // The save is filled before the title. The Change calls take area, stage and value, so all
    // four results belong to area 2 stage 3.
    toMenu([](AppData& app) {
        app.SaveData().SetOpenStage({3, 4});
        app.SaveData().ChangeHighEvaluations(2, 3, 2);
        app.SaveData().ChangeHighClearTime(2, 3, 120);
        app.SaveData().ChangeHighKillCount(2, 3, 45);
        app.SaveData().ChangeHighScore(2, 3, 12345);
    });
    toStageSelection();
    StageController2* stage = find<StageController2>();
    for (size_t i = 0; i < stage->areaButtonArray.size(); ++i)
        EXPECT_EQ(shown(stage->areaButtonArray[i].Get()), i < 3) << i;
    // Three open areas are joined by two shadows, one fewer than the area buttons: indexes 0 and 1
    // are on, the rest off.
    for (size_t i = 0; i < stage->shadowArray.size(); ++i)
        EXPECT_EQ(stage->shadowArray[i]->gameObject().activeSelf(), i < 2) << i;
    // OnClick_AreaButton takes the index from 0, so 1 and 2 are areas 2 and 3. With {3, 4} open,
    // area 3 is open up to its fourth stage, and so both panels show all their stage buttons.
    for (int index : {1, 2}) {
        stage->OnClick_AreaButton(index);
        for (auto& button : stage->areaPanelArray[static_cast<size_t>(index)]->stageArray)
            EXPECT_TRUE(button->gameObject().activeSelf());
    }
    // Area 2 stage 3 with two stars: stars 0 and 1 with image 2, and the best results on its panel.
    AreaPanel* area2 = stage->areaPanelArray[1].Get();
    // The stars are looked up by tag below the stage button; index 2 in stageArray is stage 3.
    eng::GameObject* stars = MyLibrary::SelectChildByTag(&area2->stageArray[2]->gameObject(), "Evaluation");
    ASSERT_TRUE(stars);
    EXPECT_TRUE(stars->children()[0]->activeSelf());
    EXPECT_TRUE(stars->children()[1]->activeSelf());
    EXPECT_FALSE(stars->children()[2]->activeSelf());
    EXPECT_EQ(stars->children()[1]->GetComponent<eng::Image>()->sprite->path, "Sprites/Common/evaluation_2");
    EXPECT_EQ(MyLibrary::SelectChildByTag(&area2->stageArray[2]->gameObject(), "Text")
                  ->GetComponent<eng::Text>()
                  ->text,
              "体育館");
    // The loop above ended on area 3, so the area is set back to 2 by hand before a stage is
    // chosen. OnClick_StageButton counts from 1, unlike OnClick_AreaButton: 3 means stage 3.
    AppData::Instance()->AreaId = 2;
    stage->OnClick_StageButton(3);
    StageInfoPanel* info = stage->stageInfoPanel.Get();
    EXPECT_TRUE(info->clearInfoParent->activeSelf());
    EXPECT_TRUE(info->evaluationArray[1]->gameObject().activeSelf());
    EXPECT_FALSE(info->evaluationArray[2]->gameObject().activeSelf());
    // The time is not printed as stored: 120 went into the save and 180 is expected here, while
    // the kill count and the score appear unchanged.
    EXPECT_EQ(info->highTimeText->text, "180");
    EXPECT_EQ(info->highKillCountText->text, "45");
    EXPECT_EQ(info->highScoreText->text, "12345");
    // The picture number runs on across the areas. With four stages to an area, area 2 stage 3
    // gives (2 - 1) * 4 + 3 = 7, just as area 1 stage 1 gives 1.
    EXPECT_EQ(info->stageImage->sprite->path, "Sprites/S4/Stage/7");

    // The direct calls left the stage panel and two area panels open. All three are closed before
    // the next step, which is a real tap at a canvas point again.
    info->OnClick_CloseButton();
    area2->OnClick_CloseButton();
    stage->areaPanelArray[2]->OnClick_CloseButton();
    Tap(h, kBackToMenu);
    ASSERT_TRUE(ArriveAt(h, "Menu"));
}

TEST_F(MenuFlow, TheEquipmentIsStoredOnLeaving) {
    toMenu();
    Tap(h, kMenuEquip);
    ASSERT_TRUE(ArriveAt(h, "Equip"));
    EquipController* equip = find<EquipController>();
    ASSERT_TRUE(equip);
    // The cards are not there at once on arrival; Cards() is indexed with at() further down, which
    // needs them built.
    ASSERT_TRUE(h.RunUntil([&] { return equip->CardsReady(); }, 30));
    ::SaveData& save = AppData::Instance()->SaveData();
    EXPECT_EQ(equip->Slots()[0], (EquipController::IntPair{1, 1}));
    EXPECT_EQ(equip->Slots()[6], (EquipController::IntPair{32, 1}));
    EXPECT_TRUE(equip->tutorialPanelButton->gameObject().activeSelf());  // the first visit
    h.Seconds(1.1);
    equip->OnClick_TutorialPanelButton();

    // Empty the main slot: nothing is stored until the player leaves, then the next weapon moves up.
    equip->OnClick_SelectButton(0);
    ASSERT_TRUE(equip->dialogPanel->activeSelf());
    equip->OnClick_DecisionRemoveButton();
    EXPECT_FALSE(equip->dialogPanel->activeSelf());
    // The screen writes an empty slot as {0, 0}, whereas the save uses an optional without a
    // value.
    EXPECT_EQ(equip->Slots()[0], (EquipController::IntPair{0, 0}));
    ASSERT_TRUE(save.EquipWeapon()[0].has_value());
    EXPECT_EQ(*save.EquipWeapon()[0], (SaveData::IntPair{1, 1}));  // the stored pair is not the slot's
    // The weapon taken out can be chosen again: its card is no longer marked.
    EXPECT_TRUE(equip->Cards().at(1).at(1)->frameButton->interactable());
    EXPECT_FALSE(equip->Cards().at(2).at(1)->frameButton->interactable());  // still in slot 1

    equip->OnClick_MenuButton();
    ASSERT_TRUE(ArriveAt(h, "Menu"));
    // AppData outlives the scene change, so the reference to its save taken on the equipment
    // screen can still be read in the menu.
    ASSERT_TRUE(save.EquipWeapon()[0].has_value());
    // On leaving, the gap is closed: the slots {0, 0}, {2, 1} are stored as {2, 1} followed by an
    // empty entry.
    EXPECT_EQ(*save.EquipWeapon()[0], (SaveData::IntPair{2, 1}));
    EXPECT_FALSE(save.EquipWeapon()[1].has_value());
}

TEST_F(MenuFlow, TheSpecialAndPotionSlotsAreStoredOnLeaving) {
    toMenu([](AppData& app) {
        // Weapon 16 and a stock of 2 for item 36 are put into the save first, since a new save is
        // not relied on to hold them.
        app.SaveData().ChangePossessionWeapon(16, 1, 1);
        app.SaveData().SetPossessionBullet(36, 2);
    });
    Tap(h, kMenuEquip);
    ASSERT_TRUE(ArriveAt(h, "Equip"));
    EquipController* equip = find<EquipController>();
    ASSERT_TRUE(equip);
    ASSERT_TRUE(h.RunUntil([&] { return equip->CardsReady(); }, 30));
    ::SaveData& save = AppData::Instance()->SaveData();
    h.Seconds(1.1);
    equip->OnClick_TutorialPanelButton();
    // The potion slots follow the special weapon's slot, so special + 1 is stored as potions[0]
    // and special + 2 as potions[1].
    const size_t special = EquipController::specialWeaponIndex;
    equip->OnClick_SelectButton(static_cast<int>(special));
    equip->OnClick_ChangeButton(16, 1);
    equip->OnClick_SelectButton(static_cast<int>(special) + 1);  // the first potion slot emptied
    equip->OnClick_DecisionRemoveButton();
    equip->OnClick_SelectButton(static_cast<int>(special) + 2);
    equip->OnClick_ChangeButton(36, 1);
    EXPECT_NE(save.SpecialWeapon(), (SaveData::IntPair{16, 1}));  // not before leaving

    equip->OnClick_MenuButton();
    ASSERT_TRUE(ArriveAt(h, "Menu"));
    EXPECT_EQ(save.SpecialWeapon(), (SaveData::IntPair{16, 1}));
    const auto potions = save.EquipPortion();
    ASSERT_GE(potions.size(), 2u);
    // Potions keep their places, unlike the main weapons: the emptied first slot stays empty and
    // the second does not move up.
    EXPECT_FALSE(potions[0].has_value());
    ASSERT_TRUE(potions[1].has_value());
    EXPECT_EQ(*potions[1], (SaveData::IntPair{36, 1}));
}

TEST_F(MenuFlow, AVideoForAmmunitionPaysOnceHoweverOftenTheOfferIsAccepted) {
    toMenu();
    Tap(h, kMenuEquip);
    ASSERT_TRUE(ArriveAt(h, "Equip"));
    EquipController* equip = find<EquipController>();
    // Two things have to be ready, the cards and a loaded video, as the card's ad button is
    // expected to be usable next.
    ASSERT_TRUE(h.RunUntil([&] { return equip->CardsReady() && AdManager::IsPreparedMovie(); }, 300));
    ::SaveData& save = AppData::Instance()->SaveData();
    // Amounts are checked against this starting count, so the test does not depend on what a new
    // save holds.
    const int before = save.GetPossessionBullet(1);
    EXPECT_TRUE(equip->Cards().at(1).at(1)->adButton->interactable());
    equip->onClick_AdButton(1);
    EXPECT_TRUE(equip->confirmAdPanel->activeSelf());
    EXPECT_EQ(equip->confirmAdText->text, "動画を見て30個もらいますか？");
    // Cancelling pays nothing; the first check in the loop would otherwise find more than before +
    // 30.
    equip->OnClick_CanselAdButton();
    EXPECT_FALSE(equip->confirmAdPanel->activeSelf());
    // Each accepted offer pays once when its video closes: the close handler does not pile up.
    for (int show = 1; show <= 2; ++show) {
        equip->onClick_AdButton(1);
        equip->OnClick_ShowAdButton();
        ASSERT_TRUE(h.RunUntil([&] { return equip->getBulletPanel->activeSelf(); }, 900)) << show;
        // The sum is before + 30 after the first video and before + 60 after the second. If the
        // first show's handler were still attached, the second would pay twice and give before +
        // 90.
        EXPECT_EQ(save.GetPossessionBullet(1), before + 30 * show) << show;
        EXPECT_EQ(equip->getBulletText->text, "パチンコの石を30個もらいました！");
        EXPECT_FALSE(equip->confirmAdPanel->activeSelf());
        EXPECT_FALSE(SelectableController::IsPress);
        equip->OnClick_CloseGetBulletPanel();
        // The next round needs another video loaded before its offer is accepted.
        ASSERT_TRUE(h.RunUntil([&] { return AdManager::IsPreparedMovie(); }, 900)) << show;
    }
    // Read again after the last wait, so a late extra payment would show up here.
    EXPECT_EQ(save.GetPossessionBullet(1), before + 60);
}

TEST_F(MenuFlow, OptionsShowTheSettingsAndLowerTheRank) {
    toMenu([](AppData& app) {
        app.SaveData().SetIsPuniCon(true);
        app.SaveData().SetConfirmPuniCon(false);
        app.SaveData().SetCirclingRank(5);
        app.SaveData().SetMaxCirclingRank(5);
        app.SaveData().SetTextSpeed(20);
    });
    Tap(h, kMenuOption);
    ASSERT_TRUE(ArriveAt(h, "Option"));
    h.Frames(2);
    OptionController* option = find<OptionController>();
    ASSERT_TRUE(option);
    ::SaveData& save = AppData::Instance()->SaveData();
    // A toggle's caption is taken from its first child, so that child has to exist and carry a
    // Text.
    auto label = [](eng::Toggle* t) {
        return t->gameObject().children().front()->GetComponent<eng::Text>()->text;
    };
    EXPECT_TRUE(option->puniConToggle->isOn());
    EXPECT_EQ(label(option->puniConToggle.Get()), "OFF");  // the stick-mode switch on reads "OFF"
    EXPECT_EQ(label(option->tutorialToggle.Get()), "OFF");
    EXPECT_FALSE(save.ConfirmPuniCon());  // opening the screen answers nothing
    // The bar runs against the stored number: 20 stands at 0.8 and 0 at 1.0, which fits 1 - speed
    // / 100. One unit of speed is then 0.01 on the bar, and the 0.795 set below is just half a
    // unit away.
    EXPECT_FLOAT_EQ(option->TextSpeedBar->value(), 0.8f);

    option->TextSpeedBar->SetValue(0.795f);  // within one step: nothing stored
    EXPECT_EQ(save.TextSpeed(), 20);
    option->TextSpeedBar->SetValue(1.0f);
    EXPECT_EQ(save.TextSpeed(), 0);

    option->tutorialToggle->SetIsOn(true);
    EXPECT_EQ(label(option->tutorialToggle.Get()), "ON");
    EXPECT_TRUE(save.MustTutorial());

    // Rank 5 down to 3: the highest rank stays, both badges follow.
    EXPECT_TRUE(option->optionCirclingRankText->gameObject().parent()->activeSelf());
    option->OpenDownCirclingRankController();
    DownCirclingRankController* rank = option->downCirclingRankController.Get();
    ASSERT_TRUE(rank->gameObject().activeSelf());
    // The button stays off while the chosen rank is still the current one; moving the counter to 3
    // turns it on.
    EXPECT_FALSE(rank->confirmButton->interactable());
    // Init sets the count directly in place of taps on the counter; its first argument, 3, is the
    // rank that the question names and the save receives.
    rank->changeCountButtonController->Init(3, 1, 5);
    EXPECT_TRUE(rank->confirmButton->interactable());
    // This step asks the question; the rank is checked in the save after SubmitButton has answered
    // it.
    rank->ConfrimButton();
    EXPECT_EQ(rank->confirmText->text, "周回ランクを3にしますか？");
    rank->SubmitButton();
    EXPECT_EQ(save.CirclingRank(), 3);
    EXPECT_EQ(save.MaxCirclingRank(), 5);
    EXPECT_FALSE(rank->gameObject().activeSelf());
    EXPECT_EQ(option->optionCirclingRankText->text, "周回Rank\n3");
    EXPECT_EQ(CommonHeader::Instance()->circlingRankText->text, "3");

    Tap(h, kOptionMenu);
    ASSERT_TRUE(ArriveAt(h, "Menu"));
}

}  // namespace
