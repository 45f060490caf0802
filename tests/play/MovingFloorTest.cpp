// A moving floor on a bare stage: boarding, the route out and back with the player on it and stepping off,
// the player kept inside it, and a ride the player cannot follow, after which the floor goes back to its
// start and can be boarded again. The knock-back line, the pit and the footprints.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "gimmicks/FootPrintArea.h"
#include "gimmicks/MovingFloor.h"
#include "gimmicks/Pitfalls.h"
#include "player/Player.h"
#include "tests/play/GimmickTestSupport.h"

namespace {
/// A floor 200 x 120 at (375, 300) of floor 1 whose route goes straight up 300 units; the player's rectangle
/// with a feet collider standing in its middle.
struct FloorStage : play_test::GimmickStage {
    MovingFloor* floor = nullptr;
    eng::BoxCollider2D* feet = nullptr;
    Player character{0, 100};
    FloorStage() {
        auto* root = play_test::makeRect("10_MovingFloor", worlds[0], {200, 120}, {0.5f, 0}, {0, 0});
        root->gameObject().tag = "Script";
        root->SetLocalPosition({375, 300, 0});
        auto* box = root->gameObject().AddComponent<eng::BoxCollider2D>();
        box->SetSize({200, 120});
        box->SetIsTrigger(true);
        floor = root->gameObject().AddComponent<MovingFloor>();
        floor->floorCollider = box;
        // Section 1 places an anchor y at y * S + 150, so taking off 150 and dividing by S turns
        // the heights 300 and 600 into anchors for any scene height.
        const float S = gc->SceneSizeY();
        // (0.5, y) of section 1 for the two points: 300 and 600.
        floor->Init(*gc, {0.5f, (300 - 150) / S, 0.5f, (600 - 150) / S}, 0, 15, 0.5f);
        player_().gameObject().tag = "Player";
        player_().gameObject().SetLayer(8);
        // Ten units above the floor's origin. The riding check measures the player's climb from
        // this 310, and later boardings put the player back here.
        player_().SetLocalPosition({375, 310, 0});
        auto* foot = play_test::makeRect("Feet", &player_(), {60, 20}, {0.5f, 0}, {0.5f, 0});
        feet = foot->gameObject().AddComponent<eng::BoxCollider2D>();
        feet->SetSize({60, 20});
        gc->PlayerData = &character;
        gc->startFlag = true;
        // One frame lets the new components do their first-frame work before a test sends a
        // contact.
        harness.Frames(1);
    }
    eng::RectTransform& player_() { return *BareStage::player; }
    float floorY() const { return floor->transform().localPosition().y; }
    /// One overlap step of the player's feet with the floor, as the physics delivers it.
    void stay() { floor->OnTriggerStay2D(*feet); }
};
}  // namespace

// Follows one full cycle: board, ride up to 600, stay on without effect, step off and on, ride
// down to 300. Contacts are sent by hand and the harness moves time in between.
TEST(MovingFloor, ItCarriesThePlayerOutAndBackAndWaitsForThePlayerToStepOffAndOn) {
    FloorStage s;
    // The expected row reads 0101, which is 5 in binary with the highest bit first.
    EXPECT_EQ(MovingFloor::WallRow(5), (std::array<bool, 4>{false, true, false, true}));
    s.stay();
    ASSERT_TRUE(s.floor->IsRiding());
    EXPECT_FALSE(s.floor->floorCollider->enabled()) << "no second boarding during a ride";
    s.harness.Seconds(0.3);
    // 0.3 seconds at 0.5 units a millisecond is 150 units. The tolerance of 20 equals 40 ms of
    // travel and absorbs the rounding to whole frames.
    const float climbed = s.floorY() - 300;
    EXPECT_NEAR(climbed, 0.5f * 300, 20) << "0.5 units a millisecond";
    EXPECT_NEAR(s.player_().localPosition().y - 310, climbed, 1) << "the player rides along";
    // Pushed against the floor's right edge: held inside it by half its width from its middle.
    s.player_().SetLocalPosition({700, s.player_().localPosition().y, 0});
    s.harness.Frames(1);
    EXPECT_LE(s.player_().localPosition().x, 375 + 100 + 0.5f);
    // Back to the middle, so the rest of the ride is not spent against the edge.
    s.player_().SetLocalPosition({375, s.player_().localPosition().y, 0});
    // About 150 units are left, some 300 ms of travel, so a second is ample and the last step has
    // to be cut off at the point.
    s.harness.Seconds(1);
    EXPECT_FLOAT_EQ(s.floorY(), 600) << "a step longer than the rest ends on the point";
    EXPECT_FALSE(s.floor->IsRiding());
    EXPECT_TRUE(s.floor->floorCollider->enabled());
    EXPECT_TRUE(s.floor->executedFlag);
    // Reaching the end leaves executedFlag set, and while it is set a contact starts nothing. The
    // exit call below is what makes the next contact count as a new boarding.
    s.stay();
    EXPECT_FALSE(s.floor->IsRiding()) << "standing on at the end does not ride back";
    s.floor->OnTriggerExit2D(*s.feet);
    s.stay();
    ASSERT_TRUE(s.floor->IsRiding()) << "stepping off and on rides back";
    // The way back is 300 units, 600 ms at this speed, so it is over within the second.
    s.harness.Seconds(1);
    EXPECT_FLOAT_EQ(s.floorY(), 300);
}

