// The escalator carries whoever stands wholly on it and moves them to the upper floor from its middle
// height; the view of the floors follows the player's floor.
#include <gtest/gtest.h>

#include "engine/physics/BoxCollider2D.h"
#include "gimmicks/Escalator.h"
#include "player/Player.h"
#include "tests/play/GimmickTestSupport.h"

// The belt is 400 high with its foot at y 300, so its middle lies at y 500. The player starts at
// the foot and is checked once on each side of that height, then once more after leaving.
TEST(Escalator, ItCarriesThePlayerUpAndToTheUpperFloorFromItsMiddleHeight) {
    play_test::GimmickStage s(5, 2);
    s.gc->startFlag = true;
    auto* root = play_test::makeRect("Escalator", s.worlds[0], {140, 400}, {0.5f, 0}, {0, 0});
    root->SetLocalPosition({375, 300, 0});
    auto* box = root->gameObject().AddComponent<eng::BoxCollider2D>();
    box->SetSize({140, 400});
    auto* esc = root->gameObject().AddComponent<Escalator>();
    esc->floorCollider = box;
    esc->Init(*s.gc, 0.2f);
    Player player(0, 100);
    player.SetNowFloor(1);
    s.gc->PlayerData = &player;
    s.player->gameObject().tag = "Player";
    s.player->gameObject().SetLayer(8);
    s.player->SetLocalPosition({375, 300, 0});
    // The feet's collider is what the escalator is handed, not the player's own rect. At 60 by 20
    // it is smaller than the 140 by 400 belt, so it can stand wholly on it.
    auto* feet = play_test::makeRect("Feet", s.player, {60, 20}, {0.5f, 0}, {0.5f, 0});
    auto* c = feet->gameObject().AddComponent<eng::BoxCollider2D>();
    s.harness.Frames(1);
    esc->OnTriggerStay2D(*c);
    s.harness.Seconds(0.5);
    EXPECT_NEAR(s.player->localPosition().y - 300, 0.2f * 500, 10) << "0.2 units a millisecond";
    EXPECT_EQ(player.NowFloor(), 1) << "below the middle";
    // 1.1 s in all at 0.2 a millisecond is about 220 units, which takes the player from 300 to
    // about 520, just past the middle.
    s.harness.Seconds(0.6);
    EXPECT_GE(s.player->localPosition().y, 500);
    EXPECT_EQ(player.NowFloor(), 2) << "from the middle height up";
    esc->OnTriggerExit2D(*c);
    const float off = s.player->localPosition().y;
    s.harness.Seconds(0.3);
    EXPECT_FLOAT_EQ(s.player->localPosition().y, off) << "stepped off: no longer carried";
    // The player is a local declared after the stage, so it is destroyed first; clearing the
    // pointer keeps the stage from holding a dangling one while it is torn down.
    s.gc->PlayerData = nullptr;
}

TEST(FloorView, TheUpperFloorShowsOnlyItsGroundFromBelowAndFullyFromAbove) {
    play_test::GimmickStage s(5, 2);
    auto* image =
        play_test::makeRect("Upper", s.backgrounds[1], {50, 50})->gameObject().AddComponent<eng::Image>();
    // The image list is indexed by floor number, while worlds and backgrounds count from 0, so 2
    // here and [1] below are the same upper floor.
    s.gc->ImageinFloor[2].emplace_back(image);
    s.gc->moveFloorAction(1);
    EXPECT_FLOAT_EQ(image->color.a, 0.5f);
    EXPECT_FALSE(s.worlds[1]->gameObject().activeSelf()) << "the upper floor's world hidden from below";
    EXPECT_TRUE(s.backgrounds[1]->gameObject().activeSelf());
    s.gc->moveFloorAction(2);
    EXPECT_FLOAT_EQ(image->color.a, 1);
    EXPECT_TRUE(s.worlds[1]->gameObject().activeSelf());
    EXPECT_TRUE(s.worlds[0]->gameObject().activeSelf()) << "the lower floor stays";
}

