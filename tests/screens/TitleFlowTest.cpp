// From the logo to the menu: the logo waits for its animation and the menu music, the title asks for the
// terms until they are agreed to (stored), and taps lead through the three title states to the menu
// through the loading scene, or to the next-cycle screen.
#include <gtest/gtest.h>

#include "ScreenTestSupport.h"
#include "core/AnimatorUtil.h"
#include "core/AppData.h"
#include "core/SoundManager.h"
#include "engine/anim/Animator.h"
#include "engine/core/Time.h"
#include "engine/render/Text.h"
#include "engine/ui/Button.h"
#include "screens/CommonHeader.h"
#include "screens/TitleController.h"

namespace {

const eng::Vec2 kCentre{375, 667};
const eng::Vec2 kAgreeToggle{375, 447};
const eng::Vec2 kAgreeButton{375, 337};

TitleController* title() { return eng::GameObject::FindObjectOfType<TitleController>(); }
eng::Animator& titleAnime() { return *title()->titleAnime.Get(); }

void startAt(eng::HeadlessHarness& h) {
    SelectableController::IsPress = false;
    h.engine().StartScene(static_cast<int>(ConstValue::SceneId::Logo));
}

TEST(TitleFlow, LogoThenTermsGateThenThreeTapsToTheMenu) {
    eng::HeadlessHarness h(ZOMBIE_TEST_ASSETS);
    startAt(h);
    h.Frames(30);
    EXPECT_EQ(ActiveSceneName(), "Logo");  // the logo animation is still running
    ASSERT_TRUE(ArriveAt(h, "Title"));
    EXPECT_EQ(eng::Application::targetFrameRate(), 30);
    ASSERT_TRUE(WaitForInterstitials(h));
    EXPECT_FLOAT_EQ(eng::Time::fixedDeltaTime(), 1.0f / 30.0f);
    h.Frames(2);

    // First start: the terms panel, the agree button off until the toggle is on.
    TitleController* t = title();
    ASSERT_TRUE(t);
    EXPECT_TRUE(t->termsPanel->activeSelf());
    EXPECT_FALSE(t->agreeButton->interactable());
    Tap(h, kCentre);  // the panel takes the tap; the title does not move
    EXPECT_FALSE(AnimatorUtil::IsPlay(titleAnime(), "Title1"));
    Tap(h, kAgreeButton);
    EXPECT_TRUE(t->termsPanel->activeSelf());
    Tap(h, kAgreeToggle);
    EXPECT_TRUE(t->termsToggle->isOn());
    EXPECT_TRUE(t->agreeButton->interactable());
    Tap(h, kAgreeButton);
    EXPECT_FALSE(t->termsPanel->activeSelf());
    EXPECT_TRUE(AppData::Instance()->SaveData().AgreeConditions());
    EXPECT_TRUE(SoundManager::Instance()->IsPlayBgm("Title"));
    EXPECT_TRUE(AnimatorUtil::IsPlay(titleAnime(), "Title1"));

    Tap(h, kCentre);
    EXPECT_TRUE(AnimatorUtil::IsPlay(titleAnime(), "Title2"));
    Tap(h, kCentre);
    EXPECT_TRUE(AnimatorUtil::IsPlay(titleAnime(), "Title3"));
    Tap(h, kCentre);
    h.Frames(1);
    EXPECT_TRUE(MySceneController::IsLoadScene(ConstValue::SceneId::NowLoading));
    ASSERT_TRUE(ArriveAt(h, "Menu"));
    // Coming from the title the menu starts its own music once it is loaded, and then releases the buttons.
    ASSERT_TRUE(h.RunUntil([] { return SoundManager::Instance()->IsPlayBgm("Common"); }, 300));
    EXPECT_FALSE(SelectableController::IsPress);

    CommonHeader* header = CommonHeader::Instance();
    ASSERT_TRUE(header);
    h.Frames(2);
    EXPECT_EQ(header->lvText->text, "1");
    EXPECT_EQ(header->staminaText->text, "300 / 300");
}

TEST(TitleFlow, TheAnswerAndTheSettingsSurviveARestart) {
    std::filesystem::path data;
    {
        eng::HeadlessHarness h(ZOMBIE_TEST_ASSETS);
        data = h.dataDir();
        startAt(h);
        ASSERT_TRUE(ArriveAt(h, "Title"));
        ASSERT_TRUE(WaitForInterstitials(h));
        AppData::Instance()->ChangeBgmVolume(0.5f);
        Tap(h, kAgreeToggle);
        Tap(h, kAgreeButton);
        ASSERT_TRUE(AppData::Instance()->SaveData().AgreeConditions());
        std::filesystem::copy(data, data.string() + "-kept", std::filesystem::copy_options::recursive);
    }
    eng::EngineOptions opts;
    opts.dataDir = data.string() + "-kept";
    {
        eng::HeadlessHarness h(ZOMBIE_TEST_ASSETS, opts);
        startAt(h);
        ASSERT_TRUE(ArriveAt(h, "Title"));
        h.Frames(2);
        EXPECT_FALSE(title()->termsPanel->activeSelf());
        EXPECT_TRUE(AnimatorUtil::IsPlay(titleAnime(), "Title1"));
        EXPECT_FLOAT_EQ(AppData::Instance()->SaveData().BgmVolume(), 0.5f);
        EXPECT_FLOAT_EQ(SoundManager::Instance()->BgmVolume, 0.4f);
    }
    std::filesystem::remove_all(opts.dataDir);
}

TEST(TitleFlow, WithANewCycleOnOfferTheTitleLeadsToTheNextCycleScreen) {
    eng::HeadlessHarness h(ZOMBIE_TEST_ASSETS);
    startAt(h);
    h.Frames(1);
    AppData::Instance()->SaveData().SetAgreeConditions(true);
    AppData::Instance()->SaveData().SetNextCirclingFlag(true);
    ASSERT_TRUE(ArriveAt(h, "Title"));
    ASSERT_TRUE(WaitForInterstitials(h));
    EXPECT_TRUE(SoundManager::Instance()->IsPlayBgm("Title"));
    Tap(h, kCentre);
    Tap(h, kCentre);
    Tap(h, kCentre);
    ASSERT_TRUE(ArriveAt(h, "NextCircling", 10));
    EXPECT_FALSE(SoundManager::Instance()->IsPlayBGM());
}

}  // namespace
