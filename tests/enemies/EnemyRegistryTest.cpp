// The registry of a play: fixed pops by the player's height, creations by key, the death report and the
// auto-aim target.
#include <gtest/gtest.h>

#include <cmath>

#include "play/PlaySeams.h"
#include "tests/enemies/EnemyTestSupport.h"

namespace {
using enemy_test::Stage;

// x and y are fractions of the section's width and height, the same measure GetPos takes.
PopEnemyEntity row(int sceneId, int seq, float x, float y) {
    return enemy_test::popRow(1, 1, sceneId, seq, 1, x, y);
}

TEST(EnemyRegistry, FixedPopsOfTheNextSectionFollowThePlayersHeight) {
    Stage s;
    EnemyManager& reg = s.registry();
    reg.SetPopEnemyListFirst(3, {row(3, 7, 0.2f, 0.3f), row(3, 8, 0.8f, 0.3f), row(3, 9, 0.5f, 1.0f)});
    reg.SetEnemy(2, 0.29f);
    EXPECT_EQ(reg.Find(3, 7), nullptr);
    reg.SetEnemy(2, 0.3f);
    EXPECT_NE(reg.Find(3, 7), nullptr) << "two rows at one height come in the same step";
    EXPECT_NE(reg.Find(3, 8), nullptr);
    EXPECT_EQ(reg.Find(3, 9), nullptr);
    reg.SetEnemy(2, 0.99f);
    EXPECT_EQ(reg.Find(3, 9), nullptr);
    reg.SetEnemy(2, 1.0f);
    ASSERT_NE(reg.Find(3, 9), nullptr);
    EXPECT_EQ(reg.popEnemyListFirst.count(3), 0u) << "an emptied list leaves";
    const eng::Vec3 p = reg.Find(3, 7)->LocalPos();
    const eng::Vec3 expected = s.controller().GetPos(0.2f, 0.3f, 3);
    EXPECT_NEAR(p.x, expected.x, 1e-3);
    EXPECT_NEAR(p.y, expected.y, 1e-3);
    // A door asks for a fixed enemy before scrolling reaches it; scrolling does not create it again.
    reg.SetPopEnemyListFirst(4, {row(4, 5, 0.5f, 0.5f)});
    // The door's request takes the row out of the waiting list as it creates the enemy. A number
    // with no row, such as 6, gives null.
    eng::GameObject* door = reg.DoorTargetCheck(4, 5);
    ASSERT_NE(door, nullptr);
    EXPECT_EQ(reg.popEnemyListFirst.count(4), 0u);
    EXPECT_EQ(reg.DoorTargetCheck(4, 6), nullptr);
}

TEST(EnemyRegistry, RunTimeEnemiesTakeMinusOneMinusTwoAndAMissingPoolRowMakesNone) {
    Stage s;
    EnemyManager& reg = s.registry();
    const float S = s.controller().SceneSizeY();
    // Heights count from 150 in steps of S: 1.5 sections up lies in section 2, 3.2 up in section
    // 4. The numbers run on across sections, and the section is needed to find an enemy again.
    EXPECT_EQ(reg.CreateEnemyByKeyAndPos(1, {300, 150 + 1.5f * S, 0}), -1);
    EXPECT_EQ(reg.CreateEnemyByKeyAndPos(1, {300, 150 + 3.2f * S, 0}), -2);
    ASSERT_NE(reg.Find(2, -1), nullptr) << "registered under the section it stands in";
    ASSERT_NE(reg.Find(4, -2), nullptr);
    EXPECT_EQ(reg.Find(2, -1)->GetPopData().SceneId, 2);
    // 0 means failure and is no run-time number, as those are negative. A failed creation uses up
    // no number, so the next success gets -3.
    EXPECT_EQ(reg.CreateEnemyByKeyAndPos(77, {300, 400, 0}), 0) << "no section-0 row 77";
    EXPECT_EQ(reg.newSequenceNo, -2);
    EXPECT_EQ(reg.CreateEnemyByKeyAndPos(1, {300, 400, 0}), -3);
}

/// Counts the combo and multiplies the score by 2 once a combo runs.
struct ComboWeapons : StandInWeaponManager {
    int combo = 0;
    void comboUp() override { ++combo; }
    // Depends on the combo at the moment of asking, which makes the order of raising the combo and
    // adding the score visible in the result.
    float comboScoreMagnification() const override { return combo > 0 ? 2.0f : 1.0f; }
};

TEST(EnemyRegistry, TheDeathReportCountsCombosOnlyForThePlayersKillsAndKeepsTheBossFlag) {
    Stage s;
    GameController& gc = s.controller();
    ComboWeapons& w = s.useWeapons<ComboWeapons>();
    EnemyManager& reg = s.registry();
    const int kills = reg.KillCount;
    struct Case {
        int killedChara, score;
        bool boss, combo;
        int comboAfter;
        float scoreGain;
        bool bossFlagAfter;
    };
    // The cases run on one registry and build on each other. In the second, the combo goes from 0
    // to 1 first, so 100 points already count double. In the third, the boss leaves the combo at 1
    // and its 50 points are still doubled to 100.
    const Case cases[] = {
        {3, 100, false, true, 0, 100, false},  // a companion's kill: no combo, plain score
        {0, 100, false, true, 1, 200, false},  // the player's: the combo rises before the score is added
        {0, 50, true, false, 1, 100, true},    // a boss without combo
        {0, 10, false, true, 2, 20, true},     // the boss flag stays
    };
    int n = 0;
    for (const Case& c : cases) {
        const float before = gc.score;
        // Each report carries a fresh key, and every one adds to KillCount, whoever made the kill.
        reg.enemyDeadAction({9, 100 + n}, c.killedChara, c.score, c.boss, c.combo);
        ++n;
        EXPECT_EQ(w.combo, c.comboAfter) << n;
        EXPECT_FLOAT_EQ(gc.score - before, c.scoreGain) << n;
        EXPECT_EQ(reg.KillBossFlag, c.bossFlagAfter) << n;
    }
    EXPECT_EQ(reg.KillCount, kills + 4);
}

TEST(EnemyRegistry, AutoAimTakesTheNearestWithTiesToTheFirstAndTheAngleLimit) {
    Stage s;
    GameController& gc = s.controller();
    EnemyManager& reg = s.registry();
    const eng::Vec2 player(gc.PlayerBodyAreaRect()->position());
    // Puts a new enemy's body area at the world point player + offset.
    auto place = [&](eng::Vec2 offset) {
        int seq = reg.CreateEnemyByKeyAndPos(1, {375, 400, 0});
        AbstractEnemy* e = reg.Find(1, seq);
        eng::Transform* root = e->parent();
        // Aim uses the body area, which need not lie on the root. The root is therefore moved by
        // the difference that brings the body area to the wanted point. The enemy stays registered
        // under section 1, where it was created.
        eng::Vec2 delta = player + offset - eng::Vec2(e->BodyAreaPos());
        root->SetPosition(root->position() + eng::Vec3(delta.x, delta.y, 0));
        return seq;
    };
    // Degrees are measured from straight up and grow to the right: 90 gives (distance, 0).
    auto at = [](float degrees, float distance) {
        float rad = degrees * 3.14159265f / 180;
        return eng::Vec2{std::sin(rad) * distance, std::cos(rad) * distance};
    };
    const int a = place({-150, 0});
    const int b = place({150, 0});  // the same distance, met after a (numbers -1, -2 run in key order)
    ASSERT_TRUE(reg.CheckAutoAttackValue(std::nullopt));
    // Numbers fall as enemies are created, so the later one, b, has the smaller key and is the one
    // met first.
    EXPECT_TRUE(reg.IsEqualKey(1, std::min(a, b))) << "a tie keeps the enemy met first";
    EXPECT_TRUE(reg.IsTargetEnemy());

    const int near46 = place(at(46, 100));
    const int far45 = place(at(45, 120));
    // The last target lies straight above the player, so the angles given to at() are also the
    // angles from the last aim. With a limit of 45 the enemy at 45 degrees and 120 away is still
    // allowed. Those at 46 and at 90 degrees are not.
    gc.AutoLastTargetPos = eng::Vec3(player.x, player.y + 300, 0);
    ASSERT_TRUE(reg.CheckAutoAttackValue(45.0f));
    EXPECT_TRUE(reg.IsEqualKey(1, far45)) << "46 degrees is outside the limit even when nearer";
    ASSERT_TRUE(reg.CheckAutoAttackValue(std::nullopt));
    EXPECT_TRUE(reg.IsEqualKey(1, near46));

    // Nothing on the player's floor: the key is cleared.
    for (int seq : {a, b, near46, far45}) reg.Find(1, seq)->SetNowFloor(2);
    // The stage has enemies of its own besides the four placed here, and one left on the player's
    // floor could still be chosen.
    for (auto& [section, table] : reg.EnemyList)
        for (auto& [seq, e] : table)
            if (e) e->SetNowFloor(2);
    EXPECT_FALSE(reg.CheckAutoAttackValue(std::nullopt));
    EXPECT_FALSE(reg.IsTargetEnemy());
    EXPECT_EQ(reg.TargetCirclePos(), eng::Vec3{});
}

}  // namespace

namespace {

TEST(EnemyRegistry, SpawnsAvoidTheWallsOfTheirFloorAndTheHitOnlyAreas) {
    // Turns layer numbers into a mask with one bit for each. The masks are compared whole, so an
    // extra layer fails the test as a missing one does.
    auto bits = [](std::initializer_list<int> layers) {
        int m = 0;
        for (int l : layers) m |= 1 << l;
        return m;
    };
    EXPECT_EQ(EnemyManager::GetCreatelayer(1), bits({31, 16, 29, 24, 19}));
    EXPECT_EQ(EnemyManager::GetCreatelayer(0), bits({31, 16, 29, 24, 19}))
        << "any id below 2 is the first floor";
    // Layers 24 and 19 are avoided on both floors; the other three change with the floor, so a
    // spawn ignores those of the other one.
    EXPECT_EQ(EnemyManager::GetCreatelayer(2), bits({27, 18, 28, 24, 19}));
}

}  // namespace
