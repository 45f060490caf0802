// The last boss: its rules as tables (the barrier and the cut at the last threshold, the thresholds a hit
// marks, the volley counts and the fan), and the fight on 7-0 headless: presented at half size with the boss
// gauge, statues lit and summoned at the thresholds, the barrier while summons live, the second form, the
// farewell speech, the black hole, the clear and the next cycle on offer.
#include <gtest/gtest.h>

#include <numeric>

#include "core/AppData.h"
#include "enemies/Boss1.h"
#include "enemies/Boss3Big.h"
#include "enemies/Boss3Small.h"
#include "enemies/Boss4.h"
#include "enemies/Boss7.h"
#include "engine/device/Device.h"
#include "player/Player.h"
#include "screens/Guage.h"
#include "tests/enemies/EnemyTestSupport.h"

namespace {
using enemy_test::Stage;
using GS = ConstValue::GameStatus;
using S = Boss7::summonStatus;

TEST(LastBossRules, TheBarrierAndTheCutAtTheLastThreshold) {
    const float max = 1000, last = 25;
    const struct {
        float hp, damage;
        bool shielded;
        bool barrier;
        float taken;
    } cases[] = {
        {900, 800, true, false, 650},     // 90 % to 10 %: cut to leave exactly 25 %
        {900, 100, true, false, 100},     // above the threshold: taken whole
        {250, 10, true, true, 0},         // at 25 % while shielded: the barrier
        {250, 10, false, false, 10},      // nobody left: taken
        {900, 2000, false, false, 2000},  // nobody left: a killing hit is not cut
        {260, 100, true, false, 10},      // from 26 %: down to 25 %
    };
    for (const auto& c : cases) {
        const Boss7::HitCut cut = Boss7::CutHit(c.hp, max, c.damage, last, c.shielded);
        EXPECT_EQ(cut.barrier, c.barrier) << c.hp << " - " << c.damage;
        EXPECT_FLOAT_EQ(cut.damage, c.taken) << c.hp << " - " << c.damage;
    }
}

TEST(LastBossRules, AHitMarksEveryThresholdItPassesOnce) {
    const std::vector<float> conditions{87.5f, 75, 62.5f, 50, 37.5f, 25};
    std::vector<S> flags(6, S::still);
    EXPECT_TRUE(Boss7::MarkThresholds(conditions, flags, 80));
    EXPECT_EQ(flags, (std::vector<S>{S::summon, S::still, S::still, S::still, S::still, S::still}));
    flags[0] = S::summoned;
    EXPECT_FALSE(Boss7::MarkThresholds(conditions, flags, 76)) << "nothing new above 75 %";
    EXPECT_TRUE(Boss7::MarkThresholds(conditions, flags, 25)) << "one heavy hit marks all the rest";
    EXPECT_EQ(flags, (std::vector<S>{S::summoned, S::summon, S::summon, S::summon, S::summon, S::summon}));
}

TEST(LastBossRules, VolleyCountsAndTheSevenFrameFan) {
    int alone = 0, withOthers = 0;
    for (int n = 1; n <= Boss7::VOLLEY_LAST; ++n) {
        if (Boss7::VolleyShoots(n, false)) alone += n;
        if (Boss7::VolleyShoots(n, true)) withOthers += n;
    }
    EXPECT_EQ(alone, 28) << "1 to 7 frames";
    EXPECT_EQ(withOthers, 16) << "1, 3, 5 and 7 frames";
    const std::vector<float> fan = Boss7::FanAngles(40, 7);
    ASSERT_EQ(fan.size(), 7u);
    EXPECT_FLOAT_EQ(fan.front(), 40 - 90);
    EXPECT_FLOAT_EQ(fan.back(), 40 + 90);
    EXPECT_FLOAT_EQ(fan[3], 40) << "centred on the aim";
    EXPECT_EQ(Boss7::FanAngles(10, 1), std::vector<float>{10});
}

// ---- on the stage ----

using enemy_test::Striker;

struct LastBoss {
    Stage s{7, 0};
    GameController& gc = s.controller();
    Boss7* boss = dynamic_cast<Boss7*>(s.enemy(1, 1));
    Striker striker{gc};

