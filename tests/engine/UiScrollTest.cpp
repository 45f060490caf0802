// Scroll views: normalized position, dragging, inertia, the elastic edge, clamping, linked
// scrollbars, and buttons on the content that lose their click to a drag.
#include <gtest/gtest.h>

#include "UiTestSupport.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Scrollbar.h"

using namespace eng;
using namespace uitest;

namespace {
/// A 400 x 400 view at the screen centre onto a 400 x 1000 column hanging from its top edge.
struct ScrollScene {
    ScrollRect* scroll;
    RectTransform* content;
    ScrollScene(ScrollRect::MovementType type) {
        Canvas* c = makeCanvas();
        Image* view = makeImage("view", c->transform(), {375, 667}, {400, 400});
        scroll = view->gameObject().AddComponent<ScrollRect>();
        auto* go = GameObject::Create("content", &view->transform(), true);
        content = go->rectTransform();
        content->anchorMin = content->anchorMax = {0.5f, 1};
        content->pivot = {0.5f, 1};
        content->sizeDelta = {400, 1000};
        scroll->content = content;
        scroll->horizontal = false;
        scroll->movementType = type;
    }
    float y() const { return content->anchoredPosition.y; }
};
}  // namespace

TEST(UiScroll, NormalizedPosition) {
    HeadlessHarness h;
    ScrollScene s(ScrollRect::MovementType::Elastic);
    EXPECT_FLOAT_EQ(s.scroll->verticalNormalizedPosition(), 1);  // the top is in view
    s.scroll->SetVerticalNormalizedPosition(0);
    EXPECT_FLOAT_EQ(s.y(), 600);
    EXPECT_FLOAT_EQ(s.scroll->verticalNormalizedPosition(), 0);
    s.scroll->SetVerticalNormalizedPosition(0.25f);
    EXPECT_FLOAT_EQ(s.y(), 450);
    // Horizontal scrolling is off, and the content is no wider than the view.
    s.scroll->SetHorizontalNormalizedPosition(1);
    EXPECT_FLOAT_EQ(s.content->anchoredPosition.x, 0);
    // Content shorter than the view: it counts as filling the view.
    s.content->sizeDelta = {400, 100};
    s.content->anchoredPosition = {};
    EXPECT_FLOAT_EQ(s.scroll->verticalNormalizedPosition(), 0);
}

TEST(UiScroll, DragInertiaAndReports) {
    HeadlessHarness h;
    ScrollScene s(ScrollRect::MovementType::Elastic);
    std::vector<Vec2> reports;
    s.scroll->onValueChanged.AddListener([&](Vec2 p) { reports.push_back(p); });
    h.Frames(1);
    // 200 up in 4 moves: the content follows from where the drag began (after the first 50).
    drag(h, {375, 600}, {375, 800}, 4, false);
    EXPECT_FLOAT_EQ(s.y(), 150);
    EXPECT_GT(s.scroll->velocity().y, 0);
    Input::FeedPointer(0, TouchPhase::Ended, {375, 800});
    h.Frames(1);
    float atRelease = s.y();
    h.Seconds(3);
    EXPECT_GT(s.y(), atRelease);  // glided on
    EXPECT_EQ(s.scroll->velocity(), Vec2());
    float settled = s.y();
    h.Frames(5);
    EXPECT_FLOAT_EQ(s.y(), settled);
    ASSERT_FALSE(reports.empty());
    EXPECT_NEAR(reports.back().y, 1 - settled / 600, 1e-4f);

    // Without inertia it stops where the finger left it.
    s.scroll->inertia = false;
    s.scroll->SetVerticalNormalizedPosition(1);
    drag(h, {375, 600}, {375, 800}, 4);
    h.Seconds(1);
    EXPECT_FLOAT_EQ(s.y(), 150);
}

TEST(UiScroll, ElasticEdgeSpringsBackAndClampedStops) {
    HeadlessHarness h;
    {
        ScrollScene s(ScrollRect::MovementType::Elastic);
        h.Frames(1);
        // Pulled down past the top by 200: it follows less than the finger.
        drag(h, {375, 800}, {375, 550}, 5, false);
        EXPECT_LT(s.y(), 0);
        EXPECT_GT(s.y(), -200);
        Input::FeedPointer(0, TouchPhase::Ended, {375, 550});
        h.Frames(1);
        h.Seconds(1);
        EXPECT_NEAR(s.y(), 0, 0.5f);
        EXPECT_EQ(s.scroll->velocity(), Vec2());
        GameObject::Destroy(&s.scroll->gameObject().transform().root()->gameObject());
        h.Frames(1);
    }
    ScrollScene s(ScrollRect::MovementType::Clamped);
    h.Frames(1);
    drag(h, {375, 800}, {375, 550}, 5);
    EXPECT_FLOAT_EQ(s.y(), 0);
    // Flung upwards hard, it stops at the bottom edge.
    drag(h, {375, 480}, {375, 860}, 2);
    h.Seconds(2);
    EXPECT_FLOAT_EQ(s.y(), 600);
}

TEST(UiScroll, LinkedScrollbarAndButtonsOnTheContent) {
    HeadlessHarness h;
    ScrollScene s(ScrollRect::MovementType::Clamped);
    Canvas* c = s.scroll->GetComponentInParent<Canvas>();
    Image* bar = makeImage("bar", c->transform(), {650, 667}, {40, 400});
    auto* handle = makeImage("handle", bar->transform(), {650, 667}, {0, 0});
    auto* sb = bar->gameObject().AddComponent<Scrollbar>();
    sb->SetDirection(Scrollbar::Direction::BottomToTop);
    sb->handleRect = handle->gameObject().rectTransform();
    s.scroll->verticalScrollbar = sb;
    s.scroll->SetEnabled(false);
    s.scroll->SetEnabled(true);  // picks up the scrollbar
    h.Frames(1);
    EXPECT_FLOAT_EQ(sb->size(), 0.4f);
    EXPECT_FLOAT_EQ(sb->value(), 1);
    sb->SetValue(0);
    EXPECT_FLOAT_EQ(s.y(), 600);
    s.scroll->SetVerticalNormalizedPosition(0.5f);
    h.Frames(1);
    EXPECT_FLOAT_EQ(sb->value(), 0.5f);

    // A button on the content: a tap clicks it, a drag starting on it scrolls instead.
    s.scroll->SetVerticalNormalizedPosition(1);
    h.Frames(1);
    int clicks = 0;
    Image* row = makeImage("row", s.content->transform(), {375, 767}, {300, 100});
    row->gameObject().AddComponent<Button>()->onClick.AddListener([&] { ++clicks; });
    tap(h, {375, 767});
    EXPECT_EQ(clicks, 1);
    drag(h, {375, 767}, {375, 867}, 4);
    EXPECT_EQ(clicks, 1);
    EXPECT_GT(s.y(), 0);
}
