// The movement patterns on a bare stage and the fake clock.
#include <gtest/gtest.h>

#include "enemies/move/MoveEscape.h"
#include "enemies/move/MoveHorizontal.h"
#include "enemies/move/MoveRandom.h"
#include "enemies/move/MoveVertical.h"
#include "enemies/move/MoveZigzag.h"
#include "tests/play/PlayTestSupport.h"

namespace {

struct Nodes {
    play_test::BareStage stage;
    eng::RectTransform* enemy = play_test::makeRect("Enemy", stage.worlds[0], {80, 100});
    eng::RectTransform* target = play_test::makeRect("Target", stage.worlds[0], {80, 100});
    void at(eng::Vec2 e, eng::Vec2 t) {
        enemy->SetLocalPosition(e);
        target->SetLocalPosition(t);
    }
};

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
    for (const Case& c : horizontal) {
        n.at(c.enemy, c.target);
        MoveHorizontal move(n.enemy, 40);
        EXPECT_EQ(move.Move(100, n.target, 1), c.expected) << c.name;
    }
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
    const Case escape[] = {
        {"600 away flees", {300, 500}, {300, 1100}, {0, -100}},
        {"600.1 away stands", {300, 500}, {300, 1100.1f}, {0, 0}},
    };
    for (const Case& c : escape) {
        n.at(c.enemy, c.target);
        MoveEscape move(*n.stage.gc, n.enemy, {80, 100}, 600);
        eng::Vec2 v = move.Move(100, n.target, 1);
        EXPECT_NEAR(v.x, c.expected.x, 1e-3) << c.name;
        EXPECT_NEAR(v.y, c.expected.y, 1e-3) << c.name;
    }
}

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
    EXPECT_EQ(move.Move(100, nullptr, 1), eng::Vec2(-50, -50));
    move.Restart();
    clock.AdvanceMs(999);
    EXPECT_EQ(move.Move(100, nullptr, 1), eng::Vec2(-50, -50));
    clock.AdvanceMs(1);
    EXPECT_EQ(move.Move(100, nullptr, 1), eng::Vec2(50, -50));
}

TEST(MovePattern, StraightWanderKeepsItsLegAndIsMirroredAtTheEdges) {
    Nodes n;
    auto& clock = n.stage.harness.clock();
    const float S = n.stage.gc->SceneSizeY();
    // At the left edge of the first section's bottom every direction points right and up.
    n.enemy->SetLocalPosition({50, 160});
    for (int i = 0; i < 20; ++i) {
        MoveRandom move(n.enemy, eng::Vec2{80, 100}, S, true, 1000.0f);
        eng::Vec2 first = move.Move(100, nullptr, 1);
        EXPECT_GE(first.x, 0) << i;
        EXPECT_GE(first.y, 0) << i;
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

}  // namespace
