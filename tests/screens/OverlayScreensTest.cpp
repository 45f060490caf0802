// The review prompt offered once and only online, the stick-mode question, and the level-up card.
#include <gtest/gtest.h>

#include "ScreenTestSupport.h"
#include "core/AppData.h"
#include "engine/device/Device.h"
#include "engine/render/Text.h"
#include "screens/LvUpPlayerObj.h"
#include "screens/ReviewController.h"
#include "screens/StartPuniConCheckController.h"

namespace {

// The members are built in this order, and h has to come first because creating the AppData object
// needs the running engine. The tests start no scene of the game and create the objects they need
// by hand.
struct Overlays : ::testing::Test {
    eng::HeadlessHarness h{ZOMBIE_TEST_ASSETS};
    AppData* app = eng::GameObject::Create("AppData")->AddComponent<AppData>();
    // The reachability is set through a static call and would carry over to later tests; TearDown
    // also runs when an assertion has ended a test early.
    void TearDown() override { eng::Device::SetInternetReachability(eng::NetworkReachability::ViaLocalArea); }
};

TEST_F(Overlays, TheReviewPromptIsOfferedOnceAndOnlyOnline) {
    eng::Device::SetInternetReachability(eng::NetworkReachability::NotReachable);
    // An offline attempt opens nothing and does not use up the one offer, so the online call
    // further down still succeeds.
    EXPECT_FALSE(ReviewController::Open());
    EXPECT_TRUE(app->SaveData().IsConfirmReview());  // still due
    eng::Device::SetInternetReachability(eng::NetworkReachability::ViaLocalArea);
    EXPECT_TRUE(ReviewController::Open());
    EXPECT_FALSE(app->SaveData().IsConfirmReview());
    // Open() answers before the scene has come up, so the load is waited for.
    ASSERT_TRUE(h.RunUntil([] { return MySceneController::IsLoadScene(ConstValue::SceneId::Review); }, 10));
    EXPECT_FALSE(ReviewController::Open());

    // Built without a game object, since only the address made from androidID is checked.
    ReviewController review;
    review.androidID = "com.example.test";
    EXPECT_EQ(review.StoreUrl(), "https://www.example.com/store/apps/details?id=com.example.test");
}

TEST_F(Overlays, TheStickQuestionStoresTheModeAndClosesItsScene) {
    auto* check = eng::GameObject::Create("Check")->AddComponent<StartPuniConCheckController>();
    auto* label = eng::GameObject::Create("Label", nullptr, true)->AddComponent<eng::Text>();
    check->toggleText = label;
    SelectableController::IsPress = true;
    h.Frames(1);
    EXPECT_FALSE(SelectableController::IsPress);  // released at its start
    // The caption is the reverse of the stored mode: true is saved as true and reads "OFF".
    check->OnClick_PuniConToggle(true);
    EXPECT_EQ(label->text, "OFF");
    EXPECT_TRUE(app->SaveData().IsPuniCon());
    check->OnClick_PuniConToggle(false);
    EXPECT_EQ(label->text, "ON");
    EXPECT_FALSE(app->SaveData().IsPuniCon());
    EXPECT_TRUE(app->SaveData().ConfirmPuniCon());  // answered
    check->OnClick_CloseButton();
    EXPECT_FALSE(check->gameObject().activeSelf());
    EXPECT_EQ(app->PuniConCheck, nullptr);
}

TEST_F(Overlays, TheStickQuestionsCloseRunsWhatTheAskerLeftOnce) {
    int closes = 0;
    EXPECT_TRUE(app->StartPuniConCheck([&] { ++closes; }));
    // Had this second function been kept, closing would add 10, alone or on top of the 1 expected
    // below.
    EXPECT_FALSE(app->StartPuniConCheck([&] { closes += 10; }));  // asked before: nothing is kept
    auto* check = eng::GameObject::Create("Check")->AddComponent<StartPuniConCheckController>();
    check->OnClick_CloseButton();
    EXPECT_EQ(closes, 1);
    EXPECT_FALSE(app->PuniConCheck);
    check->OnClick_CloseButton();  // a second close has nothing left to run
    EXPECT_EQ(closes, 1);
}

TEST_F(Overlays, TheLevelUpCardShowsBothMaxima) {
    auto* card = eng::GameObject::Create("Card")->AddComponent<LvUpPlayerObj>();
    auto* before = eng::GameObject::Create("Before", nullptr, true)->AddComponent<eng::Text>();
    auto* after = eng::GameObject::Create("After", nullptr, true)->AddComponent<eng::Text>();
    card->Hp = {before, after};
    // The card shows the maxima for 1 and for 5, the second and third arguments, both looked up
    // with the first.
    card->Init(1, 1, 5);
    EXPECT_EQ(before->text, std::to_string(app->GetMaxHp(1, 1)));
    EXPECT_EQ(after->text, std::to_string(app->GetMaxHp(1, 5)));
    // Without this, two equal maxima would let a card with its texts swapped pass.
    EXPECT_NE(before->text, after->text);
}

}  // namespace
