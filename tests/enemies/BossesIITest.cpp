// The whiteout boss (5-0) and the warping boss (6-0): their rules as tables, and each fought headless on its
// stage: presented with its name and gauge, its own changes (the white overlay and its flashes; the dodge and
// the frames), dying into the clear.
#include <gtest/gtest.h>

#include "core/AppData.h"
#include "enemies/Boss5.h"
#include "enemies/Boss6.h"
#include "engine/device/Device.h"
#include "play/PlaySeams.h"
#include "screens/Guage.h"
#include "tests/enemies/EnemyTestSupport.h"

namespace {
using enemy_test::Stage;
using GS = ConstValue::GameStatus;
using Status = Boss5::AlwaysBlindnessStatus;

using enemy_test::Striker;

/// The play's weapons, recording what the whiteness does to the automatic attack.
struct BlindWeapons : StandInWeaponManager {
    // All reports are kept in their order, so the last element is the present state. The list is
    // empty until the first report and must be checked before back() is used.
    std::vector<bool> blind;
    int stops = 0;
    void BlindnessStopAuto(bool value) override { blind.push_back(value); }
    void StopAutoAttack() override { ++stops; }
};

template <class B>
struct BossFight {
    Stage s;
    // Members are made in the order they are declared: the controller comes from the stage and the
    // striker from the controller, so these lines must not change places.
    GameController& gc = s.controller();
    B* boss = nullptr;
    Striker striker{gc};
    // An enemy of another kind leaves the pointer null. That is reported by untilFighting, which a
    // test must assert first, because the other methods use the boss unchecked.
    BossFight(int area) : s(area, 0) { boss = dynamic_cast<B*>(s.enemy(1, 1)); }
    bool untilFighting() { return boss && enemy_test::untilFighting(s, *boss); }
    void presented(const char* name) {
        ASSERT_TRUE(gc.BigBossNemeText && gc.BossHpGuage);
        EXPECT_EQ(gc.BigBossNemeText->text, name);
        // The expected maximum comes from the boss's own row and not from a number in the test.
        // The gauge must equal it as well, so this has to run before the first hit.
        EXPECT_FLOAT_EQ(gc.BossHpGuage->GuageMaxValue, boss->EnemyData().Hp);
        EXPECT_FLOAT_EQ(gc.BossHpGuage->GetValue(), boss->EnemyData().Hp) << "filled";
    }
    void killIntoTheClear(int area) {
        striker.hit(*boss, static_cast<int>(boss->Hp()) + 1);
        EXPECT_TRUE(gc.EnemyMgr->KillBossFlag);
        ASSERT_TRUE(s.harness.RunUntil([&] { return gc.saveFlag; }, 900)) << "the clear follows";
        EXPECT_EQ(gc.NowGameStatus(), GS::GameClear);
        EXPECT_TRUE(
            eng::Device::FileExists(eng::Device::DataFolder() / ("Boss_" + std::to_string(area) + ".png")));
    }
};

// ---- the whiteout boss ----

TEST(WhiteoutBossRules, DistanceClassesAndTheSlowWhiteness) {
    // Each boundary belongs to the farther class: 150 is already Small and 250 already Regenerate.
    const struct {
        float d;
        Status status;
    } classes[] = {{0, Status::Big},        {149.9f, Status::Big},     {150, Status::Small},
                   {249.9f, Status::Small}, {250, Status::Regenerate}, {900, Status::Regenerate}};
    for (const auto& c : classes) EXPECT_EQ(Boss5::DistanceClass(c.d), c.status) << c.d;
    // The whiteness after k steps: near the boss each adds 0.03 and farther off 0.01, up to 0.5,
    // while out of range each takes 0.02 away, down to 0. So 0.49 with two near steps would be
    // 0.55 and stops at 0.5.
    const struct {
        float base;
        Status status;
        int k;
        float after;
    } slow[] = {{0, Status::Big, 1, 0.03f},           {0.49f, Status::Big, 2, 0.5f},
                {0.2f, Status::Small, 3, 0.23f},      {0.5f, Status::Small, 1, 0.5f},
                {0.3f, Status::Regenerate, 2, 0.26f}, {0.01f, Status::Regenerate, 1, 0},
                {0.3f, Status::Big, 0, 0.3f}};
    for (const auto& c : slow)
        EXPECT_NEAR(Boss5::SlowWhiteness(c.base, c.status, c.k), c.after, 1e-5f) << c.base;
    EXPECT_FLOAT_EQ(Boss5::FlashAfter(0), 0.8f);
    EXPECT_FLOAT_EQ(Boss5::FlashAfter(0.8f), 1);
    EXPECT_FLOAT_EQ(Boss5::FlashAfter(1), 1);
}

TEST(WhiteoutBossStage, AFlashRisesHoldsAndDecaysAndTheOverlayNeverPassesNinetyFivePercent) {
    BossFight<Boss5> f(5);
    // The recording weapons are put in before the fight begins, so no report of the whiteness is
    // missed.
    auto& weapons = f.s.useWeapons<BlindWeapons>();
    ASSERT_TRUE(f.untilFighting());
    f.presented("ドリアン大王");
    f.s.playerAt({375, 160, 0});  // far from the boss: no slow whiteness

    f.boss->displayBlindnessAction();
    EXPECT_TRUE(f.boss->IsRising());
    f.s.harness.Frames(4);  // about 130 ms: the 100 ms rise is over
    EXPECT_FALSE(f.boss->IsRising());
    EXPECT_TRUE(f.boss->IsHolding());
    EXPECT_NEAR(f.boss->OverlayAlpha(), 0.8f, 1e-4f);
    ASSERT_FALSE(weapons.blind.empty());
    EXPECT_TRUE(weapons.blind.back()) << "at 80 % white the automatic attack is off";
    // Rise and hold take 1200 ms together. About 1380 ms have passed after this wait, so some 180
    // ms of decay have brought 0.8 down to about 0.62, just above where the fast part ends.
    f.s.harness.Seconds(1.25);  // the 1.1 s hold, then the fast decay of 0.01 each 10 ms
    EXPECT_FALSE(f.boss->IsHolding());
    EXPECT_TRUE(f.boss->IsDecaying());
    ASSERT_TRUE(f.s.harness.RunUntil([&] { return f.boss->FlashWhiteness() <= 0.6f; }, 10));
    EXPECT_NEAR(f.boss->FlashWhiteness(), 0.6f, 0.021f)
        << "the fast decay stops at 0.6, the slow one goes on";
    // The alpha has to fall below 0.6 and not merely reach it before the automatic attack returns,
    // so the wait goes on past the check above.
    ASSERT_TRUE(f.s.harness.RunUntil([&] { return f.boss->OverlayAlpha() < 0.6f; }, 30));
    EXPECT_FALSE(weapons.blind.back()) << "below 60 % it comes back";
    ASSERT_TRUE(f.s.harness.RunUntil([&] { return !f.boss->IsDecaying(); }, 30 * 5)) << "the slow decay ends";
    EXPECT_FLOAT_EQ(f.boss->FlashWhiteness(), 0);

    // A second flash in a hold lengthens it: by 100 ms at 1.0 white, by 600 ms above.
    f.boss->displayBlindnessAction();
    f.s.harness.Frames(1);
    f.boss->displayBlindnessAction();
    // The hold time exists only while a flash is under way, so it is checked before it is read.
    ASSERT_TRUE(f.boss->HoldMs());
    EXPECT_FLOAT_EQ(*f.boss->HoldMs(), 1200);
    // The first flash gave 0.8 and the second brought it to 1.0, so the hold grew from 1100 to
    // 1200 ms. With a base of 0.5 the sum is above 1, and the third flash adds 600, which makes
    // 1800.
    f.boss->SetBaseWhiteness(0.5f);
    f.boss->displayBlindnessAction();
    EXPECT_FLOAT_EQ(*f.boss->HoldMs(), 1800);
    // Ten frames are about a third of a second, far less than the hold, so the decay cannot be
    // what keeps the alpha under its limit.
    for (int i = 0; i < 10; ++i) {
        f.s.harness.Frames(1);
        EXPECT_LE(f.boss->OverlayAlpha(), Boss5::MAX_ALPHA + 1e-6f)
            << "frame " << i << " of the rise and hold";
    }
    EXPECT_FLOAT_EQ(f.boss->OverlayAlpha(), Boss5::MAX_ALPHA) << "0.5 + 1 is held at 95 %";
}

TEST(WhiteoutBossStage, EveryThirdHitSendsARingAndTheSixthOutOfReachFiresTheAngerShot) {
    BossFight<Boss5> f(5);
    ASSERT_TRUE(f.untilFighting());
    f.s.playerAt({375, 160, 0});
    for (int ring = 1; ring <= 6; ++ring) {
        // The player keeps out of the ring's reach, on the far side of the boss.
        const eng::Vec3 b = f.boss->parent()->localPosition();
        // Chosen anew for each ring, as the boss moves: with the boss at (300, 700) the player
        // goes to (680, 200), the opposite half in both directions.
        f.s.playerAt({b.x < 375 ? 680.0f : 70.0f, b.y < 650 ? 1100.0f : 200.0f, 0});
        for (int hit = 0; hit < 3; ++hit) {
            // Each hit takes a single point, so the eighteen hits of the loop are about their
            // number and not their damage.
            f.striker.hit(*f.boss, 1);
            f.s.harness.Frames(1);
        }
        EXPECT_EQ(f.boss->HitState(), 0);
        // The sixth ring is left out, because it fires the shot and sets the count back to 0; both
        // are checked after the loop.
        if (ring < 6) {
            EXPECT_EQ(f.boss->AngerCount(), ring) << "ring " << ring;
            EXPECT_EQ(f.boss->AngerShots(), 0);
        }
        f.s.harness.Seconds(0.8);  // the ring has grown and gone
    }
    EXPECT_EQ(f.boss->AngerShots(), 1) << "the sixth ring the player kept out of";
    EXPECT_EQ(f.boss->AngerCount(), 0) << "and the count starts again";
    f.s.harness.Seconds(4.2);
    EXPECT_GE(f.boss->CrossShots(), 4) << "the cross of four slow shots";
    EXPECT_GE(f.boss->DriftCount(), 1u) << "a drifting mote";
    f.killIntoTheClear(5);
}

// ---- the warping boss ----

TEST(WarpingBossRules, EveryFifthFrameIsBigAndTheWarpSearchIsBounded) {
    // The count is handed over by reference and carried from call to call, so the fifth and the
    // tenth frame are the big ones.
    int count = 0;
    std::vector<float> damage;
    for (int i = 0; i < 10; ++i) damage.push_back(Boss6::NextFrame(count).damage);
    EXPECT_EQ(damage, (std::vector<float>{40, 40, 40, 40, 60, 40, 40, 40, 40, 60}));
    // A count of 4 stands for four frames already sent, so the next call gives the big one.
    int big = 4;
    EXPECT_FLOAT_EQ(Boss6::NextFrame(big).scale, 1.5f);

    int draws = 0;
    // Each draw returns its own number as x. With everything below 4 refused, the fourth draw is
    // the answer, and the counter tells how many were made.
    auto draw = [&] { return eng::Vec3{static_cast<float>(++draws), 0, 0}; };
    EXPECT_EQ(Boss6::FindFreePoint(
                  draw, [](eng::Vec3 p) { return p.x < 4; }, {-1, -1, 0}, 30)
                  .x,
              4)
        << "the first free draw";
    draws = 0;
    const eng::Vec3 stay = Boss6::FindFreePoint(
        draw, [](eng::Vec3) { return true; }, {-1, -2, 0}, 30);
    EXPECT_EQ(stay, (eng::Vec3{-1, -2, 0})) << "nowhere free: it stays where it is";
    EXPECT_EQ(draws, 30) << "after a bounded number of draws";
}

TEST(WarpingBossStage, ItDodgesTheFirstHitTakesOneTwoSecondsLaterAndDodgesAgainAfterTwoAndAHalf) {
    BossFight<Boss6> f(6);
    auto& weapons = f.s.useWeapons<BlindWeapons>();
    ASSERT_TRUE(f.untilFighting());
    f.presented("スペースゾンビーJr");
    const float full = f.boss->Hp();
    f.striker.hit(*f.boss, 50);
    EXPECT_TRUE(f.boss->IsWarping()) << "the first weapon hit is dodged";
    EXPECT_FLOAT_EQ(f.boss->Hp(), full);
    EXPECT_EQ(weapons.stops, 1) << "the automatic targeting is interrupted";
    // The target is copied while the warp is on, to be compared with where the boss stands after
    // it.
    ASSERT_TRUE(f.boss->WarpPos());
    const eng::Vec3 target = *f.boss->WarpPos();
    f.striker.hit(*f.boss, 50);
    EXPECT_FLOAT_EQ(f.boss->Hp(), full) << "untouchable while it warps";
    ASSERT_TRUE(f.s.harness.RunUntil([&] { return !f.boss->IsWarping(); }, 30));
    EXPECT_NEAR(f.boss->parent()->localPosition().x, target.x, 1e-3f);
    EXPECT_NEAR(f.boss->parent()->localScale().y, f.boss->GetPopData().Scale * f.gc.StageScale.y, 1e-3f)
        << "back at its own size";

    // The warp itself has used up about 0.2 s, so this wait ends some 2 s after the dodge.
    f.s.harness.Seconds(2.0 - 0.2);
    f.striker.hit(*f.boss, 50);
    EXPECT_FALSE(f.boss->IsWarping()) << "2 s after the dodge the hit is taken";
    EXPECT_FLOAT_EQ(f.boss->Hp(), full - 50);
    // The time runs from the dodge and not from the hit just taken: 2.0 + 0.55 = 2.55 s, just past
    // the 2.5.
    f.s.harness.Seconds(0.55);
    f.striker.hit(*f.boss, 50);
    EXPECT_TRUE(f.boss->IsWarping()) << "2.5 s after it, dodged again";
    EXPECT_FLOAT_EQ(f.boss->Hp(), full - 50);
}

TEST(WarpingBossStage, AWarpTargetNeverLiesOnThePlayerAndTheFramesComeEverySevenAndAHalfSeconds) {
    BossFight<Boss6> f(6);
    ASSERT_TRUE(f.untilFighting());
    f.s.playerAt({375, 400, 0});
    f.s.harness.Frames(2);
    const eng::Vec3 player = f.gc.PlayerRect->localPosition();
    // These two checks show that the test for a blocked point can answer both ways; without them
    // the loop below would prove nothing.
    EXPECT_TRUE(f.boss->IsWarpBlocked(player)) << "the player's spot is refused";
    EXPECT_FALSE(f.boss->IsWarpBlocked({375, 900, 0})) << "open floor is free";
    // The points are drawn, so one alone would say little; forty are tried.
    for (int i = 0; i < 40; ++i) {
        const eng::Vec3 p = f.boss->nextWarpPos();
        EXPECT_FALSE(f.boss->IsWarpBlocked(p)) << p.x << "," << p.y;
        // Inside the canvas and the section: the body's half-width from either side, scaled once.
        EXPECT_GE(p.x, 0);
        EXPECT_LE(p.x, f.gc.CanvasWidth());
        EXPECT_GE(p.y, IStage::SCENE_OFFSET_Y);
        EXPECT_LE(p.y, f.gc.SceneSizeY() + IStage::SCENE_OFFSET_Y);
    }
    EXPECT_EQ(f.boss->BigFrameCount(), 0);
    // 7.6 s lie just past the first frame and far before a second one at 15 s, so the count must
    // be exactly 1.
    f.s.harness.Seconds(7.6);
    EXPECT_EQ(f.boss->BigFrameCount(), 1) << "the first frame at 7.5 s";
    f.killIntoTheClear(6);
}

}  // namespace
