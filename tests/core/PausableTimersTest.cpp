// The pausable timers of one owner on the injected fake clock: registrations that follow the members
// through emplace, assignment and reset, empty members skipped, arrays and maps, one moment for all, and a
// second pause or resume that changes nothing.
#include "core/PausableTimers.h"

#include <gtest/gtest.h>

#include <array>
#include <map>
#include <optional>

#include "engine/core/Clock.h"

namespace {

constexpr int64_t T0 = 1800000000000;

/// An owner the way the kinds hold their timers.
struct Owner {
    std::optional<Timer> later;  // empty when registered, made during play
    Timer steady{1000.0f};
    std::array<std::optional<Timer>, 2> pair;
    std::map<int, Timer> perTarget;  // entries come and go during play
    PausableTimers timers;
    Owner() {
        timers.Add(later, steady, pair);
        timers.AddEach(perTarget);
    }
    /// Every timer the owner holds now.
    std::vector<const Timer*> held() const {
        std::vector<const Timer*> all{&steady};
        for (const auto* t : {&later, &pair[0], &pair[1]})
            if (*t) all.push_back(&**t);
        for (const auto& [key, t] : perTarget) all.push_back(&t);
        return all;
    }
};

class PausableTimersTest : public ::testing::Test {
protected:
    void SetUp() override { eng::Clock::SetDevice(&clock); }
    void TearDown() override { eng::Clock::SetDevice(nullptr); }
    eng::FakeClock clock{T0};
};

TEST_F(PausableTimersTest, RegisteredMembersStopTogetherAndGoOnWhereTheyStopped) {
    Owner o;
    EXPECT_EQ(o.timers.Size(), 5u);  // later, steady, the pair's two, the map
    o.later.emplace(1000.0f);
    o.pair[1].emplace(1000.0f);
    o.perTarget.emplace(7, Timer(1000.0f));
    clock.AdvanceMs(300);

    EXPECT_EQ(o.timers.Pause(), 4) << "the empty slot of the pair is skipped";
    for (const Timer* t : o.held()) {
        EXPECT_TRUE(t->IsPause());
        EXPECT_EQ(*t->PauseTime(), T0 + 300) << "one moment for all";
    }
    clock.AdvanceMs(5000);
    EXPECT_EQ(o.timers.Pause(), 0) << "paused twice: the first moment is kept";
    EXPECT_EQ(o.timers.Resume(), 4);
    EXPECT_EQ(o.timers.Resume(), 0) << "resumed twice: nothing more";
    clock.AdvanceMs(100);
    for (const Timer* t : o.held()) {
        EXPECT_FALSE(t->IsPause());
        EXPECT_EQ(t->ElapsedMs(), 400) << "the paused span does not count";
    }
}

TEST_F(PausableTimersTest, ATimerMadeAgainInItsMemberStaysRegistered) {
    Owner o;
    struct Case {
        const char* what;
        void (*remake)(Owner&);
    };
    const Case cases[] = {
        {"emplace", [](Owner& w) { w.later.emplace(500.0f); }},
        {"assignment", [](Owner& w) { w.later = Timer(500.0f); }},
        {"reset, then emplace",
         [](Owner& w) {
             w.later.reset();
             w.later.emplace(500.0f);
         }},
        {"a new map entry", [](Owner& w) { w.perTarget.insert_or_assign(3, Timer(500.0f)); }},
        {"a plain member assigned", [](Owner& w) { w.steady = Timer(500.0f); }},
    };
    for (const Case& c : cases) {
        c.remake(o);
        o.timers.Pause();
        for (const Timer* t : o.held()) EXPECT_TRUE(t->IsPause()) << c.what;
        o.timers.Resume();
    }
    // Made while paused: running, and the resume leaves it as it is.
    o.timers.Pause();
    o.later.emplace(500.0f);
    clock.AdvanceMs(200);
    EXPECT_FALSE(o.later->IsPause());
    o.timers.Resume();
    EXPECT_EQ(o.later->ElapsedMs(), 200);
}

}  // namespace
