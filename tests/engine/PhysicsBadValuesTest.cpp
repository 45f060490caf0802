// Positions, sizes and scales that are not finite (or absurdly large) never reach Box2D, which would abort
// on them: the collider or body is left out with an error naming the object, and the world steps on.
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "tests/engine/PhysicsTestSupport.h"

using namespace eng;
using namespace physics_test;

namespace {

// Feeds the physics world colliders and bodies with infinite, NaN or huge values and checks that
// each is refused with an error naming its object, while a normal one beside them keeps working.
// The fixture collects error messages through a log listener, and reported() searches them after a
// few frames have run.
class PhysicsBadValuesTest : public ::testing::Test {
protected:
    HeadlessHarness h{ZOMBIE_TEST_ASSETS};
    std::vector<std::string> errors;
    // Declared after errors because the callback writes to that member. TearDown removes the
    // listener while the fixture still exists, since the callback holds its this pointer.
    int listener = Log::AddListener([this](LogLevel level, const std::string& m) {
        if (level == LogLevel::Error) errors.push_back(m);
    });
    void TearDown() override { Log::RemoveListener(listener); }
    // Both parts must stand in the same message. The match is by substring, so no object's name
    // may be contained in another's.
    bool reported(const std::string& object) const {
        for (const std::string& e : errors)
            if (e.find("physics: ") != std::string::npos && e.find(object) != std::string::npos) return true;
        return false;
    }
};

TEST_F(PhysicsBadValuesTest, ANonFinitePositionSizeOrScaleIsRefusedByName) {
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* name;
        Vec2 position;
        Vec3 scale;
        Vec2 size;
        bool body;
    };
    // 3e38 still fits in a float, so the Huge cases are finite numbers and a plain test for
    // infinity or NaN would let them through.
    const Case cases[] = {
        {"InfiniteX", {inf, 0}, {1, 1, 1}, {20, 20}, false},
        {"NaNY", {0, nan}, {1, 1, 1}, {20, 20}, false},
        {"HugeX", {3e38f, 0}, {1, 1, 1}, {20, 20}, false},
        {"InfiniteBody", {-inf, 0}, {1, 1, 1}, {20, 20}, true},
        {"InfiniteScale", {0, 0}, {inf, 1, 1}, {20, 20}, false},
        {"HugeScale", {0, 0}, {1e30f, 1e30f, 1}, {20, 20}, true},
        {"InfiniteSize", {0, 0}, {1, 1, 1}, {inf, 20}, false},
        {"HugeSize", {0, 0}, {1, 1, 1}, {20, 3e38f}, true},
    };
    for (const Case& c : cases) {
        GameObject* g = Make(c.name, c.position);
        g->transform().SetLocalScale(c.scale);
        if (c.body) Body(g);
        Box(g, c.size);
    }
    GameObject* fine = Make("Fine", {0, 0});
    Body(fine);
    Box(fine, {20, 20});
    h.Frames(3);  // Box2D would abort here
    for (const Case& c : cases) EXPECT_TRUE(reported(c.name)) << c.name;
    EXPECT_FALSE(reported("Fine"));
    // Several refused objects sit at the origin too, so this also shows that none of them left a
    // shape there.
    EXPECT_EQ(Physics2D::OverlapPoint({0, 0})->gameObject().name, "Fine");
}

}  // namespace
