// The scroll views on the fake clock: the three-stop cycle (enter, rest, leave, loop), Skip and Back from
// the rest position, durations by the target's size, pause and resume, and the argument errors.
#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "core/ArgumentError.h"
#include "engine/app/HeadlessHarness.h"
#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"
#include "screens/ScrollCredit.h"
#include "screens/ScrollImageCustom.h"
#include "screens/ScrollTextCustom.h"

namespace {

constexpr float kRestX = 375, kY = 600, kWidth = 300;

struct ScrollViews : ::testing::Test {
    eng::HeadlessHarness h{ZOMBIE_TEST_ASSETS};
    eng::GameObject* viewObj = eng::GameObject::Create("View", nullptr, true);
    eng::GameObject* targetObj = eng::GameObject::Create("Target", nullptr, true);
    ScrollTextCustom* view = nullptr;
    std::vector<int> reached;  // Index at every end of a move

    void SetUp() override {
        eng::Application::SetTargetFrameRate(30);  // as the title sets it: Seconds() counts frames of 1/30 s
        viewObj->transform().SetPosition({kRestX, kY, 0});
        targetObj->rectTransform()->sizeDelta = {kWidth, 100};
        auto* text = targetObj->AddComponent<eng::Text>();
        view = viewObj->AddComponent<ScrollTextCustom>();
        view->DefaultStartAnimation = false;
        view->ScrollTarget = text;
        view->TargetPostionList.assign(3, eng::Vec3{});
        view->SetTargetPos(1);
        view->NextInitialize();
        view->OnEndScroll = [this] { reached.push_back(view->Index()); };
        h.Frames(1);
    }
    float x() const { return targetObj->transform().position().x; }
};

TEST_F(ScrollViews, ThreeStopsEnterRestLeaveAndLoop) {
    EXPECT_FLOAT_EQ(view->TargetPostionList[0].x, kRestX + kWidth);
    EXPECT_FLOAT_EQ(view->TargetPostionList[2].x, kRestX - kWidth);
    view->SetText("ヒント", true);
    EXPECT_EQ(static_cast<eng::Text*>(view->ScrollTarget.Get())->text, "ヒント");
    EXPECT_FLOAT_EQ(x(), kRestX + kWidth);  // jumps to stop 0
    EXPECT_EQ(view->Index(), 1);
    h.Seconds(0.9);
    EXPECT_FLOAT_EQ(x(), kRestX + kWidth);  // still waiting out the delay
    h.Seconds(0.6);                         // half-way through the move: ease-out exponential is nearly there
    EXPECT_LT(x(), kRestX + kWidth * 0.1f);
    EXPECT_GT(x(), kRestX);
    h.Seconds(0.6);
    EXPECT_FLOAT_EQ(x(), kRestX);
    EXPECT_EQ(reached, (std::vector<int>{1}));
    h.Seconds(0.8);
    EXPECT_FLOAT_EQ(x(), kRestX);  // rests for the delay, then goes on by itself
    h.Frames(30);
    EXPECT_NEAR(x(), kRestX - kWidth, 2);  // nearly at the exit
    EXPECT_EQ(reached, (std::vector<int>{1}));
    h.Frames(4);  // there: the loop jumps back to stop 0 at once and starts again
    EXPECT_EQ(reached, (std::vector<int>{1, 2}));
    EXPECT_FLOAT_EQ(x(), kRestX + kWidth);
    EXPECT_EQ(view->Index(), 1);
}

TEST_F(ScrollViews, SkipAndBackLeaveFromTheRestAtOnce) {
    view->IsAutoNext = false;
    view->IsLoop = false;
    view->Scroll(true);
    h.Seconds(2.2);
    ASSERT_FLOAT_EQ(x(), kRestX);
    view->Skip();  // leaves to the left without delay
    EXPECT_EQ(view->Index(), 2);
    EXPECT_FLOAT_EQ(view->Delay, 0);
    h.Frames(3);
    EXPECT_LT(x(), kRestX - kWidth * 0.1f);
    h.Seconds(1.1);
    EXPECT_FLOAT_EQ(x(), kRestX - kWidth);
    EXPECT_EQ(reached, (std::vector<int>{1, 2}));

    view->NextInitialize();
    view->Scroll(true);  // from the last stop: back to stop 0, in again
    EXPECT_FLOAT_EQ(x(), kRestX + kWidth);
    h.Seconds(1.2);
    ASSERT_FLOAT_EQ(x(), kRestX);
    view->Back();  // leaves to the right without delay
    EXPECT_FLOAT_EQ(view->TargetPostionList[2].x, kRestX + kWidth);
    h.Frames(3);
    EXPECT_GT(x(), kRestX + kWidth * 0.1f);
    h.Seconds(1.1);
    EXPECT_FLOAT_EQ(x(), kRestX + kWidth);
    EXPECT_EQ(reached, (std::vector<int>{1, 2, 1, 2}));

    view->BackShowInitialize();  // the previous card comes in from the left
    EXPECT_FLOAT_EQ(view->TargetPostionList[0].x, kRestX - kWidth);
    EXPECT_FLOAT_EQ(view->TargetPostionList[2].x, kRestX - kWidth);
}

TEST_F(ScrollViews, ACallbackThatStartsAMoveIsNotUndone) {
    // The carousel's way: at the exit the callback loads the next card and scrolls it in; the base's own
    // continuation (no loop here) leaves that move alone.
    view->IsLoop = false;
    view->Delay = 0;
    view->OnEndScroll = [this] {
        reached.push_back(view->Index());
        if (view->Index() == 2) view->SetText("次", true);
    };
    view->Scroll(true);
    h.Seconds(3.3);
    EXPECT_EQ(reached, (std::vector<int>{1, 2, 1}));
    EXPECT_EQ(static_cast<eng::Text*>(view->ScrollTarget.Get())->text, "次");
}

TEST_F(ScrollViews, SizeXTimesTheWidthAndPauseHoldsTheMove) {
    view->Pause();  // nothing moves: nothing happens
    view->Restart();
    view->TimeType = ScrollPatternType::SizeX;
    view->Speed = 10;  // 300 wide: 3 s
    view->Delay = 0;
    view->EaseType = eng::EaseType::Linear;
    view->IsAutoNext = false;
    view->Scroll(true);
    h.Seconds(1.5);
    const float half = x();
    EXPECT_NEAR(half, kRestX + kWidth / 2, kWidth * 0.05f);
    view->Pause();
    h.Seconds(2);
    EXPECT_FLOAT_EQ(x(), half);
    view->Restart();
    h.Seconds(1.6);
    EXPECT_FLOAT_EQ(x(), kRestX);
    EXPECT_EQ(reached, (std::vector<int>{1}));

    view->StopAnimation();
    EXPECT_FALSE(view->IsAutoNext);
    EXPECT_FALSE(view->IsLoop);
}

TEST_F(ScrollViews, BadStopsAndTargetsAreRefused) {
    EXPECT_THROW(view->SetTargetPos(3), ArgumentError);
    EXPECT_THROW(view->SetTargetPos(-1), ArgumentError);
    auto* image = eng::GameObject::Create("Figure")->AddComponent<ScrollImageCustom>();
    image->ScrollTarget = &eng::GameObject::Create("Plain")->transform();  // no rectangle
    image->TargetPostionList.assign(3, eng::Vec3{});
    EXPECT_THROW(image->NextInitialize(), std::runtime_error);
}

TEST(ScrollImage, AMissingLayerIsHiddenAndTheOthersTakeTheirColours) {
    eng::HeadlessHarness h{ZOMBIE_TEST_ASSETS};
    auto* view = eng::GameObject::Create("Figure", nullptr, true)->AddComponent<ScrollImageCustom>();
    eng::Image* layers[3];
    for (auto*& l : layers)
        l = eng::GameObject::Create("Layer", &view->transform(), true)->AddComponent<eng::Image>();
    view->BodyImage = layers[0];
    view->HairImage = layers[1];
    view->ClothesImage = layers[2];
    auto sprite = std::make_shared<eng::Sprite>(nullptr, eng::Rect(0, 0, 1, 1));
    const eng::Color red{1, 0, 0, 1}, blue{0, 0, 1, 1};
    view->SetData(sprite, nullptr, sprite, red, blue, false);
    EXPECT_TRUE(layers[0]->gameObject().activeSelf());
    EXPECT_FALSE(layers[1]->gameObject().activeSelf());
    EXPECT_TRUE(layers[2]->gameObject().activeSelf());
    EXPECT_EQ(layers[2]->sprite, sprite);
    EXPECT_EQ(layers[2]->color, blue);
    view->SetData(sprite, sprite, sprite, red, blue, false);
    EXPECT_TRUE(layers[1]->gameObject().activeSelf());
    EXPECT_EQ(layers[1]->color, red);
}

TEST(ScrollCreditLine, CrossesFromBeyondTheRightEdgeToBeyondTheLeft) {
    eng::HeadlessHarness h{ZOMBIE_TEST_ASSETS};
    eng::Application::SetTargetFrameRate(30);
    auto* line = eng::GameObject::Create("Line", nullptr, true)->AddComponent<ScrollCredit>();
    line->transform().SetPosition({375, 400, 0});
    line->DefaultStartAnimation = false;
    auto* group = eng::GameObject::Create("Group", &line->transform(), true);
    auto* value = eng::GameObject::Create("Value", &group->transform(), true)->AddComponent<eng::Text>();
    value->gameObject().rectTransform()->sizeDelta = {200, 50};
    auto* effect = eng::GameObject::Create("Effect", &group->transform(), true)->rectTransform();
    line->ScrollTarget = &group->transform();
    line->Value = value;
    line->Effect = effect;
    line->TargetPostionList.assign(3, eng::Vec3{375, 400, 0});
    line->Init("制作", true);
    EXPECT_EQ(value->text, "制作");
    EXPECT_FLOAT_EQ(group->transform().localScale().x, 0);  // hidden until laid out
    h.Frames(2);
    EXPECT_FLOAT_EQ(group->transform().localScale().x, 1);
    EXPECT_FLOAT_EQ(line->TargetPostionList[0].x, 100 + 750);
    EXPECT_FLOAT_EQ(line->TargetPostionList[2].x, -100);
    EXPECT_FLOAT_EQ(effect->rect().width, 200);
    EXPECT_EQ(line->Index(), 1);
}

}  // namespace
