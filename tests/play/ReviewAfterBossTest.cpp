// The review prompt in play: the first clear of area 3's boss stage opens it over the result on the tap
// after the result has run to its end; that tap does nothing else, and the tap after closing it goes on.
#include <gtest/gtest.h>

#include "core/AppData.h"
#include "core/MySceneController.h"
#include "engine/device/Device.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "play/InfoPanel.h"
#include "screens/ReviewController.h"
#include "tests/play/GameSceneHarness.h"

using Step = GameController::clearProcess;

namespace {

bool leaving() {
    using SceneId = ConstValue::SceneId;
    for (SceneId id : {SceneId::Menu, SceneId::Stage, SceneId::Story, SceneId::NowLoading, SceneId::EndRoll})
        if (MySceneController::IsLoadScene(id)) return true;
    return false;
}

TEST(ReviewAfterBoss, TheFirstClearOfArea3sBossOpensThePromptOverTheResult) {
    eng::Device::SetInternetReachability(eng::NetworkReachability::ViaLocalArea);
    play_test::GameScene s(3, 0);
    GameController& gc = s.controller();
    ASSERT_TRUE(s.app().SaveData().IsConfirmReview());
    gc.GoalFlag = true;
    const bool finished = s.harness.RunUntil(
        [&] {
            if (gc.clearProcessState == Step::finished) return true;
            if (gc.clearProcessState == Step::displayLvUp && !gc.clearProcessTimer)
                gc.OnClick_CloseLvUpWindowButton();
            if (gc.clearProcessState == Step::displayBonus && !gc.clearProcessTimer)
                if (eng::Transform* t = gc.infoPanel->transform().Find("BonusWindow/CloseButton"))
                    t->gameObject().GetComponent<eng::Button>()->Press();
            if (!gc.clearProcessTimer) gc.OnClick_NextButton();  // taps skip the count-ups
            return false;
        },
        3000);
    ASSERT_TRUE(finished);
    EXPECT_FALSE(MySceneController::IsLoadScene(ConstValue::SceneId::Review));
    gc.OnClick_NextButton();
    ASSERT_TRUE(
        s.harness.RunUntil([] { return MySceneController::IsLoadScene(ConstValue::SceneId::Review); }, 10));
    EXPECT_FALSE(s.app().SaveData().IsConfirmReview());
    s.harness.Frames(5);
    EXPECT_FALSE(leaving());  // the tap that opened it did nothing else
    auto* review = eng::GameObject::FindObjectOfType<ReviewController>();
    ASSERT_TRUE(review);
    review->OnClick_CloseButton();
    ASSERT_TRUE(
        s.harness.RunUntil([] { return !MySceneController::IsLoadScene(ConstValue::SceneId::Review); }, 10));
    gc.OnClick_NextButton();  // the next tap goes on, and the prompt does not come again
    EXPECT_TRUE(s.harness.RunUntil(leaving, 120));
    EXPECT_FALSE(MySceneController::IsLoadScene(ConstValue::SceneId::Review));
}

}  // namespace
