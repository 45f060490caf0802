// The movement patterns on a bare stage and the fake clock.
#include <gtest/gtest.h>

#include "enemies/move/MoveEscape.h"
#include "enemies/move/MoveHorizontal.h"
#include "enemies/move/MoveRandom.h"
#include "enemies/move/MoveTrack.h"
#include "enemies/move/MoveVertical.h"
#include "enemies/move/MoveZigzag.h"
#include "engine/physics/BoxCollider2D.h"
#include "player/DetouringPosManager.h"
#include "tests/play/PlayTestSupport.h"

namespace {

// The stage comes first because the initialisers of the two rects below use its worlds. Both rects
// hang under the same parent, so the distances in the test tables can be read straight off their
// local positions.
struct Nodes {
    play_test::BareStage stage;
    eng::RectTransform* enemy = play_test::makeRect("Enemy", stage.worlds[0], {80, 100});
    eng::RectTransform* target = play_test::makeRect("Target", stage.worlds[0], {80, 100});
    void at(eng::Vec2 e, eng::Vec2 t) {
        enemy->SetLocalPosition(e);
        target->SetLocalPosition(t);
    }
};

// The three tables pin which side of the limit the limit itself belongs to: a gap equal to the
// tolerance stands still in the axis chases, while a gap equal to stopLength still flees.
TEST(MovePattern, ToleranceBoundariesOfTheAxisChasesAndTheEscape) {
    Nodes n;
    struct Case {
        const char* name;
        eng::Vec2 enemy, target;
        eng::Vec2 expected;
    };
    // MoveHorizontal and MoveVertical with tolerance 40, speed 100; MoveEscape with stopLength 600.
    const Case horizontal[] = {
        {"exactly the tolerance away stands", {300, 500}, {340, 500}, {0, 0}},
        {"beyond it to the right", {300, 500}, {340.5f, 900}, {100, 0}},
        {"beyond it to the left", {300, 500}, {259, 100}, {-100, 0}},
    };
    // A new mover for each row keeps one case from affecting the next. Row 2 is 40.5 apart in x,
    // just past 40, and gets the full 100 to the right; its 400 in y must add nothing to the
    // result.
    for (const Case& c : horizontal) {
        n.at(c.enemy, c.target);
        MoveHorizontal move(n.enemy, 40);
        EXPECT_EQ(move.Move(100, n.target, 1), c.expected) << c.name;
    }
    // The target is 300 away in x in each row, which must not matter. In y, 540 - 500 = 40 stands,
    // 41 above gives +100 and 41 below gives -100, so up is positive.
    const Case vertical[] = {
        {"within the tolerance stands", {300, 500}, {0, 540}, {0, 0}},
        {"target higher", {300, 500}, {0, 541}, {0, 100}},
        {"target lower", {300, 500}, {0, 459}, {0, -100}},
    };
    for (const Case& c : vertical) {
        n.at(c.enemy, c.target);
        MoveVertical move(n.enemy, 40);
        EXPECT_EQ(move.Move(100, n.target, 1), c.expected) << c.name;
    }
    // The target is straight above the enemy, so fleeing means straight down.
    const Case escape[] = {
        {"600 away flees", {300, 500}, {300, 1100}, {0, -100}},
        {"600.1 away stands", {300, 500}, {300, 1100.1f}, {0, 0}},
    };
    // Compared by component with a small margin, as a direction worked out in floats need not come
    // out as exactly 0 and -100.
    for (const Case& c : escape) {
        n.at(c.enemy, c.target);
        MoveEscape move(*n.stage.gc, n.enemy, {80, 100}, 600);
        eng::Vec2 v = move.Move(100, n.target, 1);
        EXPECT_NEAR(v.x, c.expected.x, 1e-3) << c.name;
        EXPECT_NEAR(v.y, c.expected.y, 1e-3) << c.name;
    }
}

// The fake clock stands still between the calls, so the turn can be pinned to the millisecond: at
// 1999 ms the first leg holds, at 2000 ms x changes sign while y stays at -50. No target is
// needed, hence the null.
TEST(MovePattern, ZigzagChangesSideEveryTwoSecondsAndAPauseDoesNotAdvanceIt) {
    Nodes n;
    MoveZigzag move;
    auto& clock = n.stage.harness.clock();
    EXPECT_EQ(move.Move(100, nullptr, 1), eng::Vec2(50, -50));
    clock.AdvanceMs(1999);
    EXPECT_EQ(move.Move(100, nullptr, 1), eng::Vec2(50, -50));
    clock.AdvanceMs(1);
    EXPECT_EQ(move.Move(100, nullptr, 1), eng::Vec2(-50, -50));
    // 1 s into the second leg, 5 s of pause, then 0.999 s: still the second leg.
    clock.AdvanceMs(1000);
    move.Pause();
    clock.AdvanceMs(5000);
    // Asking for a move during the pause must not turn the leg, although 6000 ms have gone by on
    // the clock since it began.
    EXPECT_EQ(move.Move(100, nullptr, 1), eng::Vec2(-50, -50));
    move.Restart();
    clock.AdvanceMs(999);
    EXPECT_EQ(move.Move(100, nullptr, 1), eng::Vec2(-50, -50));
    // This last millisecond brings the leg to 1000 + 1000 = 2000 ms of unpaused time. The turn
    // here also shows that Restart resumes the leg and does not begin a new one, which would last
    // another 1000 ms.
    clock.AdvanceMs(1);
    EXPECT_EQ(move.Move(100, nullptr, 1), eng::Vec2(50, -50));
}

TEST(MovePattern, StraightWanderKeepsItsLegAndIsMirroredAtTheEdges) {
    Nodes n;
    auto& clock = n.stage.harness.clock();
    const float S = n.stage.gc->SceneSizeY();
    // At the left edge of the first section's bottom every direction points right and up.
    n.enemy->SetLocalPosition({50, 160});
    // The direction of a leg is not fixed, so twenty new movers are tried and just the signs are
    // checked. Zero is allowed, for a leg running along an edge.
    for (int i = 0; i < 20; ++i) {
        MoveRandom move(n.enemy, eng::Vec2{80, 100}, S, true, 1000.0f);
        eng::Vec2 first = move.Move(100, nullptr, 1);
        EXPECT_GE(first.x, 0) << i;
        EXPECT_GE(first.y, 0) << i;
        // One millisecond short of the 1000 ms given to the constructor, so the same leg must come
        // back unchanged.
        clock.AdvanceMs(999);
        EXPECT_EQ(move.Move(100, nullptr, 1), first) << "one leg lasts the straight time";
    }
    // In the middle of a higher section an upward leg is turned downward (the bounds are the first
    // section's).
    n.enemy->SetLocalPosition({375, 150 + 2.5f * S});
    for (int i = 0; i < 20; ++i) {
        MoveRandom move(n.enemy, eng::Vec2{80, 100}, S, true, 1000.0f);
        EXPECT_LE(move.Move(100, nullptr, 1).y, 0) << i;
    }
}

/// A chaser, its target and the stage's detour waypoint at (150, 150 + 0.3 S) of section 1.
struct Chase {
    // The order of the members matters: box() uses stage, and move takes the collider that box()
    // gave the enemy. One mover serves the whole test, because the waypoint it has chosen must
    // outlast a single step.
    play_test::BareStage stage;
    eng::GameObject* enemy = box("Enemy", ConstValue::GameLayer::Enemy1F, {375, 700}, {60, 60});
    eng::GameObject* player = box("Player", ConstValue::GameLayer::Player1F, {375, 300}, {60, 60});
    MoveTrack move{*stage.gc, enemy->GetComponent<eng::BoxCollider2D>(), &enemy->transform()};

