// Step routines: waits in frames, game and real seconds, conditions, nesting, stopping.
#include <gtest/gtest.h>

#include "engine/app/HeadlessHarness.h"
#include "engine/core/Log.h"
#include "engine/scene/Transform.h"

using namespace eng;

namespace {
// The routines write their progress to log, so a test can tell from the entries how far they ran
// and in which order.
struct Host : Component {
    std::vector<std::string> log;
    bool flag = false;

    Routine inner() {
        log.push_back("inner-start");
        co_await Wait::Frames(2);
        log.push_back("inner-end");
    }
    Routine outer() {
        log.push_back("outer-start");
        // The inner routine starts within this same step, and when it ends this one resumes in the
        // same frame.
        co_await inner();
        log.push_back("outer-after-inner");
        co_await Wait::Until([this] { return flag; });
        log.push_back("flag");
    }
    Routine seconds(double s, bool real) {
        if (real)
            co_await Wait::RealSeconds(s);
        else
            co_await Wait::Seconds(s);
        log.push_back("done@" + std::to_string(Time::frameCount()));
    }
    Routine forever() {
        for (;;) {
            log.push_back("tick");
            co_await Wait::NextFrame();
        }
    }
    Routine throwsInside() {
        // Waiting first makes the failure come out of a later frame's resume, not out of
        // StartCoroutine.
        co_await Wait::NextFrame();
        throw std::runtime_error("routine failure");
    }
    Routine catchesNested() {
        try {
            co_await throwsInside();
        } catch (const std::exception& e) {
            log.push_back(std::string("caught ") + e.what());
        }
    }
};

Host* makeHost() { return GameObject::Create("host")->AddComponent<Host>(); }
}  // namespace

TEST(Routine, NestedRoutineAndCondition) {
    HeadlessHarness h;
    Host* host = makeHost();
    auto rh = host->StartCoroutine(host->outer());
    EXPECT_EQ(host->log, (std::vector<std::string>{"outer-start", "inner-start"}));  // runs at once
    // The inner routine waits two frames, so the first adds nothing; the second logs inner-end and
    // outer-after-inner together.
    h.Frames(1);
    EXPECT_EQ(host->log.size(), 2u);
    h.Frames(1);
    EXPECT_EQ(host->log.back(), "outer-after-inner");
    h.Frames(3);
    EXPECT_TRUE(rh.running());
    host->flag = true;
    h.Frames(1);
    EXPECT_EQ(host->log.back(), "flag");
    EXPECT_FALSE(rh.running());
}

TEST(Routine, GameSecondsFollowTimeScaleRealSecondsDoNot) {
    struct Case {
        float scale;
        bool real;
        // The wait starts at frame 1, and the expected values imply 30 frames a second: 1 + 30 =
        // 31, or 1 + 60 = 61 when half speed stretches one game second over two real ones.
        long long expectFrame;
    } cases[] = {{1.0f, false, 31}, {0.5f, false, 61}, {0.5f, true, 31}, {0.0f, true, 31}};
    for (auto& c : cases) {
        // A new harness for each case starts the frame count over.
        HeadlessHarness h;
        h.Frames(1);
        Time::SetTimeScale(c.scale);
        Host* host = makeHost();
        host->StartCoroutine(host->seconds(1.0, c.real));
        h.Frames(80);
        ASSERT_EQ(host->log.size(), 1u) << "scale " << c.scale;
        EXPECT_EQ(host->log[0], "done@" + std::to_string(c.expectFrame))
            << "scale " << c.scale << " real " << c.real;
    }
}

TEST(Routine, StopOneStopAllAndOwnerGoneOrInactive) {
    HeadlessHarness h;
    Host* a = makeHost();
    auto r1 = a->StartCoroutine(a->forever());
    a->StartCoroutine(a->forever());
    h.Frames(1);
    // Both routines tick once on starting and once in the frame, 2 x 2 = 4; with one stopped, the
    // next frame adds a single tick.
    EXPECT_EQ(a->log.size(), 4u);
    a->StopCoroutine(r1);
    h.Frames(1);
    EXPECT_EQ(a->log.size(), 5u);
    a->StopAllCoroutines();
    h.Frames(2);
    EXPECT_EQ(a->log.size(), 5u);

    Host* b = makeHost();
    auto rb = b->StartCoroutine(b->forever());
    b->gameObject().SetActive(false);
    h.Frames(1);
    EXPECT_FALSE(rb.running());
    b->gameObject().SetActive(true);
    h.Frames(1);
    EXPECT_EQ(b->log.size(), 1u);  // deactivation stopped it for good

    Host* c = makeHost();
    auto rc = c->StartCoroutine(c->forever());
    GameObject::Destroy(&c->gameObject());
    // The handle may still be asked after its owner is destroyed, but c itself is not touched
    // again.
    h.Frames(2);
    EXPECT_FALSE(rc.running());
    // A routine cannot start on an inactive object.
    b->gameObject().SetActive(false);
    EXPECT_FALSE(b->StartCoroutine(b->forever()).running());
}

TEST(Routine, ExceptionsEndTheRoutineOrReachTheCaller) {
    HeadlessHarness h;
    Host* host = makeHost();
    int errors = Log::ErrorCount();
    auto r = host->StartCoroutine(host->throwsInside());
    // The exception is logged once and does not escape from Frames.
    h.Frames(2);
    EXPECT_FALSE(r.running());
    EXPECT_EQ(Log::ErrorCount(), errors + 1);
    host->StartCoroutine(host->catchesNested());
    h.Frames(2);
    EXPECT_EQ(host->log.back(), "caught routine failure");
}

namespace {
struct Starter : Component {
    // The field children counts steps, two for each child, so 40 children bring it to 80.
    int children = 0, parentSteps = 0;
    Routine child() {
        ++children;
        co_await Wait::NextFrame();
        ++children;
    }
    // Starts routines during its own first run, before it has waited once.
    Routine parent() {
        // These calls run while the parent's own StartCoroutine has not yet returned. If running
        // routines sit in a growing list, forty additions would move its entries, and the parent
        // must still resume correctly afterwards.
        for (int i = 0; i < 40; ++i) StartCoroutine(child());
        ++parentSteps;
        co_await Wait::NextFrame();
        ++parentSteps;
    }
};
}  // namespace

TEST(Routine, RoutinesStartedDuringAFirstRunKeepTheStarterIntact) {
    HeadlessHarness h;
    auto* s = GameObject::Create("Starter")->AddComponent<Starter>();
    s->StartCoroutine(s->parent());
    // Parent and children have all run up to their first wait inside StartCoroutine, before any
    // frame.
    EXPECT_EQ(s->parentSteps, 1);
    EXPECT_EQ(s->children, 40);
    h.Frames(2);
    EXPECT_EQ(s->parentSteps, 2);
    EXPECT_EQ(s->children, 80);
}
