// The review prompt over the result: offered once in the game's life and only online (what Open answers,
// step by step, and what the store holds on disk), and the real review scene's buttons.
#include <gtest/gtest.h>

#include "ScreenTestSupport.h"
#include "core/AppData.h"
#include "engine/device/Device.h"
#include "engine/prefs/Prefs.h"
#include "screens/ReviewController.h"

namespace {

// Each test gets its own headless engine and AppData, then drives ReviewController through Open
// and the scene's button handlers. The network state is a static setting of the device, so
// TearDown puts it back online for whatever test runs next. Member order matters: the harness is
// built before the AppData object created after it.
struct ReviewPrompt : ::testing::Test {
    eng::HeadlessHarness h{ZOMBIE_TEST_ASSETS};
    AppData* app = eng::GameObject::Create("AppData")->AddComponent<AppData>();
    void TearDown() override { eng::Device::SetInternetReachability(eng::NetworkReachability::ViaLocalArea); }
    static void online(bool on) {
        eng::Device::SetInternetReachability(on ? eng::NetworkReachability::ViaLocalArea
                                                : eng::NetworkReachability::NotReachable);
    }
    // Builds a second Prefs on the same file, so the answer comes from what was written and not
    // from the live instance. A missing key reads as 1, which counts as still due.
    bool dueOnDisk() const {
        return eng::Prefs(eng::Prefs::Instance().file()).GetInt(SaveData::KEY_IS_CONFIRM_REVIEW, 1) > 0;
    }
    ReviewController* review() { return eng::GameObject::FindObjectOfType<ReviewController>(); }
    void closeReview() {
        ASSERT_TRUE(review());
        review()->OnClick_CloseButton();
        ASSERT_TRUE(
            h.RunUntil([] { return !MySceneController::IsLoadScene(ConstValue::SceneId::Review); }, 10));
    }
};

TEST_F(ReviewPrompt, OfferedOnceAndOnlyOnline) {
    struct Step {
        const char* what;
        bool online;
        bool opens;
    };
    // The steps share one save and depend on their order: the offer is due going into the first
    // three and spent from the fourth on.
    const Step steps[] = {
        {"offline: not now, still due", false, false},
        {"offline again", false, false},
        {"the first online clear", true, true},
        {"the next online clear", true, false},
        {"offline after", false, false},
        {"online once more", true, false},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        online(s.online);
        // Read before Open, which spends the offer when it opens. Step one gives true && !false,
        // still due; step three gives true && !true, spent.
        const bool wasDue = app->SaveData().IsConfirmReview();
        EXPECT_EQ(ReviewController::Open(), s.opens);
        EXPECT_EQ(app->SaveData().IsConfirmReview(), wasDue && !s.opens);
        EXPECT_EQ(dueOnDisk(), app->SaveData().IsConfirmReview());  // written before the scene loads
        h.Frames(3);
        EXPECT_EQ(MySceneController::IsLoadScene(ConstValue::SceneId::Review), s.opens);
        if (s.opens) closeReview();
    }
}

TEST_F(ReviewPrompt, TheSceneOpensTheStorePageOrSaysItIsOffline) {
    ASSERT_TRUE(ReviewController::Open());
    ASSERT_TRUE(h.RunUntil([this] { return review() != nullptr; }, 10));
    h.Frames(2);
    ReviewController* r = review();
    ASSERT_TRUE(r->offlineNotice);
    EXPECT_FALSE(r->offlineNotice->activeSelf());
    SelectableController::IsPress = true;
    h.Frames(1);

    online(false);
    r->OnClick_ReviewButton();
    EXPECT_TRUE(r->offlineNotice->activeSelf());  // says so, and stays open
    h.Frames(3);
    EXPECT_TRUE(MySceneController::IsLoadScene(ConstValue::SceneId::Review));

    online(true);
    r->OnClick_ReviewButton();
    EXPECT_EQ(eng::Device::LastOpenedURL(),
              "https://www.example.com/store/apps/details?id=com.example.zombie");
    // The scene goes away by itself once the store page is opened; the close button is not pressed
    // here.
    ASSERT_TRUE(h.RunUntil([] { return !MySceneController::IsLoadScene(ConstValue::SceneId::Review); }, 10));
    // Still online, so this refusal comes from the spent offer and not from the network.
    EXPECT_FALSE(ReviewController::Open());  // never twice
}

}  // namespace
