// The upper floor's step holds a player pushed to its edge (only the player, only while playing), and the
// one-way wall lets shots pass by where they were made and how they move; both are built from their rows.
#include <gtest/gtest.h>

#include "engine/physics/BoxCollider2D.h"
#include "gimmicks/DanjoArea.h"
#include "gimmicks/GimmickFactory.h"
#include "gimmicks/OneWayWall.h"
#include "player/Player.h"
#include "tests/play/GimmickTestSupport.h"

namespace {
// Builds a gimmick from a row and returns its component C from the script host. The count taken
// beforehand is also the index of the new object. If the row did not add exactly one object, or
// there is no host or no such component, the result is nullptr, which callers must check before
// use.
template <class C>
C* builtKind(play_test::GimmickStage& s, int kind, const std::string& list, int floor = 1) {
    const int before = s.createdCount(floor);
    s.gc->createGimmick(play_test::gimmickRow(kind, {0.5f, 0.5f}, {0.5f, 0.5f}, list, 1, floor));
    if (s.createdCount(floor) != before + 1) return nullptr;
    eng::GameObject* host =
        gimmick_factory::HostOf(s.created(before, floor)->gameObject(), gimmick_factory::Kind::Host::Script);
    return host ? host->GetComponent<C>() : nullptr;
}
}  // namespace

TEST(DanjoArea, ThePlayerInTheStepDoesNotFallFromTheEdgeOthersAndPausesChangeNothing) {
    // Two floors are needed because the step, the player and the enemy are all placed on floor 2.
    play_test::GimmickStage s(5, 2);
    s.gc->startFlag = true;
    auto* step = builtKind<DanjoArea>(s, 17, "", 2);
    ASSERT_NE(step, nullptr);
    Player player(0, 100);
    s.gc->PlayerData = &player;
    player.SetNowFloor(2);
    s.player->gameObject().tag = "Player";
    s.player->gameObject().SetLayer(11);
    auto* feet = play_test::makeRect("Feet", s.player, {60, 20});
    auto* c = feet->gameObject().AddComponent<eng::BoxCollider2D>();
    auto* enemy = play_test::makeRect("1,1", s.worlds[1], {60, 60});
    enemy->gameObject().tag = "Parent";
    enemy->gameObject().SetLayer(12);
    auto* ec = enemy->gameObject().AddComponent<eng::BoxCollider2D>();

    // The trigger handlers are called by hand and no frame runs in between, so each expectation
    // sees the effect of one call alone.
    step->OnTriggerEnter2D(*ec);
    EXPECT_FALSE(player.danjoFlag) << "an enemy in the step is not the player";
    step->OnTriggerEnter2D(*c);
    EXPECT_TRUE(player.danjoFlag);
    player.SetExtrudingFlag(true);
    EXPECT_FALSE(player.fallFlag) << "pushed to the edge while on the step";
    // Clearing the push lets the later SetExtrudingFlag(true) start from the same state as the
    // first, with only the step flag different.
    player.SetExtrudingFlag(false);
    s.gc->startFlag = false;  // not playing
    step->OnTriggerExit2D(*c);
    EXPECT_TRUE(player.danjoFlag) << "left while not playing: unchanged";
    s.gc->startFlag = true;
    // The same exit is repeated, so only startFlag can account for the different outcome.
    step->OnTriggerExit2D(*c);
    EXPECT_FALSE(player.danjoFlag);
    player.SetExtrudingFlag(true);
    EXPECT_TRUE(player.fallFlag) << "off the step the push to the edge is a fall";
    // The controller holds a plain pointer to the local player, which is destroyed before the
    // stage because it was declared after it.
    s.gc->PlayerData = nullptr;
}

// A shot passes if it was made inside the wall or if its velocity meets every listed direction.
// Here 1 is left and 3 is down, so {-1, -1} passes, while {-1, 0} lacks the downward part.
TEST(OneWayWall, ShotsPassByTheirDirectionsOrWhenMadeInsideTheWall) {
    play_test::GimmickStage s;
    auto* wall = builtKind<OneWayWall>(s, 16, "9/1,9/3");
    ASSERT_NE(wall, nullptr);
    EXPECT_EQ(wall->directionList, (std::vector<int>{1, 3}));
    // The position is the middle of the wall's bottom edge: the sides lie half a width to either
    // side and the top a full height above. The edge cases move by {1, 1}, which meets neither
    // direction, so only the place can let them pass.
    const eng::Vec3 p = wall->transform().localPosition();
    const eng::Vec2 size = eng::AsRect(&wall->transform())->rect().size();
    const eng::Vec2 outside{p.x, p.y - 50}, inside{p.x, p.y + size.y / 2};
    struct Case {
        eng::Vec2 at, velocity;
        bool passes;
    } cases[] = {
        {outside, {-1, -1}, true},                // left and down
        {outside, {-1, 0}, false},                // left only
        {outside, {1, -1}, false},                // right and down
        {inside, {1, 1}, true},                   // made inside: any direction
        {{p.x - size.x / 2, p.y}, {1, 1}, true},  // the left and bottom edges belong to the wall
        {{p.x + size.x / 2, p.y}, {1, 1}, true},  // the right edge too
        {{p.x, p.y + size.y}, {1, 1}, false},     // the top edge does not
    };
    for (const Case& c : cases)
        EXPECT_EQ(wall->IsPassing(c.at, c.velocity), c.passes)
            << "at (" << c.at.x << ", " << c.at.y << ") moving (" << c.velocity.x << ", " << c.velocity.y
            << ")";

    auto* plain = builtKind<OneWayWall>(s, 16, "");
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->directionList, std::vector<int>{1}) << "no directions: shots moving left pass";
    EXPECT_TRUE(plain->isPassingDirection({-2, 5}));
    EXPECT_FALSE(plain->isPassingDirection({2, 5}));
    // An empty list given to Init sets no condition, unlike an empty list in the row, which falls
    // back to direction 1. A velocity of {0, 0} shows the difference, as it does not move left.
    plain->Init(std::vector<int>{});
    EXPECT_TRUE(plain->isPassingDirection({0, 0})) << "an empty list passes";
    plain->Init(std::vector<int>{7});
    EXPECT_TRUE(plain->isPassingDirection({0, 0})) << "unknown directions are ignored";
}
