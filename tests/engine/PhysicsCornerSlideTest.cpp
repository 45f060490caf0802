// A body steered straight up into the bottom edge of a box, overlapping the box by a few units at one of
// its corners (a walker beside a house's corner): a rounded body slides off the corner and goes on past
// the box; a square one stops dead against it. Bodies as the player's: no gravity, no turning, drag, the
// velocity set every step, a little friction.
#include "engine/physics/CapsuleCollider2D.h"
#include "tests/engine/PhysicsTestSupport.h"

using namespace eng;
using namespace physics_test;

namespace {

struct Case {
    const char* name;
    bool rounded;
    float overlap;  // how far the body reaches under the box, from its left (< 0) or right (> 0) corner
    bool passes;
};

class CornerSlideTest : public ::testing::TestWithParam<Case> {
protected:
    HeadlessHarness h{ZOMBIE_TEST_ASSETS};
};

TEST_P(CornerSlideTest, PushedUpNearACorner) {
    const Case& c = GetParam();
    // The house: 200 wide, its bottom edge at y = 100, its corners at x = -100 and 100.
    GameObject* house = Make("House", {0, 200});
    Box(house, {200, 200});
    const Vec2 size{56, 28};
    const float x = c.overlap > 0 ? -100 - size.x / 2 + c.overlap : 100 + size.x / 2 + c.overlap;
    GameObject* walker = Make("Walker", {x, 40});
    auto* rb = Body(walker);
    rb->SetGravityScale(0);
    rb->SetFreezeRotation(true);
    rb->SetDrag(8);
    Collider2D* shape = nullptr;
    if (c.rounded) {
        auto* capsule = walker->AddComponent<CapsuleCollider2D>();
        capsule->SetSize(size);
        shape = capsule;
    } else {
        shape = Box(walker, size);
    }
    shape->SetFriction(0.3f);  // as the player's body
    for (int i = 0; i < 60; ++i) {
        rb->SetVelocity({0, 300});
        h.Frames(1);
    }
    const Vec2 p = Pos(walker);
    if (c.passes) {
        EXPECT_GT(p.y, 300 + size.y) << "still below the house at x " << p.x;
        EXPECT_GT(std::fabs(p.x) - size.x / 2, 100 - 0.5f) << "not beside the house";
    } else {
        EXPECT_LT(p.y, 100) << "went through the house";
    }
}

INSTANTIATE_TEST_SUITE_P(Bodies, CornerSlideTest,
                         ::testing::Values(Case{"RoundedLeftCorner", true, 6, true},
                                           Case{"RoundedRightCorner", true, -6, true},
                                           Case{"RoundedEightUnitsIn", true, 8, true},
                                           Case{"RoundedFarUnderTheEdge", true, 30, false},
                                           Case{"SquareStopsDead", false, 6, false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
