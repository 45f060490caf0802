// Damage over time on the fake clock: the whole-second tick, life times in 600 ms steps, strengths and
// remedies, the poison-swamp entry, pause, and overdue ticks.
#include <gtest/gtest.h>

#include <vector>

#include "engine/app/HeadlessHarness.h"
#include "player/SlipDamageManager.h"

namespace {

class SlipDamageTest : public ::testing::Test {
protected:
    /// The damage reported at each whole second from now on (one check per second).
    std::vector<float> TicksOver(int seconds) {
        std::vector<float> out;
        for (int i = 0; i < seconds; ++i) {
            h.clock().AdvanceMs(1000);
            out.push_back(mgr.CheckSlipDamage());
        }
        return out;
    }

    eng::HeadlessHarness h{ZOMBIE_TEST_ASSETS};
    SlipDamageManager mgr;
};

TEST_F(SlipDamageTest, AnEntryIsChargedOnEveryTickOfItsLifeIncludingTheLast) {
    struct Case {
        const char* what;
        float dps;
        int time;  // 600 ms steps
        std::vector<float> expected;
    };
    const Case cases[] = {
        {"5 per second for 3000 ms: three ticks", 5, 5, {-5, -5, -5, 0, 0}},
        {"life of one step (600 ms): the first tick only", 7, 1, {-7, 0, 0}},
        {"life of 10 steps (6 s): six ticks", 2, 10, {-2, -2, -2, -2, -2, -2, 0}},
        {"life 0 never expires", 3, 0, {-3, -3, -3, -3, -3, -3, -3, -3}},
        {"negative life never expires", 1, -4, {-1, -1, -1, -1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        mgr = SlipDamageManager();
        mgr.AddSlipDamage(c.dps, 1, c.time);
        EXPECT_TRUE(mgr.IsSlipDamage());
        EXPECT_EQ(TicksOver(static_cast<int>(c.expected.size())), c.expected);
    }
    // The last case's entry stays until a remedy of its strength.
    EXPECT_TRUE(mgr.IsSlipDamage());
    EXPECT_TRUE(mgr.ClearSlipDamage(1));
    EXPECT_FALSE(mgr.IsSlipDamage());
}

TEST_F(SlipDamageTest, TheTickStartsWithTheFirstEntryAndEndsWithTheLast) {
    h.clock().AdvanceMs(400);
    EXPECT_EQ(mgr.CheckSlipDamage(), 0);  // nothing runs
    mgr.AddSlipDamage(4, 1, 2);           // 1200 ms
    h.clock().AdvanceMs(999);
    EXPECT_EQ(mgr.CheckSlipDamage(), 0);  // not a full second after it was added
    h.clock().AdvanceMs(1);
    EXPECT_EQ(mgr.CheckSlipDamage(), -4);
    mgr.AddSlipDamage(1, 1, 0);  // joins the running tick: charged with it
    EXPECT_EQ(TicksOver(2), (std::vector<float>{-5, -1}));
    EXPECT_TRUE(mgr.ClearSlipDamage(1));
    EXPECT_FALSE(mgr.IsSlipDamage());
    // After a quiet spell a new poison first hurts a full second after it came.
    h.clock().AdvanceMs(300);
    mgr.AddSlipDamage(2, 1, 0);
    h.clock().AdvanceMs(700);
    EXPECT_EQ(mgr.CheckSlipDamage(), 0);
    h.clock().AdvanceMs(300);
    EXPECT_EQ(mgr.CheckSlipDamage(), -2);
}

TEST_F(SlipDamageTest, RemediesCureUpToTheirStrengthAndNeverTheSwamp) {
    mgr.AddSlipDamage(5, 2, 0);
    mgr.AddSlipDamage(3, 3, 0);
    mgr.PoinsonSwamp(ConstValue::SwampPattern::Deep);
    EXPECT_EQ(TicksOver(1), (std::vector<float>{-38}));
    EXPECT_FALSE(mgr.ClearSlipDamage(2));  // strength 3 and the swamp stay
    EXPECT_EQ(mgr.CountOf(2), 0);
    EXPECT_EQ(mgr.CountOf(3), 1);
    EXPECT_EQ(TicksOver(1), (std::vector<float>{-33}));
    EXPECT_FALSE(mgr.ClearSlipDamage(3));  // the swamp's reserved strength is out of reach
    EXPECT_EQ(TicksOver(1), (std::vector<float>{-30}));
    EXPECT_EQ(mgr.CountOf(SlipDamageManager::POISON_SWAMP_STRENGTH), 1);
}

TEST_F(SlipDamageTest, TheSwampEntryFollowsThePatternUnderfoot) {
    struct Step {
        ConstValue::SwampPattern pattern;
        float perTick;
        bool running;
    };
    const Step steps[] = {
        {ConstValue::SwampPattern::Deep, -30, true},
        {ConstValue::SwampPattern::Shallow, -15, true},  // replaces, does not add
        {ConstValue::SwampPattern::Deep, -30, true},
        {ConstValue::SwampPattern::None, 0, false},
    };
    for (const Step& s : steps) {
        mgr.PoinsonSwamp(s.pattern);
        EXPECT_EQ(mgr.IsSlipDamage(), s.running);
        EXPECT_EQ(TicksOver(1), (std::vector<float>{s.perTick})) << static_cast<int>(s.pattern);
    }
    // Leaving the swamp keeps a poison that runs beside it.
    mgr.AddSlipDamage(2, 1, 0);
    mgr.PoinsonSwamp(ConstValue::SwampPattern::Shallow);
    mgr.PoinsonSwamp(ConstValue::SwampPattern::None);
    EXPECT_TRUE(mgr.IsSlipDamage());
    EXPECT_EQ(TicksOver(1), (std::vector<float>{-2}));
}

TEST_F(SlipDamageTest, APauseDealsNothingAndKeepsTheLifeLeft) {
    mgr.AddSlipDamage(5, 1, 5);  // 3000 ms
    EXPECT_EQ(TicksOver(1), (std::vector<float>{-5}));
    mgr.Pause();
    EXPECT_EQ(TicksOver(10), std::vector<float>(10, 0.0f));
    mgr.Restert();
    EXPECT_EQ(TicksOver(3), (std::vector<float>{-5, -5, 0}));  // two ticks of life were left
    EXPECT_FALSE(mgr.IsSlipDamage());
}

TEST_F(SlipDamageTest, OverdueTicksArriveOnePerCheck) {
    mgr.AddSlipDamage(1, 1, 0);
    h.clock().AdvanceMs(3500);
    EXPECT_EQ(mgr.CheckSlipDamage(), -1);
    EXPECT_EQ(mgr.CheckSlipDamage(), -1);
    EXPECT_EQ(mgr.CheckSlipDamage(), -1);
    EXPECT_EQ(mgr.CheckSlipDamage(), 0);
}

}  // namespace
