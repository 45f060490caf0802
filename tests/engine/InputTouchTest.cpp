// The touch array built from fed pointer events: phases, deltas, closing up, the multi-touch
// switch, and typed text and keys.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/app/HeadlessHarness.h"
#include "engine/input/Input.h"

using namespace eng;

namespace {
struct Feed {
    int finger;
    TouchPhase phase;
    Vec2 pos;
};
struct Seen {
    int finger;
    TouchPhase phase;
    Vec2 pos;
    Vec2 delta;
    bool operator==(const Seen&) const = default;
};
struct Step {
    std::vector<Feed> feeds;
    std::vector<Seen> expected;
};

std::ostream& operator<<(std::ostream& o, const Seen& s) {
    return o << "{finger " << s.finger << " " << TouchPhaseName(s.phase) << " (" << s.pos.x << "," << s.pos.y
             << ") d(" << s.delta.x << "," << s.delta.y << ")}";
}

std::vector<Seen> current() {
    std::vector<Seen> v;
    for (int i = 0; i < Input::touchCount(); ++i) {
        Touch t = Input::GetTouch(i);
        v.push_back({t.fingerId, t.phase, t.position, t.deltaPosition});
    }
    return v;
}

void runSteps(HeadlessHarness& h, const std::vector<Step>& steps) {
    for (size_t i = 0; i < steps.size(); ++i) {
        for (auto& f : steps[i].feeds) Input::FeedPointer(f.finger, f.phase, f.pos);
        h.Frames(1);
        EXPECT_EQ(current(), steps[i].expected) << "after frame " << i + 1;
    }
}

using P = TouchPhase;
}  // namespace

TEST(InputTouches, PhasesDeltasAndClosingUp) {
    HeadlessHarness h;
    runSteps(h, {
                    {{{0, P::Began, {10, 10}}}, {{0, P::Began, {10, 10}, {0, 0}}}},
                    {{{0, P::Moved, {15, 10}}, {0, P::Moved, {20, 12}}}, {{0, P::Moved, {20, 12}, {10, 2}}}},
                    {{}, {{0, P::Stationary, {20, 12}, {0, 0}}}},
                    {{{0, P::Stationary, {20, 12}}, {1, P::Began, {100, 100}}},
                     {{0, P::Stationary, {20, 12}, {0, 0}}, {1, P::Began, {100, 100}, {0, 0}}}},
                    {{{0, P::Ended, {22, 12}}},
                     {{0, P::Ended, {22, 12}, {2, 0}}, {1, P::Stationary, {100, 100}, {0, 0}}}},
                    // The ended touch is gone: finger 1 moves up to index 0.
                    {{}, {{1, P::Stationary, {100, 100}, {0, 0}}}},
                    {{{1, P::Canceled, {100, 100}}}, {{1, P::Canceled, {100, 100}, {0, 0}}}},
                    {{}, {}},
                });
}

TEST(InputTouches, NoPhaseIsLostWithinOneFrame) {
    HeadlessHarness h;
    runSteps(h,
             {
                 // A tap inside one frame: the press shows first, the release a frame later.
                 {{{0, P::Began, {5, 5}}, {0, P::Moved, {6, 5}}, {0, P::Ended, {6, 5}}},
                  {{0, P::Began, {5, 5}, {0, 0}}}},
                 {{}, {{0, P::Ended, {6, 5}, {1, 0}}}},
                 {{}, {}},
                 // Lift and press again in one frame: the end first, the new touch next frame.
                 {{{3, P::Began, {1, 1}}}, {{3, P::Began, {1, 1}, {0, 0}}}},
                 {{{3, P::Ended, {1, 1}}, {3, P::Began, {9, 9}}}, {{3, P::Ended, {1, 1}, {0, 0}}}},
                 {{}, {{3, P::Began, {9, 9}, {0, 0}}}},
                 // Moves of a finger that is not down, and a second press of one that is, change nothing odd.
                 {{{7, P::Moved, {1, 1}}, {7, P::Ended, {1, 1}}, {3, P::Began, {9, 9}}},
                  {{3, P::Stationary, {9, 9}, {0, 0}}}},
             });
}

TEST(InputTouches, MultiTouchSwitch) {
    HeadlessHarness h;
    EXPECT_TRUE(Input::multiTouchEnabled());
    Input::SetMultiTouchEnabled(false);
    runSteps(h, {
                    {{{0, P::Began, {1, 1}}, {1, P::Began, {2, 2}}}, {{0, P::Began, {1, 1}, {0, 0}}}},
                    {{{1, P::Moved, {3, 3}}, {0, P::Ended, {1, 1}}}, {{0, P::Ended, {1, 1}, {0, 0}}}},
                    // Finger 1 went down while 0 was: it stays ignored until it lifts.
                    {{{1, P::Moved, {4, 4}}}, {}},
                    {{{1, P::Ended, {4, 4}}}, {}},
                    {{{1, P::Began, {5, 5}}}, {{1, P::Began, {5, 5}, {0, 0}}}},
                });
    Input::SetMultiTouchEnabled(true);
    runSteps(
        h, {{{{2, P::Began, {6, 6}}}, {{1, P::Stationary, {5, 5}, {0, 0}}, {2, P::Began, {6, 6}, {0, 0}}}}});
}

