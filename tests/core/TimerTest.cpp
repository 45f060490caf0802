/*
 * Replays tables of timed steps against a Timer on a fake clock, so periods, pauses and backward
 * jumps are checked to the millisecond without waiting. Each step sets the clock, calls one Timer
 * method and then compares the state it names. The clock is installed globally, so it has to be in
 * place before a Timer is made and removed before the clock object dies. Two separate tests cover
 * moments passed in by the caller and the elapsed time.
 */
#include "core/Timer.h"

#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Clock.h"

namespace {

constexpr int64_t T0 = 1800000000000;  // the clock's start in every case

// Each value stands for one Timer call; CatchUp is ResetCount, which takes all due periods at
// once, while Check takes at most one.
enum class Op { Check, CatchUp, Pause, Restart, ChangeElap };

// An empty lastTime or count means that the value is not compared after the step, not that it is
// expected to be zero.
struct Step {
    Op op;
    int64_t at;      // ms after T0 on the injected clock
    int64_t expect;  // Check: 0/1; CatchUp: the count returned; otherwise ignored
    std::optional<int64_t> lastTime = std::nullopt;  // LastTime - T0 afterwards
    std::optional<int64_t> count = std::nullopt;
    float arg = 0;  // ChangeElap: the new period
};

struct TimerCase {
    // Becomes the test's name suffix, so it must be unique and hold only characters that
    // GoogleTest accepts in names.
    std::string name;
    float period;
    std::vector<Step> steps;
};

class TimerTest : public ::testing::TestWithParam<TimerCase> {
protected:
    void SetUp() override { eng::Clock::SetDevice(&clock); }
    // The global pointer would otherwise outlive the fixture's clock.
    void TearDown() override { eng::Clock::SetDevice(nullptr); }
    eng::FakeClock clock{T0};
};

TEST_P(TimerTest, FollowsTheInjectedClock) {
    const TimerCase& c = GetParam();
    // Made after SetUp has installed the fake clock; that is why its first period starts exactly
    // at T0.
    Timer timer(c.period);  // started now, T0
    for (size_t i = 0; i < c.steps.size(); ++i) {
        const Step& s = c.steps[i];
        // Sets an absolute time, so a step may repeat the previous moment or lie before it.
        clock.SetMs(T0 + s.at);
        SCOPED_TRACE("step " + std::to_string(i) + " at +" + std::to_string(s.at));
        switch (s.op) {
            case Op::Check:
                EXPECT_EQ(timer.CheckElapd(), s.expect != 0);
                break;
            case Op::CatchUp:
                EXPECT_EQ(timer.ResetCount(), s.expect);
                break;
            case Op::Pause:
                timer.Pause();
                break;
            case Op::Restart:
                timer.Restart();
                break;
            case Op::ChangeElap:
                timer.ChangeElap(s.arg);
                break;
        }
        // Compared after the call, so a Check that returns false can also prove that it left the
        // period's start alone.
        if (s.lastTime) {
            EXPECT_EQ(timer.LastTime - T0, *s.lastTime);
        }
        if (s.count) {
            EXPECT_EQ(timer.Count(), *s.count);
        }
    }
}

// A check moves LastTime by one period, not to the current time: at 3500 two checks reach 2000 and
// 3000, and a third fails. With a period of 2.5, the first advance rounds to 3 and four more
// periods end at 13. A pause from 400 to 10400 shifts the start by 10000, so the next period ends
// at 11000. With the clock set back to -1500, the catch-up truncates -1.5 periods to -1 and
// LastTime becomes -1000.
INSTANTIATE_TEST_SUITE_P(
    Cases, TimerTest,
    ::testing::Values(TimerCase{"OnePeriodPerCheckWithoutDrift",
                                1000,
                                {{Op::Check, 999, 0, 0},
                                 {Op::Check, 1000, 1, 1000},
                                 {Op::Check, 3500, 1, 2000},
                                 {Op::Check, 3500, 1, 3000},
                                 {Op::Check, 3500, 0, 3000, 3}}},
                      TimerCase{"CatchUpCountsAllElapsedPeriods",
                                1000,
                                {{Op::CatchUp, 3500, 3, 3000, 3},
                                 {Op::CatchUp, 3500, 0, 3000, 3},
                                 {Op::Check, 4000, 1, 4000, 4}}},
                      TimerCase{"FractionalPeriodRoundsEachAdvance",
                                2.5f,
                                {{Op::Check, 3, 1, 3}, {Op::CatchUp, 13, 4, 13, 5}}},
                      TimerCase{"PauseShiftsThePeriodByThePausedSpan",
                                1000,
                                {{Op::Pause, 400, 0},
                                 {Op::Check, 5000, 0, 0},
                                 {Op::CatchUp, 5000, 0, 0, 0},
                                 {Op::Restart, 10400, 0, 10000},
                                 {Op::Check, 10999, 0},
                                 {Op::Check, 11000, 1, 11000, 1}}},
                      TimerCase{"SecondPauseKeepsTheFirstMomentAndRestartWhileRunningDoesNothing",
                                1000,
                                {{Op::Restart, 100, 0, 0},
                                 {Op::Pause, 200, 0},
                                 {Op::Pause, 700, 0},
                                 {Op::Restart, 1200, 0, 1000},
                                 {Op::Check, 1999, 0},
                                 {Op::Check, 2000, 1}}},
                      TimerCase{"ChangeElapIsIgnoredWhilePaused",
                                1000,
                                {{Op::Pause, 0, 0},
                                 {Op::ChangeElap, 0, 0, std::nullopt, std::nullopt, 100},
                                 {Op::Restart, 0, 0},
                                 {Op::Check, 100, 0},
                                 {Op::ChangeElap, 100, 0, std::nullopt, std::nullopt, 100},
                                 {Op::Check, 100, 1, 100}}},
                      TimerCase{"ClockSetBackWaitsAndCatchUpGoesNegative",
                                1000,
                                {{Op::Check, -500, 0},
                                 {Op::Check, 999, 0},
                                 {Op::CatchUp, -1500, -1, -1000, -1},
                                 {Op::CatchUp, -2500, -1, -2000, -2}}},
                      TimerCase{"PeriodOfZeroIsTakenAsOneMillisecond",
                                0,
                                {{Op::CatchUp, 50, 50, 50, 50}, {Op::Check, 50, 0}, {Op::Check, 51, 1, 51}}}),
    [](const auto& info) { return info.param.name; });

TEST(TimerExplicitTime, PassedMomentWinsOverTheDeviceClock) {
    eng::FakeClock clock{T0};
    eng::Clock::SetDevice(&clock);
    Timer timer(T0, 600);
    EXPECT_TRUE(timer.CheckElapd(T0 + 600));  // the device clock still reads T0
    // The check above moved LastTime to T0 + 600, which is ahead of the device clock, so nothing
    // is due.
    EXPECT_FALSE(timer.CheckElapd());
    // Starts over from the given moment and drops the one period already counted.
    timer.Reset(T0 + 5000);
    EXPECT_EQ(timer.Count(), 0);
    EXPECT_EQ(timer.StartTime, T0 + 5000);
    // 1200 ms hold two whole periods of 600.
    EXPECT_EQ(timer.ResetCount(T0 + 6200), 2);
    // The clock is local to this test. EXPECT failures do not end the test early, so this line is
    // still reached after one.
    eng::Clock::SetDevice(nullptr);
}

TEST(TimerElapsed, CountsTheRunningPeriodButNotThePausedSpan) {
    eng::FakeClock clock{T0};
    eng::Clock::SetDevice(&clock);
    Timer timer(1000);
    clock.SetMs(T0 + 400);
    EXPECT_EQ(timer.ElapsedMs(), 400);
    timer.Pause();
    clock.SetMs(T0 + 5000);
    EXPECT_EQ(timer.ElapsedMs(), 400);
    EXPECT_EQ(timer.ElapsedMs(T0 + 9000), 400);  // the pause moment wins over a passed one
    // The pause lasted from 400 to 5000, so the period's start moves by 4600. At 5100 that leaves
    // 500 elapsed, and the period ends at 5600.
    timer.Restart();
    clock.SetMs(T0 + 5100);
    EXPECT_EQ(timer.ElapsedMs(), 500);
    EXPECT_TRUE(timer.CheckElapd(T0 + 5600));
    EXPECT_EQ(timer.ElapsedMs(T0 + 5700), 100);  // from the start of the period now running
    eng::Clock::SetDevice(nullptr);
}

}  // namespace