    bool untilFighting() { return boss && enemy_test::untilFighting(s, *boss); }
    /// Every enemy of the stage but the last boss.
    std::vector<AbstractEnemy*> summons() const {
        std::vector<AbstractEnemy*> out;
        for (auto& [section, table] : s.registry().EnemyList)
            for (auto& [seq, e] : table)
                if (e && e.Get() != boss && e->Hp() > 0) out.push_back(e.Get());
        return out;
    }
    /// Hits every summon to death until none is left (the slime's fragments included).
    void killSummons() {
        // Often: the slime's fragments are beaten before they can regather. Done when none has come out for
        // a second (a splitting slime makes its fragments over a few frames).
        int quiet = 0;
        for (int round = 0; round < 600 && quiet < 10; ++round) {
            quiet = summons().empty() ? quiet + 1 : 0;
            removeSlime();
            for (AbstractEnemy* e : summons()) striker.hit(*e, static_cast<int>(e->Hp()) + 1);
            keepPlayerAlive();
            s.harness.Frames(3);
        }
        for (AbstractEnemy* e : summons()) ADD_FAILURE() << "still standing: " << e->GetTypeName();
    }
    /// Takes the slime and its fragments off the stage as if beaten (its split, regathering and split again
    /// are the slime's own tests' business).
    void removeSlime() {
        for (auto& [section, table] : s.registry().EnemyList)
            for (auto it = table.begin(); it != table.end();) {
                AbstractEnemy* e = it->second.Get();
                if (e && (dynamic_cast<Boss3Big*>(e) || dynamic_cast<Boss3Small*>(e))) {
                    eng::GameObject::Destroy(&e->parent()->gameObject());
                    it = table.erase(it);
                } else {
                    ++it;
                }
            }
    }
    /// The summons all fight the player: the test's player outlasts them.
    void keepPlayerAlive() {
        if (gc.PlayerData) gc.PlayerData->NowHp = 1e6f;
    }
};

TEST(LastBossStage, PresentedAtHalfSizeWithTheBossGaugeAndSixStatues) {
    LastBoss f;
    ASSERT_NE(f.boss, nullptr);
    ASSERT_TRUE(f.untilFighting());
    ASSERT_TRUE(f.gc.BigBossNemeText && f.gc.BossHpGuage);
    EXPECT_EQ(f.gc.BigBossNemeText->text, "スペースゾンビー");
    EXPECT_FLOAT_EQ(f.gc.BossHpGuage->GuageMaxValue, f.boss->EnemyData().Hp)
        << "the boss gauge, also in area 7";
    EXPECT_FLOAT_EQ(f.boss->parent()->localScale().x, f.boss->GetPopData().Scale * f.gc.StageScale.x * 0.5f);
    EXPECT_EQ(f.gc.StatueDict.size(), 6u);
    const eng::Vec3 at = f.boss->parent()->localPosition();
    f.s.harness.Seconds(2);
    EXPECT_EQ(f.boss->parent()->localPosition(), at) << "the first form stands";
}

TEST(LastBossStage, AThresholdLightsItsStatueWhichSummonsAndFades) {
    LastBoss f;
    ASSERT_TRUE(f.untilFighting());
    const float max = static_cast<float>(f.boss->EnemyData().Hp);
    f.striker.hit(*f.boss, static_cast<int>(max * 0.2f));  // 100 % to 80 %
    EXPECT_EQ(f.boss->SummonFlag()[0], S::summon);
    EXPECT_EQ(f.boss->SummonFlag()[1], S::still);
    ASSERT_TRUE(f.s.harness.RunUntil([&] { return f.boss->IsSummoning(); }, 30));
    f.s.harness.Seconds(2.9);
    EXPECT_TRUE(f.summons().empty()) << "not yet at 2.9 s";
    ASSERT_TRUE(f.s.harness.RunUntil([&] { return !f.summons().empty(); }, 30)) << "summoned at 3 s";
    auto* summoned = dynamic_cast<Boss1*>(f.summons()[0]);
    ASSERT_NE(summoned, nullptr) << "statue 1 is the growing boss";
    EXPECT_EQ(f.boss->SummonFlag()[0], S::summoned);
    ASSERT_TRUE(f.s.harness.RunUntil([&] { return f.boss->IsLightingDown(); }, 40)) << "at 3.6 s";
    ASSERT_TRUE(f.s.harness.RunUntil([&] { return !f.boss->IsLightingDown(); }, 10)) << "over about 100 ms";
    EXPECT_EQ(f.gc.StatueDict.count(1), 0u) << "the statue's light rises away";
    EXPECT_EQ(f.gc.StatueDict.size(), 5u);

    // A summon dies as a plain enemy: its score, no end of the stage.
    const int kills = f.gc.EnemyMgr->KillCount;
    f.striker.hit(*summoned, static_cast<int>(summoned->Hp()) + 1);
    f.s.harness.Seconds(2);
    EXPECT_EQ(f.gc.EnemyMgr->KillCount, kills + 1);
    EXPECT_FALSE(f.gc.EnemyMgr->KillBossFlag);
    EXPECT_EQ(f.gc.NowGameStatus(), GS::Playing);
}

TEST(LastBossStage, AHeavyHitSummonsAllTheBarrierHoldsThenTheSecondFormDiesIntoTheNextCycle) {
    LastBoss f;
    ASSERT_TRUE(f.untilFighting());
    const float max = static_cast<float>(f.boss->EnemyData().Hp);
    f.striker.hit(*f.boss, static_cast<int>(max * 0.1f));  // to 90 %
    f.striker.hit(*f.boss, static_cast<int>(max * 0.8f));  // would leave 10 %
    EXPECT_FLOAT_EQ(f.boss->Hp(), max * 0.25f) << "exactly a quarter is left";
    for (S flag : f.boss->SummonFlag()) EXPECT_NE(flag, S::still);
    f.keepPlayerAlive();
    ASSERT_TRUE(f.s.harness.RunUntil([&] { return !f.boss->WaitSummonFlag(); }, 400));
    for (S flag : f.boss->SummonFlag()) EXPECT_EQ(flag, S::summoned);
    EXPECT_GE(f.summons().size(), 6u) << "every statue has turned into its boss";

    // The summons in their area-7 forms: the queen in her hurt form, the slime's hit points kept by the
    // registry, none with the stage's boss gauge.
    auto& registry = f.s.registry();
    for (AbstractEnemy* e : f.summons()) {
        if (auto* queen = dynamic_cast<Boss4*>(e)) {
            EXPECT_TRUE(queen->ChangeImageFlag()) << "the queen comes out in her hurt form";
        }
        if (auto* slime = dynamic_cast<Boss3Big*>(e)) {
            f.striker.hit(*slime, static_cast<int>(slime->Hp() * 0.6f));
            EXPECT_FLOAT_EQ(registry.SummonBoss3MaxHp, slime->EnemyData().Hp);
            EXPECT_FLOAT_EQ(registry.SummonBoss3Hp, slime->Hp());
        }
    }
    EXPECT_FLOAT_EQ(f.gc.BossHpGuage->GuageMaxValue, max) << "the boss gauge stays the last boss's";

    const float guarded = f.boss->Hp();
    f.striker.hit(*f.boss, 100);
    EXPECT_FLOAT_EQ(f.boss->Hp(), guarded) << "the barrier takes the hit while summons live";

    f.killSummons();
    ASSERT_TRUE(f.summons().empty());
    ASSERT_TRUE(f.s.harness.RunUntil([&] { return f.boss->ChangeImageFlag(); }, 200)) << "the second form";
    EXPECT_TRUE(f.gc.IsLastBossChangeImage);
    ASSERT_TRUE(f.s.harness.RunUntil([&] { return f.boss->PriorityActionCount() == 0; }, 200));
    EXPECT_NEAR(f.boss->parent()->localScale().x, f.boss->GetPopData().Scale * f.gc.StageScale.x, 1e-4f)
        << "grown to its full size";
    EXPECT_EQ(f.gc.defaultBgm(), ConstValue::BgmIndex::LastBoss2);

    EXPECT_EQ(f.gc.NowGameStatus(), GS::Playing);
    for (int i = 0; i < 5 && f.s.registry().ServiveSummonBossCount() > 1; ++i) {
        f.killSummons();
        f.s.harness.Seconds(1);
    }
    ASSERT_EQ(f.s.registry().ServiveSummonBossCount(), 1) << "the last boss alone";
    f.striker.hit(*f.boss, 10);
    EXPECT_FLOAT_EQ(f.boss->Hp(), guarded - 10) << "alone, hits take effect";
    f.striker.hit(*f.boss, static_cast<int>(f.boss->Hp()) + 1);
    EXPECT_TRUE(f.gc.EnemyMgr->KillBossFlag) << "its death ends the stage, in area 7 too";
    // The farewell speech waits for the player.
    ASSERT_TRUE(f.s.harness.RunUntil([&] { return f.gc.IsTextWindowOpen(); }, 300));
    for (int i = 0; i < 20 && f.gc.IsTextWindowOpen(); ++i) {
        f.gc.OnClick_NextTextButton();
        f.s.harness.Frames(5);
    }
    ASSERT_TRUE(f.s.harness.RunUntil([&] { return f.gc.saveFlag; }, 900))
        << "the clear follows the black hole";
    EXPECT_EQ(f.gc.bossAnimeCount, 0);
    EXPECT_TRUE(f.s.app().SaveData().NextCirclingFlag()) << "the next cycle is on offer";
    EXPECT_TRUE(eng::Device::FileExists(eng::Device::DataFolder() / "Boss_7.png"));
}

TEST(LastBossStage, AVolleySequenceFiresEveryShotAloneAndTheOddOnesWithASummon) {
    LastBoss f;
    ASSERT_TRUE(f.untilFighting());
    ASSERT_TRUE(f.s.harness.RunUntil([&] { return f.boss->FramesFired() > 0; }, 30 * 9));
    EXPECT_EQ(f.boss->FramesFired(), 1) << "a sequence's first shot comes at once";
    f.s.harness.Seconds(4.6);
    EXPECT_EQ(f.boss->FramesFired(), 28) << "1 to 7 frames, 750 ms apart";
    f.s.harness.Seconds(7.3);
    EXPECT_EQ(f.boss->FramesFired(), 28) << "then the 7.5 s cool time";
    f.s.harness.Seconds(0.4);
    EXPECT_EQ(f.boss->FramesFired(), 29);
    f.s.harness.Seconds(4.6);
    ASSERT_EQ(f.boss->FramesFired(), 56);
    // With a summon standing, the next sequence fires only its odd shots.
    f.striker.hit(*f.boss, static_cast<int>(f.boss->EnemyData().Hp * 0.2f));
    ASSERT_TRUE(f.s.harness.RunUntil([&] { return !f.summons().empty(); }, 200));
    f.keepPlayerAlive();
    ASSERT_TRUE(f.s.harness.RunUntil([&] { return f.boss->FramesFired() > 56; }, 30 * 12));
    f.s.harness.Seconds(4.6);
    EXPECT_EQ(f.boss->FramesFired() - 56, 16) << "1, 3, 5 and 7 frames";
}

}  // namespace