    // Actors, walls and crates are the same kind of box; the layer is what tells them apart for
    // the sight checks.
    eng::GameObject* box(const char* name, ConstValue::GameLayer layer, eng::Vec2 pos, eng::Vec2 size) {
        eng::GameObject* g = eng::GameObject::Create(name, stage.worlds[0], true);
        g->SetLayer(static_cast<int>(layer));
        g->transform().SetLocalPosition({pos.x, pos.y, 0});
        g->AddComponent<eng::BoxCollider2D>()->SetSize(size);
        return g;
    }
    // Called by the test and not on construction, so that a chase can first run in a section
    // without waypoints. The first lambda keeps `this`, so a Chase must not be copied or moved
    // afterwards.
    void withWaypoint() {
        stage.gc->DetouringPosMgr = std::make_unique<DetouringPosManager>(
            [this](float x, float y, int section) { return stage.gc->GetPos(x, y, section); },
            [](int section, int) {
                std::vector<DetouringPosEntity> rows;
                if (section != 1) return rows;
                DetouringPosEntity w;
                w.SceneId = w.FloorId = w.SequenceNo = 1;
                // Fractions, not positions: GetPos turns them into the stage point named above the
                // struct.
                w.PosX = 0.2f;
                w.PosY = 0.3f;
                rows.push_back(w);
                return rows;
            });
        stage.gc->DetouringPosMgr->SetDetouringPos(*stage.gc->BgPartsContainerList[0].Get(), 1, 1);
    }
    void enemyAt(eng::Vec2 p) { enemy->transform().SetLocalPosition({p.x, p.y, 0}); }
    // The velocity is returned but not applied, so a test moves the enemy itself with enemyAt.
    eng::Vec2 step() {
        stage.harness.Frames(1);  // the casts see the colliders where they were put
        return move.Move(100, &player->transform(), 1);
    }
    /// Whether v is speed 100 from `from` toward `to` (world positions).
    static bool heads(eng::Vec2 v, eng::Vec3 from, eng::Vec3 to) {
        // Checks direction and speed together: an error of 1 in 100 allows about half a degree,
        // and a zero velocity fails.
        return eng::Vec2::Distance(v, (eng::Vec2(to) - eng::Vec2(from)).normalized() * 100) < 1;
    }
};

TEST(MovePattern, ChaseTakesTheStageWaypointAroundAWallAndKeepsItUntilReachedOrInSight) {
    Chase c;
    // The wall covers x 350 to 650 and y 540 to 580, so it cuts the straight line at x 375 from
    // the enemy at y 700 to the player at y 300.
    eng::GameObject* wall = c.box("Wall", ConstValue::GameLayer::Wall1F, {500, 560}, {300, 40});
    eng::Vec2 v = c.step();
    EXPECT_TRUE(Chase::heads(v, c.enemy->transform().position(), c.player->transform().position()))
        << "a section without waypoints: straight at the target, wall or not";
    EXPECT_FALSE(c.move.DetouringPos());

    c.withWaypoint();
    v = c.step();
    ASSERT_TRUE(c.move.DetouringPos()) << "a wall between in a section with waypoints: the waypoint";
    // Copied, because the mover drops its own waypoint later and the next step is compared with
    // this one.
    const eng::Vec3 waypoint = *c.move.DetouringPos();
    EXPECT_TRUE(Chase::heads(v, c.enemy->transform().position(), waypoint));
    // GetPos answers in stage coordinates while the waypoint is a world position, so the waypoint
    // is converted before the two are compared.
    const eng::Vec3 expected = c.stage.gc->GetPos(0.2f, 0.3f, 1);
    EXPECT_NEAR(c.stage.gc->StageRectWorldList[0]->InverseTransformPoint(waypoint).x, expected.x, 1);

    // On the way (the wall still between) it keeps that waypoint.
    c.enemyAt({330, 660});
    // From (330, 660) the centre line to the player passes x 345 at y 540, just left of the wall's
    // edge at 350. It is the body, 30 wide to each side, that still meets the wall.
    v = c.step();
    ASSERT_TRUE(c.move.DetouringPos());
    EXPECT_EQ(*c.move.DetouringPos(), waypoint);
    EXPECT_TRUE(Chase::heads(v, c.enemy->transform().position(), waypoint));

    // The target stepping into sight first: the waypoint is dropped for the target.
    c.player->transform().SetLocalPosition({375, 640});
    // At y 640 the player is above the wall's top at 580, on the enemy's side of it.
    v = c.step();
    EXPECT_FALSE(c.move.DetouringPos());
    EXPECT_TRUE(Chase::heads(v, c.enemy->transform().position(), c.player->transform().position()));

    // Reached within the tolerance (half the body, 30): dropped, and the chase goes on from there.
    c.player->transform().SetLocalPosition({375, 300});
    c.enemyAt({375, 700});
    // Back at the starting places with the wall between, this step makes the mover take a waypoint
    // again.
    c.step();
    ASSERT_TRUE(c.move.DetouringPos());
    // With the wall gone, nothing sends the chaser back to a waypoint, so the next step can be
    // expected to head for the player.
    eng::GameObject::Destroy(wall);
    // Read before the step below, which drops the waypoint.
    const eng::Vec3 local = c.stage.gc->StageRectWorldList[0]->InverseTransformPoint(*c.move.DetouringPos());
    c.enemyAt({local.x + 29, local.y - 29});
    v = c.step();
    EXPECT_FALSE(c.move.DetouringPos());
    EXPECT_TRUE(Chase::heads(v, c.enemy->transform().position(), c.player->transform().position()));
}

TEST(MovePattern, ChaseSightPassesAFollowerWhenTheTargetIsThePlayer) {
    Chase c;
    c.withWaypoint();
    // Right on the line between enemy and player. As the section has a waypoint, a follower that
    // blocked the sight would show up as a detour.
    eng::GameObject* follower = c.box("Follower", ConstValue::GameLayer::Zadova1F, {375, 500}, {60, 60});
    eng::Vec2 v = c.step();
    EXPECT_TRUE(c.move.checkPlayerRay(&c.player->transform(), 1))
        << "the follower is passed, the player seen";
    EXPECT_FALSE(c.move.DetouringPos());
    EXPECT_TRUE(Chase::heads(v, c.enemy->transform().position(), c.player->transform().position()));
    EXPECT_TRUE(c.move.checkPlayerRay(&follower->transform(), 1)) << "a follower as target is seen itself";
    c.box("Crate", ConstValue::GameLayer::HardGimmick1F, {375, 420}, {200, 20});
    // checkPlayerRay is called directly here, without step(), so the frame that lets the casts see
    // the new crate has to be run by hand.
    c.stage.harness.Frames(1);
    EXPECT_FALSE(c.move.checkPlayerRay(&c.player->transform(), 1)) << "a hard gimmick hides the player";
}

}  // namespace
