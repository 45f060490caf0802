// The zero-stamina dialog in play: its opening, the energy drink (play stays paused until the resume button)
// and giving up (play goes on, the dialog never comes back, retries are gone).
#include <gtest/gtest.h>

#include "core/AppData.h"
#include "engine/render/Image.h"
#include "screens/Guage.h"
#include "tests/play/GameSceneHarness.h"

using S = ConstValue::GameStatus;

namespace {
struct ZeroStamina : play_test::GameScene {
    // Runs the action at once, so each test starts with the panel shown and the dialog still
    // closed.
    ZeroStamina() : GameScene(1, 1) {
        app().Stamina = 0;
        controller().zeroStaminaAction();
    }
};
}  // namespace

TEST(ZeroStamina, DialogOpensAfterTheDimmingAndHaltsPlay) {
    ZeroStamina z;
    GameController& gc = z.controller();
    EXPECT_TRUE(gc.zeroStaminaFlag);
    EXPECT_TRUE(gc.StopFlag);
    EXPECT_TRUE(gc.PauseFlag);
    EXPECT_EQ(gc.NowGameStatus(), S::Stop);
    EXPECT_TRUE(gc.zeroStaminaPanel->gameObject().activeSelf());
    EXPECT_FALSE(gc.zeroStaminaDialog->activeSelf());
    EXPECT_FALSE(gc.rejectionMovieButton->interactable());
    // Read before the wait, so the comparison at the end covers the whole dimming.
    int64_t ticks = gc.TimeLimitTimer->Count();
    // Long enough for the dimming to finish; before it the dialog is inactive and the give-up
    // button cannot be pressed.
    z.harness.Seconds(2.6);
    EXPECT_TRUE(gc.zeroStaminaDialog->activeSelf());
    EXPECT_NEAR(gc.zeroStaminaPanel->color.a, 1, 0.01f);
    EXPECT_TRUE(gc.rejectionMovieButton->interactable());
    EXPECT_EQ(gc.TimeLimitTimer->Count(), ticks);
}

TEST(ZeroStamina, EnergyDrinkRefillsAndWaitsForResume) {
    ZeroStamina z;
    GameController& gc = z.controller();
    auto& save = z.app().SaveData();
    // The stock is set before the dialog opens, because the button label checked after the wait
    // shows this number.
    save.SetEnergyDrink(2);
    z.harness.Seconds(2.6);
    EXPECT_TRUE(gc.confirmEnergyDrinkButtonArray[0]->interactable());
    EXPECT_EQ(gc.confirmEnergyDrinkButtonText->text, "エナジードリンクを飲む(残り2本)");
    gc.OnClick_ConfirmEnergyDrinkButton(true);
    EXPECT_TRUE(gc.confirmEnergyDrinkPanel->activeSelf());
    EXPECT_EQ(gc.confirmEnergyDrinkText->text, "エナジードリンクを1本飲みますか？\n(残り2本)");
    gc.OnClick_UseEnergyDrinkButton();
    // One of the two drinks is spent by the use button; the confirm step before it only opened the
    // panel.
    EXPECT_EQ(save.EnergyDrink(), 1);
    EXPECT_FLOAT_EQ(z.app().Stamina, static_cast<float>(z.app().LvData().Stamina));
    EXPECT_FALSE(gc.zeroStaminaFlag);
    // The stop ends here but the pause does not: the status moves from Stop to Pause, and a
    // further call is needed to reach Playing.
    EXPECT_FALSE(gc.StopFlag);
    EXPECT_FALSE(gc.zeroStaminaDialog->activeSelf());
    // Still paused, behind the pause panel, until the resume button.
    EXPECT_TRUE(gc.pausePanel->activeSelf());
    EXPECT_EQ(gc.NowGameStatus(), S::Pause);
    int64_t ticks = gc.TimeLimitTimer->Count();
    z.harness.Seconds(2);
    EXPECT_EQ(gc.TimeLimitTimer->Count(), ticks);
    gc.OnClick_RestartButton();
    EXPECT_EQ(gc.NowGameStatus(), S::Playing);
    z.harness.Seconds(1.2);
    // Two counts arrive within 1.2 seconds of resuming, so the expected value is not simply the
    // whole seconds elapsed: a count of 40 would become 42.
    EXPECT_EQ(gc.TimeLimitTimer->Count(), ticks + 2);
}

TEST(ZeroStamina, GivingUpResumesPlayForGood) {
    ZeroStamina z;
    GameController& gc = z.controller();
    // Registered before giving up, so that the call has a retry button in its list to disable.
    auto retry = eng::GameObject::Create("Retry", &gc.transform())->AddComponent<eng::Button>();
    gc.retryButtonList.emplace_back(retry);
    z.harness.Seconds(2.6);
    gc.OnClick_RejectionMovieButton();
    // Unlike the drink, giving up goes straight to Playing with no resume button in between.
    EXPECT_EQ(gc.NowGameStatus(), S::Playing);
    EXPECT_FALSE(gc.PauseFlag);
    // Staying true is what separates this path from the drink, which clears the flag.
    EXPECT_TRUE(gc.zeroStaminaFlag);  // the dialog does not come back
    EXPECT_FALSE(gc.zeroStaminaDialog->activeSelf());
    EXPECT_FALSE(retry->interactable());
}
