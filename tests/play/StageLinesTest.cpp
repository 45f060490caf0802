// Signs, the goal and time-stop lines, and the Tesla coils: texts, directions, blinking, and what may
// touch the lines (only the player's body, through the layer matrix).
#include <gtest/gtest.h>

#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "gimmicks/SerifLines.h"
#include "gimmicks/StageTexts.h"
#include "gimmicks/TeslaCoil.h"
#include "tests/play/GimmickTestSupport.h"

namespace {
using play_test::gimmickRow;

/// A body of the given layer at a world point, the size of the player's feet.
eng::GameObject* bodyAt(int layer, eng::Vec3 world) {
    auto* g = eng::GameObject::Create("Body");
    g->SetLayer(layer);
    g->transform().SetPosition(world);
    auto* rb = g->AddComponent<eng::Rigidbody2D>();
    // Without gravity the body stays at the point it was put at, so the frames a test runs
    // afterwards cannot carry it off the line it should touch.
    rb->SetGravityScale(0);
    g->AddComponent<eng::BoxCollider2D>()->SetSize({56, 28});
    return g;
}
}  // namespace

// The length is counted in UTF-16 units, not in characters or bytes. 𠮷 lies outside the basic
// plane and takes two units, so "𠮷野家" counts 4 and gets a space on either side, while "𠮷野家だ" has
// four characters but counts 5 and stays as it is. The empty text is padded too and becomes two
// spaces.
TEST(StageLines, SignTextsOfFourUnitsOrLessArePadded) {
    struct Case {
        const char* text;
        const char* shown;
    } cases[] = {{"屋上", " 屋上 "},
                 {"職員室前だ", "職員室前だ"},
                 {"𠮷野家", " 𠮷野家 "},
                 {"𠮷野家だ", "𠮷野家だ"},
                 {"", "  "}};
    for (const Case& c : cases) EXPECT_EQ(serif_lines::PadSignText(c.text), c.shown) << c.text;
}

// Directions 1 and 2 compare only y (at or above the line, at or below it), 3 and 4 only x (at or
// right of it, at or left of it). Standing exactly on the line counts as passed, and the other
// axis is ignored: with direction 2 a player at x 0 passes a line at x 100. The values 0 and 5
// never pass, even on the line itself.
TEST(StageLines, TimeStopLineFiresOncePassedInItsDirection) {
    eng::Vec3 line{100, 100, 0};
    struct Case {
        int direction;
        eng::Vec3 player;
        bool passed;
    } cases[] = {{1, {100, 99, 0}, false}, {1, {100, 100, 0}, true}, {2, {0, 101, 0}, false},
                 {2, {0, 100, 0}, true},   {3, {99, 0, 0}, false},   {3, {100, 0, 0}, true},
                 {4, {101, 0, 0}, false},  {4, {100, 0, 0}, true},   {0, {100, 100, 0}, false},
                 {5, {100, 100, 0}, false}};
    for (const Case& c : cases)
        EXPECT_EQ(StopTimeLine::IsPassed(c.direction, line, c.player), c.passed) << c.direction;
}

TEST(StageLines, GoalAndTimeStopLineReactToThePlayersBodyOnly) {
    play_test::GimmickStage s;
    s.gc->createGimmick(gimmickRow(26, {0.3f, 0.4f}, {0.7f, 0.45f}, ""));
    // The list gives the line direction 1, so the player has to be at or above it for time to
    // stop.
    s.gc->createGimmick(gimmickRow(32, {0.0f, 0.2f}, {1.0f, 0.22f}, "9/1"));
    s.harness.Frames(1);
    eng::Vec3 goal = s.created(0)->position() + eng::Vec3{0, 10, 0};
    eng::Vec3 line = s.created(1)->position() + eng::Vec3{0, 5, 0};
    using L = ConstValue::GameLayer;
    // These bodies stay in place for the rest of the test, so when the flags rise later the only
    // new things are the player's position and the two bodies on the player's layer.
    for (L notPlayer : {L::Enemy1F, L::Zadova1F, L::Weapon}) {
        bodyAt(static_cast<int>(notPlayer), goal);
        bodyAt(static_cast<int>(notPlayer), line);
    }
    s.harness.Frames(3);
    EXPECT_FALSE(s.gc->GoalFlag);
    EXPECT_FALSE(s.gc->stopTimeFlag());
    // The player's body, standing past the line (its local y above the line's).
    s.playerAt(s.created(1)->localPosition().y + 5);
    // This body only supplies the contact. It is separate from the stage's player, which playerAt
    // has just moved and whose position decides whether the line is passed.
    bodyAt(static_cast<int>(L::Player1F), line);
    bodyAt(static_cast<int>(L::Player1F), goal);
    s.harness.Frames(3);
    EXPECT_TRUE(s.gc->GoalFlag);
    ASSERT_TRUE(s.gc->GoalMovePoint.has_value());
    EXPECT_TRUE(s.gc->stopTimeFlag());
    EXPECT_TRUE(s.gc->StopStaminaFlag);
}

