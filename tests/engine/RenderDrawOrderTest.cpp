// The drawing order numbered without drawing (headless, no screenshot) is kept between frames
// while nothing changed; every kind of change must show in the next answer, the same numbers a
// numbering from scratch gives.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/render/FrameRenderer.h"
#include "tests/engine/RenderTestUtil.h"

using namespace eng;
using namespace rendertest;

namespace {
// The pointers own nothing. A case that destroys an object must clear its pointer here, or
// orders() would read freed memory.
struct UiScene {
    Canvas* a;
    Canvas* b;
    Image* a1;
    Image* a2;
    Image* b1;
    Canvas* nested;  // under a, its own canvas without sorting of its own
    Image* n1;
};

// Children of A are numbered in sibling order and B follows with its higher sorting order: A1 is
// 0, A2 is 1, N1 is 2 and B1 is 3.
UiScene makeScene() {
    UiScene s;
    s.a = MakeCanvas("A", 0);
    s.b = MakeCanvas("B", 1);
    s.a1 = MakeImage(s.a->transform(), {100, 100}, {10, 10}, Color::white(), "A1");
    s.a2 = MakeImage(s.a->transform(), {100, 100}, {10, 10}, Color::white(), "A2");
    s.b1 = MakeImage(s.b->transform(), {100, 100}, {10, 10}, Color::white(), "B1");
    auto* ng = GameObject::Create("Nested", &s.a->transform(), true);
    s.nested = ng->AddComponent<Canvas>();
    // This value has no effect until overrideSorting is set. Then 5 beats B's 1 and N1 moves
    // behind B1 in the numbering.
    s.nested->sortingOrder = 5;
    s.n1 = MakeImage(ng->transform(), {100, 100}, {10, 10}, Color::white(), "N1");
    return s;
}

/// The drawing orders of the scene's images; -1 for one a case destroyed (its pointer is cleared).
std::vector<int> orders(const UiScene& s) {
    auto order = [](const Image* i) { return i ? i->drawOrder() : -1; };
    return {order(s.a1), order(s.a2), order(s.b1), order(s.n1)};
}
}  // namespace

TEST(RenderDrawOrder, EveryChangeShowsInTheNextNumbering) {
    struct Case {
        const char* name;
        std::function<void(UiScene&)> change;
        // True when the new order must be right without another frame; false lets one frame run
        // first.
        bool sameFrame;                             // asked in the frame of the change
        std::function<bool(const UiScene&)> holds;  // what the change must give
    } cases[] = {
        {"a canvas's order changed", [](UiScene& s) { s.a->sortingOrder = 2; }, false,
         [](const UiScene& s) { return s.a1->drawOrder() > s.b1->drawOrder(); }},
        {"siblings swapped", [](UiScene& s) { s.a2->transform().SetSiblingIndex(0); }, true,
         [](const UiScene& s) { return s.a2->drawOrder() < s.a1->drawOrder(); }},
        {"hidden", [](UiScene& s) { s.a1->gameObject().SetActive(false); }, true,
         [](const UiScene& s) { return s.a1->drawOrder() == -1 && s.a2->drawOrder() == 0; }},
        {"disabled", [](UiScene& s) { s.a1->SetEnabled(false); }, true,
         [](const UiScene& s) { return s.a1->drawOrder() == -1 && s.a2->drawOrder() == 0; }},
        {"moved to the other canvas", [](UiScene& s) { s.a1->transform().SetParent(&s.b->transform()); },
         true, [](const UiScene& s) { return s.a1->drawOrder() > s.b1->drawOrder(); }},
        {"made",
         [](UiScene& s) {
             // The new image becomes A's last child, after Nested, so it takes 3 and pushes B1 to
             // 4.
             MakeImage(s.a->transform(), {1, 1}, {1, 1}, Color::white(), "New");
         },
         true,
         [](const UiScene& s) {
             auto* g = s.a->gameObject().transform().Find("New")->gameObject().GetComponent<Graphic>();
             return g->drawOrder() > s.n1->drawOrder() && g->drawOrder() < s.b1->drawOrder();
         }},
        {"destroyed",
         [](UiScene& s) {
             GameObject::Destroy(&s.a1->gameObject());
             s.a1 = nullptr;  // gone at the frame's end
         },
         false, [](const UiScene& s) { return s.a2->drawOrder() == 0; }},
        {"nested canvas takes its own sorting", [](UiScene& s) { s.nested->overrideSorting = true; }, false,
         [](const UiScene& s) { return s.n1->drawOrder() > s.b1->drawOrder(); }},
        {"nested canvas disabled: still drawn with its parent",
         [](UiScene& s) { s.nested->SetEnabled(false); }, true,
         [](const UiScene& s) { return s.n1->drawOrder() == 2 && Canvas::SortedCanvases().size() == 2; }},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh engine and scene for each case keep one change from leaking into the next.
        HeadlessHarness h(ZOMBIE_TEST_ASSETS);
        UiScene s = makeScene();
        h.Frames(1);
        // Besides checking the start, this question makes the renderer number the scene, so there
        // is a kept order for the change to outdate.
        EXPECT_EQ(orders(s), (std::vector<int>{0, 1, 3, 2}));
        EXPECT_EQ(Canvas::SortedCanvases().size(), 3u);
        c.change(s);
        if (!c.sameFrame) h.Frames(1);
        // Asked before InvalidateOrder below; otherwise a missed change would be hidden by the
        // forced renumbering.
        EXPECT_TRUE(c.holds(s));
        std::vector<int> kept = orders(s);
        // A copy, so that the renumbering cannot alter what it is compared with.
        auto keptCanvases = Canvas::SortedCanvases();
        FrameRenderer::InvalidateOrder();
        // The table's conditions look at a few images only; this comparison covers the four
        // tracked ones and would also catch a partly updated order.
        EXPECT_EQ(orders(s), kept) << "differs from a numbering from scratch";
        EXPECT_EQ(Canvas::SortedCanvases(), keptCanvases);
    }
}