// Breaks a ride off halfway by making the player inoperable, then checks that the floor returns by
// itself and takes a new boarding without an exit callback.
TEST(MovingFloor, ARideThePlayerCannotFollowGoesBackToTheStartAndCanBeBoardedAgain) {
    FloorStage s;
    s.stay();
    s.harness.Seconds(0.2);
    s.character.IsNoOperation = true;  // knocked back, say
    s.harness.Seconds(0.2);
    // In the 0.4 seconds so far the floor can have covered at most about 200 of its 300 units, so
    // the return starts from a point along the route and not from its far end.
    const float held = s.floorY();
    EXPECT_LT(held, 600);
    // With the 0.2 seconds already run, 1.4 seconds have passed since the player was stopped,
    // which is past the one-second wait.
    s.harness.Seconds(1.2);
    EXPECT_FLOAT_EQ(s.floorY(), 300) << "back at the start a second later";
    // The flag stands for a finished trip. A ride that was broken off must leave it clear, or the
    // next contact would be ignored as standing on at the end.
    EXPECT_FALSE(s.floor->executedFlag);
    EXPECT_TRUE(s.floor->floorCollider->enabled()) << "boardable again";
    s.character.IsNoOperation = false;
    s.player_().SetLocalPosition({375, 310, 0});
    s.stay();
    EXPECT_TRUE(s.floor->IsRiding());
}

// The same return as after a knock-back, but started by a fall. Here the floor must also hold
// still for the wait before it goes back.
TEST(MovingFloor, ARideEndedByAFallToTheLowerFloorGoesBackToTheStartAndCanBeBoardedAgain) {
    FloorStage s;
    // The fall needs a floor below, so the player is put on floor 2 before boarding and moved to
    // floor 1 once it falls.
    s.character.SetNowFloor(2);
    s.stay();
    ASSERT_TRUE(s.floor->IsRiding());
    s.harness.Seconds(0.2);
    s.character.SetExtrudingFlag(true);  // pushed off the upper floor: it falls
    // Being pushed off must have started a fall, otherwise the rest of the test would check some
    // other way of ending the ride.
    ASSERT_TRUE(s.character.fallFlag);
    s.character.SetNowFloor(1);
    s.harness.Seconds(0.3);
    const float held = s.floorY();
    // A ride still going would climb another 150 units in this time, so an unchanged height shows
    // that it has stopped.
    s.harness.Seconds(0.3);
    EXPECT_FLOAT_EQ(s.floorY(), held) << "the floor stands while the player falls";
    EXPECT_LT(held, 600);
    // Brings the time since the push to 1.3 seconds, past the one-second wait.
    s.harness.Seconds(0.7);
    EXPECT_FLOAT_EQ(s.floorY(), 300) << "back at the start a second after the fall";
    EXPECT_FALSE(s.floor->IsRiding());
    EXPECT_TRUE(s.floor->floorCollider->enabled()) << "boardable again";
    s.character.SetExtrudingFlag(false);
    s.character.fallFlag = false;  // landed (the character's own step ends the fall in play)
    s.player_().SetLocalPosition({375, 310, 0});
    s.stay();
    EXPECT_TRUE(s.floor->IsRiding());
}