// In "6/3,8/400" the 3 is the cycle in ticks and the 400 a tick's length in ms; the coil is on in
// ticks divisible by 3. At 1.0 s it is in tick 2 and off, at 1.4 s in tick 3 and on, at 2.6 s in
// tick 6 and on. A cycle of 0, or no list at all, leaves it on.
TEST(StageLines, TeslaCoilBlinksOnOneTickOutOfTempo) {
    struct Case {
        const char* list;
        std::vector<std::pair<double, bool>> samples;  // (seconds since creation, on)
    } cases[] = {
        {"6/3,8/400", {{0.2, true}, {0.6, false}, {1.0, false}, {1.4, true}, {1.8, false}, {2.6, true}}},
        {"", {{0.2, true}, {1.0, true}, {2.0, true}}},
        {"6/0,8/400", {{0.5, true}, {1.3, true}}},
    };
    for (const Case& c : cases) {
        // Each case gets a new stage, so its sample times count from the creation of its own coil.
        play_test::GimmickStage s;
        s.gc->createGimmick(gimmickRow(36, {0.3f, 0.5f}, {0.7f, 0.54f}, c.list));
        auto* coil = s.created(0)->gameObject().GetComponentInChildren<TeslaCoil>(true);
        ASSERT_NE(coil, nullptr);
        double t = 0;
        for (auto [at, on] : c.samples) {
            // The samples are absolute times, so only the difference from the previous one is run.
            s.harness.Seconds(at - t);
            t = at;
            EXPECT_EQ(coil->IsOn(), on) << c.list << " at " << at;
        }
    }
    // A blinking coil without its time blinks on the default tick, the same way at every frame of a tick.
    play_test::GimmickStage s;
    s.gc->createGimmick(gimmickRow(36, {0.3f, 0.5f}, {0.7f, 0.54f}, "6/3"));
    auto* coil = s.created(0)->gameObject().GetComponentInChildren<TeslaCoil>(true);
    // The tick is in milliseconds and the harness is taken to run 30 frames a second.
    const int framesPerTick = static_cast<int>(TeslaCoil::DEFAULT_BLINK_TIME / 1000 * 30);
    s.harness.Frames(framesPerTick + framesPerTick / 4);  // a quarter into the first tick
    for (int tick = 1; tick <= 6; ++tick) {
        const bool on = tick % 3 == 0;
        // Checking runs from a quarter to about three quarters of the tick, which keeps the
        // samples clear of the boundaries, where a rounded frame could fall in either tick.
        for (int f = 0; f < framesPerTick / 2; ++f) {
            ASSERT_EQ(coil->IsOn(), on) << "tick " << tick << ", frame " << f;
            s.harness.Frames(1);
        }
        // Together with the loop above this adds exactly one tick, even when the count is odd, so
        // every round starts at the same quarter.
        s.harness.Frames(framesPerTick - framesPerTick / 2);
    }
}

// The coils are registered under the number after "16/", here 1 and 2. Removing the first must
// take out its own entry only, or the line that names coil 2 would no longer find it.
TEST(StageLines, LitCoilsStayRegisteredWhenAnotherGoes) {
    play_test::GimmickStage s;
    s.gc->createGimmick(gimmickRow(49, {0.3f, 0.5f}, {0.7f, 0.54f}, "16/1"));
    s.gc->createGimmick(gimmickRow(49, {0.3f, 0.6f}, {0.7f, 0.64f}, "16/2"));
    s.gc->createGimmick(gimmickRow(50, {0.0f, 0.3f}, {1.0f, 0.32f}, "1/4,16/2"));
    s.harness.Frames(1);
    eng::GameObject::Destroy(&s.created(0)->gameObject());
    s.harness.Frames(1);
    ASSERT_EQ(ControllTesla::TeslaDict().count(2), 1u);
    auto* line = s.created(1)->gameObject().GetComponentInChildren<ControllTeslaLine>(true);
    ASSERT_NE(line, nullptr);
    // Mask 4 is switched on first, so finding it off at the end proves that the line's trigger did
    // it.
    s.gc->DarkMaskMgr->Change(4, true);
    // The handler is called directly, so the result does not depend on an overlap or on physics
    // steps.
    line->OnTriggerStay2D(*s.created(1)->gameObject().GetComponentInChildren<eng::Collider2D>(true));
    EXPECT_TRUE(ControllTesla::TeslaDict().at(2)->IsLit());
    EXPECT_FALSE(s.gc->DarkMaskMgr->Find(4)->ActiveFlag());
}