TEST(InputTouches, BadIndexThrowsAndTextAndKeysLastOneFrame) {
    HeadlessHarness h;
    h.Frames(1);
    EXPECT_THROW(Input::GetTouch(0), std::out_of_range);
    EXPECT_THROW(Input::GetTouch(-1), std::out_of_range);

    Input::FeedText("ab");
    Input::FeedText("ゾ");
    Input::FeedKey(KeyCode::Return);
    EXPECT_EQ(Input::inputString(), "");
    h.Frames(1);
    EXPECT_EQ(Input::inputString(), "abゾ");
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Return));
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Escape));
    h.Frames(1);
    EXPECT_EQ(Input::inputString(), "");
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Return));
}

TEST(InputTouches, ANewEngineStartsWithNoTouches) {
    {
        HeadlessHarness h;
        Input::SetMultiTouchEnabled(false);
        Input::FeedPointer(0, P::Began, {1, 1});
        h.Frames(1);
        ASSERT_EQ(Input::touchCount(), 1);
    }
    HeadlessHarness h;
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_TRUE(Input::multiTouchEnabled());
}

TEST(InputTouches, StickKeysHoldTheKeyboardFingerOnTheKeyStick) {
    HeadlessHarness h;
    Input::SetKeyStick({200, 300}, 100);
    const int K = Input::kKeyboardFinger;
    using S = StickKey;
    struct KeyStep {
        std::vector<std::pair<StickKey, bool>> keys;  // pressed (true) or released
        std::vector<Feed> feeds;                      // the mouse, meanwhile
        std::vector<Seen> expected;
    };
    const float d = 100 / std::sqrt(2.0f);
    const std::vector<KeyStep> steps{
        // Up pressed: the finger goes down on the stick's centre, then moves up by the reach.
        {{{S::Up, true}}, {}, {{K, P::Began, {200, 300}, {0, 0}}}},
        {{}, {}, {{K, P::Moved, {200, 400}, {0, 100}}}},
        {{}, {}, {{K, P::Stationary, {200, 400}, {0, 0}}}},
        // Right as well: diagonal, at the same reach; the mouse taps meanwhile as finger 0.
        {{{S::Right, true}},
         {{0, P::Began, {600, 900}}},
         {{K, P::Moved, {200 + d, 300 + d}, {d, d - 100}}, {0, P::Began, {600, 900}, {0, 0}}}},
        {{{S::Up, false}},
         {{0, P::Ended, {600, 900}}},
         {{K, P::Moved, {300, 300}, {100 - d, -d}}, {0, P::Ended, {600, 900}, {0, 0}}}},
        // Left against right: no direction, the finger stays down on the centre.
        {{{S::Left, true}}, {}, {{K, P::Moved, {200, 300}, {-100, 0}}}},
        // Both released in one frame: the finger lifts where it was, and is gone a frame later.
        {{{S::Left, false}, {S::Right, false}}, {}, {{K, P::Ended, {200, 300}, {0, 0}}}},
        {{}, {}, {}},
        // A release of a key not held changes nothing; two keys on one direction (W and Up) hold it until
        // both
        // are released.
        {{{S::Down, false}}, {}, {}},
        {{{S::Down, true}, {S::Down, true}}, {}, {{K, P::Began, {200, 300}, {0, 0}}}},
        {{{S::Down, false}}, {}, {{K, P::Moved, {200, 200}, {0, -100}}}},
        {{{S::Down, false}}, {}, {{K, P::Ended, {200, 200}, {0, 0}}}},
    };
    for (size_t i = 0; i < steps.size(); ++i) {
        for (auto [key, held] : steps[i].keys) Input::FeedStickKey(key, held);
        for (auto& f : steps[i].feeds) Input::FeedPointer(f.finger, f.phase, f.pos);
        h.Frames(1);
        auto seen = current();
        ASSERT_EQ(seen.size(), steps[i].expected.size()) << "after frame " << i + 1;
        for (size_t k = 0; k < seen.size(); ++k) {
            const Seen& e = steps[i].expected[k];
            EXPECT_EQ(seen[k].finger, e.finger) << "after frame " << i + 1;
            EXPECT_EQ(seen[k].phase, e.phase) << "after frame " << i + 1 << " " << seen[k];
            EXPECT_NEAR(Vec2::Distance(seen[k].pos, e.pos), 0, 1e-3f)
                << "after frame " << i + 1 << " " << seen[k];
            EXPECT_NEAR(Vec2::Distance(seen[k].delta, e.delta), 0, 1e-3f)
                << "after frame " << i + 1 << " " << seen[k];
        }
    }
    // The window losing the keyboard lets every key go.
    Input::FeedStickKey(S::Up, true);
    h.Frames(1);
    Input::ReleaseStickKeys();
    h.Frames(1);
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, P::Ended);
}