TEST(ChangeScale, TheSlopeScalesByThePositionAcrossItAndMovesToTheFloorOfItsHalf) {
    play_test::GimmickStage s(5, 2);
    s.gc->startFlag = true;
    s.gc->StageScale = {1, 1, 1};
    s.gc->DansitaScale = 0.75f;
    // The slope spans x 275..475 and y 300..500 of floor 1.
    auto* root = play_test::makeRect("Slope", s.worlds[0], {200, 200}, {0.5f, 0}, {0, 0});
    root->SetLocalPosition({375, 300, 0});
    auto* slope = root->gameObject().AddComponent<ChangeScale>();
    struct Case {
        int direction;
        eng::Vec3 at;
        float ratio;
    } cases[] = {
        {1, {375, 350, 0}, 0.25f}, {2, {375, 350, 0}, 0.75f}, {3, {325, 400, 0}, 0.25f},
        {4, {325, 400, 0}, 0.75f}, {1, {375, 250, 0}, 0.0f},  {1, {375, 900, 0}, 1.0f},  // beyond its edges
    };
    // Directions 1 and 2 measure height, 3 and 4 the position across, and each pair runs opposite
    // ways: y 350 is (350 - 300) / 200 = 0.25 for 1 and 1 - 0.25 = 0.75 for 2. Beyond an edge the
    // ratio is held at 0 or 1.
    for (const Case& c : cases) {
        slope->Init(*s.gc, c.direction, true);
        ASSERT_TRUE(slope->Ratio(c.at)) << c.direction;
        EXPECT_FLOAT_EQ(*slope->Ratio(c.at), c.ratio) << "direction " << c.direction;
    }
    slope->Init(*s.gc, 5, true);
    EXPECT_FALSE(slope->Ratio({375, 350, 0})) << "no such direction: the slope does nothing";

    Player player(0, 100);
    player.SetNowFloor(1);
    s.gc->PlayerData = &player;
    s.player->gameObject().tag = "Player";
    s.player->gameObject().SetLayer(8);
    auto* feet = play_test::makeRect("Feet", s.player, {60, 20});
    auto* c = feet->gameObject().AddComponent<eng::BoxCollider2D>();
    // The expected scale is 0.75 + ratio * (1 - 0.75), so y 450 has ratio 0.75 and gives 0.9375.
    // The rows share one player and their order matters: the fourth brings it back to floor 1,
    // which lets the last show that y 480, in the upper half, leaves the floor alone.
    struct Walk {
        bool changeFloor;
        float y;
        float scale;
        int floor;
    } walks[] = {
        {true, 350, 0.75f + 0.25f * 0.25f, 1},  // the lower quarter
        {true, 450, 0.75f + 0.75f * 0.25f, 2},  // the upper half: the upper floor
        {true, 800, 1.0f, 2},                   // beyond the top: exactly the full scale
        {true, 100, 0.75f, 1},                  // beyond the bottom: exactly the lower floor's
        {false, 480, 0.75f + 0.9f * 0.25f, 1},  // told not to change floors: it only scales
    };
    for (const Walk& w : walks) {
        slope->Init(*s.gc, 1, w.changeFloor);
        s.player->SetLocalPosition({375, w.y, 0});
        slope->OnTriggerStay2D(*c);
        s.harness.Frames(1);
        EXPECT_NEAR(s.player->localScale().x, w.scale, 1e-4) << "at y " << w.y;
        EXPECT_EQ(player.NowFloor(), w.floor) << "at y " << w.y;
    }
    // At y 450 the slope would give 0.9375; the scale staying at 0.975, left by the last walk at y
    // 480, shows that it was not applied while the flag is set.
    player.SetExtrudingFlag(true);
    s.player->SetLocalPosition({375, 450, 0});
    s.harness.Frames(1);
    EXPECT_NEAR(s.player->localScale().x, 0.75f + 0.9f * 0.25f, 1e-4) << "pushed off: the slope leaves it";
    s.gc->PlayerData = nullptr;
}