TEST(MovingFloor, APausedRideStandsAndDoesNotMakeUpThePausedTime) {
    FloorStage s;
    s.stay();
    s.harness.Seconds(0.2);
    // Only the broadcast is sent, not the controller's whole pause, so it is this call that has to
    // stop the floor.
    s.gc->PauseButtonAction.Invoke(true);
    const float at = s.floorY();
    s.harness.Seconds(1);
    EXPECT_FLOAT_EQ(s.floorY(), at);
    s.gc->PauseRestartAction.Invoke();
    // The resume list is meant to run once. Since the test invokes it without the controller's
    // restart, it also has to empty it.
    s.gc->PauseRestartAction.Clear();
    s.harness.Frames(2);
    // 50 units is 100 ms of travel, more than two frames need. Making up the paused second would
    // instead carry the floor on to its end.
    EXPECT_LT(s.floorY() - at, 0.5f * 100) << "only the frames after the resume count";
}

TEST(Pit, ItShowsItselfAtTheFirstContactAndTrapsThePlayerOnce) {
    play_test::GimmickStage s;
    auto* root = play_test::makeRect("Pit", s.worlds[0], {120, 80});
    auto* pit = root->gameObject().AddComponent<Pitfalls>();
    auto* cover = play_test::makeRect("Cover", root, {120, 80})->gameObject().AddComponent<eng::Image>();
    auto* hole = play_test::makeRect("Hole", root, {120, 80})->gameObject().AddComponent<eng::Image>();
    // The hole starts fully transparent, so an alpha of 1 after the contact can only come from the
    // pit.
    hole->color = eng::Color(1, 1, 1, 0);
    pit->hideImage = cover;
    pit->PitfallsImage = hole;
    Player player(0, 100);
    // The pit reaches the player through this callback alone. The milliseconds it passes on start
    // the player's pitfallsTimer, which the test watches.
    pit->PitfallsAction = [&](int ms) { player.PitfallsAction(ms); };
    auto* body = play_test::makeRect("Body", s.player, {60, 20});
    body->gameObject().SetLayer(8);
    auto* c = body->gameObject().AddComponent<eng::BoxCollider2D>();
    pit->OnTriggerEnter2D(*c);
    EXPECT_FLOAT_EQ(cover->color.a, 0);
    EXPECT_FLOAT_EQ(hole->color.a, 1);
    ASSERT_TRUE(player.pitfallsTimer);
    const auto started = player.pitfallsTimer->LastTime;
    // Time has to pass here: a timer started again by the second contact would then have a later
    // LastTime.
    s.harness.Seconds(0.5);
    pit->OnTriggerEnter2D(*c);
    EXPECT_EQ(player.pitfallsTimer->LastTime, started) << "a second contact while trapped does not extend it";
}

TEST(FootPrints, AWalkingBodyLeavesOneEvery750MsAlternatingAStandingOneNone) {
    play_test::GimmickStage s;
    auto* area = play_test::makeRect("Soft", s.worlds[0], {300, 300});
    auto* prints = area->gameObject().AddComponent<FootPrintArea>();
    prints->footTemplateArray = {"Templates/S5/Gimmicks/FootPrintLeft",
                                 "Templates/S5/Gimmicks/FootPrintRight"};
    prints->Init(*s.gc);
    auto* walker = play_test::makeRect("Walker", s.worlds[0], {60, 60});
    walker->gameObject().tag = "Parent";
    auto* body = walker->gameObject().AddComponent<eng::Rigidbody2D>();
    // Without gravity the body keeps the velocity set below, so zero really means standing.
    body->SetGravityScale(0);
    auto* c = walker->gameObject().AddComponent<eng::BoxCollider2D>();
    s.harness.Frames(1);
    body->SetVelocity({0, 0});
    prints->OnTriggerStay2D(*c);
    EXPECT_EQ(prints->FootPrintCount(), 0) << "standing: no print";
    // Ends the first contact, so the walking body enters the area afresh.
    prints->OnTriggerExit2D(*c);
    body->SetVelocity({0, 30});
    prints->OnTriggerStay2D(*c);
    EXPECT_EQ(prints->FootPrintCount(), 1) << "the first at once";
    // Prints are due at 0, 750 and 1500 ms. The waits reach 700, 800 and 1550 ms, which gives one,
    // two and three prints.
    s.harness.Seconds(0.7);
    EXPECT_EQ(prints->FootPrintCount(), 1);
    s.harness.Seconds(0.1);
    EXPECT_EQ(prints->FootPrintCount(), 2);
    s.harness.Seconds(0.75);
    EXPECT_EQ(prints->FootPrintCount(), 3);
    // The prints are made as children of the area, so its child count has to agree with the
    // counter.
    EXPECT_EQ(area->childCount(), 3);
}
