// Rays, casts and overlaps against shapes whose answers are worked out by hand.
#include <cmath>
#include <string>

#include "engine/physics/LayerMask.h"
#include "tests/engine/PhysicsTestSupport.h"

using namespace eng;
using namespace physics_test;

namespace {

// The first two are layer numbers, as Make() takes them; the third is a mask with one bit set, as
// the queries take it.
constexpr int kEnemy1F = 9, kWall1F = 16, kWallMask = 1 << kWall1F;
const float kRoot2 = std::sqrt(2.0f);

// Each test gets a new fixture and with it a harness of its own. Apart from the two tests that
// call h.Frames(), they query their scene before any step has run, so a new collider has to be
// found at once.
class PhysicsQueryTest : public ::testing::Test {
protected:
    HeadlessHarness h{ZOMBIE_TEST_ASSETS};
    /// A static wall: a box of size centred at pos.
    GameObject* Wall(const std::string& name, Vec2 pos, Vec2 size, int layer = kWall1F) {
        GameObject* g = Make(name, pos, layer);
        Box(g, size);
        return g;
    }
};

TEST_F(PhysicsQueryTest, RaysHitTheFaceTheyMeetOrPassBy) {
    GameObject* wall = Wall("Wall", {100, 0}, {20, 200});  // x 90..110, y -100..100
    struct Case {
        const char* name;
        // The direction need not have length 1: (1, 1) must give the true distance of 90 * sqrt(2)
        // to the face, not 90 times the vector.
        Vec2 origin, direction;
        float distance;
        bool hit;
        Vec2 point, normal;
        float expectDistance;
    };
    const Case cases[] = {
        {"straight on", {0, 0}, {1, 0}, 500, true, {90, 0}, {-1, 0}, 90},
        {"diagonal", {0, 0}, {1, 1}, 500, true, {90, 90}, {-1, 0}, 90 * kRoot2},
        {"from the far side", {300, -50}, {-1, 0}, 500, true, {110, -50}, {1, 0}, 190},
        {"from below", {100, -300}, {0, 1}, 500, true, {100, -100}, {0, -1}, 200},
        {"past the top", {0, 150}, {1, 0}, 500, false, {}, {}, 0},
        {"stops short", {0, 0}, {1, 0}, 80, false, {}, {}, 0},
        {"away from it", {0, 0}, {-1, 0}, 500, false, {}, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RaycastHit2D hit = Physics2D::Raycast(c.origin, c.direction, c.distance, kWallMask);
        ASSERT_EQ(static_cast<bool>(hit), c.hit);
        if (!c.hit) continue;
        EXPECT_EQ(hit.collider, wall->GetComponent<BoxCollider2D>());
        EXPECT_EQ(hit.transform, &wall->transform()) << "no body: the collider's own transform";
        EXPECT_NEAR(hit.point.x, c.point.x, 1e-2f);
        EXPECT_NEAR(hit.point.y, c.point.y, 1e-2f);
        EXPECT_NEAR(hit.normal.x, c.normal.x, 1e-4f);
        EXPECT_NEAR(hit.normal.y, c.normal.y, 1e-4f);
        EXPECT_NEAR(hit.distance, c.expectDistance, 1e-2f);
        // The fraction is the share of the length asked for: 90 of 500 is 0.18.
        EXPECT_NEAR(hit.fraction, c.expectDistance / c.distance, 1e-4f);
    }
}

TEST_F(PhysicsQueryTest, RotatedBoxCastIsClippedByAWallAtFortyPercent) {
    // A 20 x 20 box turned 45 degrees reaches 10 * sqrt(2) ahead of its centre; the wall's face
    // stands that much beyond 80, so a cast of 200 stops after 80 units: 40 % of the way.
    float face = 80 + 10 * kRoot2;
    // The wall is 20 wide, so a centre at face + 10 puts its near side exactly at face, about
    // 94.14.
    Wall("Wall", {face + 10, 0}, {20, 400});
    RaycastHit2D hit = Physics2D::BoxCast({0, 0}, {20, 20}, 45, {1, 0}, 200, kWallMask);
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit.distance, 80, 1e-2f);
    EXPECT_NEAR(hit.fraction, 0.4f, 1e-4f);
    // The centroid is where the centre of the cast box stops; the point is where the two surfaces
    // meet.
    EXPECT_NEAR(hit.centroid.x, 80, 1e-2f);
    EXPECT_NEAR(hit.point.x, face, 1e-2f);
    EXPECT_NEAR(hit.point.y, 0, 1e-1f) << "the leading corner touches";
    EXPECT_NEAR(hit.normal.x, -1, 1e-4f);

    // Unturned, its face is 10 ahead: it travels 10 * sqrt(2) - 10 further.
    RaycastHit2D flat = Physics2D::BoxCast({0, 0}, {20, 20}, 0, {1, 0}, 200, kWallMask);
    ASSERT_TRUE(flat);
    EXPECT_NEAR(flat.distance, face - 10, 1e-2f);
    // A circle of radius 10 stops where the flat box does.
    RaycastHit2D round = Physics2D::CircleCast({0, 0}, 10, {1, 0}, 200, kWallMask);
    ASSERT_TRUE(round);
    EXPECT_NEAR(round.distance, face - 10, 1e-2f);
    // Too short a cast, or one that misses the wall's end, finds nothing.
    EXPECT_FALSE(Physics2D::BoxCast({0, 0}, {20, 20}, 45, {1, 0}, 79, kWallMask));
    // At y = 220 the turned box reaches down to 220 - 14.14 = 205.86 and clears the wall's end at
    // 200.
    EXPECT_FALSE(Physics2D::BoxCast({0, 220}, {20, 20}, 45, {1, 0}, 200, kWallMask));
}

TEST_F(PhysicsQueryTest, DiagonalBoxCastAgainstACircle) {
    // A circle of radius 30 at (100, 100); a 20 x 20 box cast along the diagonal from the origin
    // first touches it with its corner, which leads by 10 * sqrt(2): the centres are then
    // 30 + 10 * sqrt(2) apart.
    GameObject* post = Make("Post", {100, 100}, kWall1F);
    Circle(post, 30);
    RaycastHit2D hit = Physics2D::BoxCast({0, 0}, {20, 20}, 0, {1, 1}, 500, kWallMask);
    ASSERT_TRUE(hit);
    // The centres start 141.42 apart; less 30 and 14.14 that leaves about 97.28 to travel.
    float expected = 100 * kRoot2 - 30 - 10 * kRoot2;
    EXPECT_NEAR(hit.distance, expected, 1e-2f);
    EXPECT_NEAR(hit.normal.x, -1 / kRoot2, 1e-3f);
    EXPECT_NEAR(hit.normal.y, -1 / kRoot2, 1e-3f);
    // The touching point lies on the circle, 30 units from its centre back towards the origin: 100
    // - 21.21 = 78.79 on each axis.
    EXPECT_NEAR(hit.point.x, 100 - 30 / kRoot2, 1e-1f);
}

TEST_F(PhysicsQueryTest, MasksSkipLayersAndHitsComeNearestFirst) {
    // Far is created before Near and Middle, so the nearest-first results below cannot come from
    // the order of creation. The faces towards the origin stand at x = 45, 295, 95 and 195.
    Wall("Enemy", {50, 0}, {10, 100}, kEnemy1F);
    Wall("Far", {300, 0}, {10, 100});
    Wall("Near", {100, 0}, {10, 100});
    Wall("Middle", {200, 0}, {10, 100});
    auto names = [](const std::vector<RaycastHit2D>& hits) {
        std::string s;
        for (auto& h : hits) s += (s.empty() ? "" : " ") + h.collider->gameObject().name;
        return s;
    };
    int both = (1 << kEnemy1F) | kWallMask;
    EXPECT_EQ(Physics2D::Raycast({0, 0}, {1, 0}, 1000, kWallMask).collider->gameObject().name, "Near");
    EXPECT_EQ(Physics2D::Raycast({0, 0}, {1, 0}, 1000, both).collider->gameObject().name, "Enemy");
    EXPECT_EQ(names(Physics2D::RaycastAll({0, 0}, {1, 0}, 1000, both)), "Enemy Near Middle Far");
    EXPECT_EQ(names(Physics2D::RaycastAll({0, 0}, {1, 0}, 1000, kWallMask)), "Near Middle Far");
    // A length of 250 ends between Middle's face at 195 and Far's at 295.
    EXPECT_EQ(names(Physics2D::RaycastAll({0, 0}, {1, 0}, 250, kWallMask)), "Near Middle");
    EXPECT_EQ(names(Physics2D::BoxCastAll({0, 0}, {30, 30}, 0, {1, 0}, 1000, both)), "Enemy Near Middle Far");
    EXPECT_EQ(names(Physics2D::BoxCastAll({0, 0}, {30, 30}, 30, {1, 0}, 1000, kWallMask)), "Near Middle Far");
    auto all = Physics2D::RaycastAll({0, 0}, {1, 0}, 1000, both);
    for (size_t i = 1; i < all.size(); ++i) EXPECT_LT(all[i - 1].distance, all[i].distance);
    // A layer change counts for the next query at once.
    GameObject::Find("Near")->SetLayer(kEnemy1F);
    EXPECT_EQ(names(Physics2D::RaycastAll({0, 0}, {1, 0}, 1000, kWallMask)), "Middle Far");
    EXPECT_EQ(names(Physics2D::RaycastAll({0, 0}, {1, 0}, 1000, 1 << kEnemy1F)), "Enemy Near");
    // The mask is built from the layer names of the project settings.
    EXPECT_EQ(LayerMask::GetMask({"Enemy1F", "Wall1F"}), both);
    EXPECT_EQ(LayerMask::NameToLayer("Wall1F"), kWall1F);
    EXPECT_EQ(LayerMask::LayerToName(kEnemy1F), "Enemy1F");
}

TEST_F(PhysicsQueryTest, HitsAtTheSameDistanceComeOlderFirst) {
    // Six walls share one face; the hierarchy meets them in its own order.
    std::string expected;
    for (int k = 0; k < 6; ++k) {
        std::string name = "Twin" + std::to_string(k);
        // (k * 7) % 6 works out to k, so the walls stand at y = 0, 5 and so on up to 25. Being 100
        // high, each crosses y = 0 and shows the casts the same face at x = 495.
        Wall(name, {500, 5.0f * static_cast<float>((k * 7) % 6)}, {10, 100});
        if (!expected.empty()) expected += ' ';
        expected += name;
    }
    for (bool box : {false, true}) {
        SCOPED_TRACE(box ? "box" : "ray");
        auto all = box ? Physics2D::BoxCastAll({0, 0}, {10, 10}, 0, {1, 0}, 1000, kWallMask)
                       : Physics2D::RaycastAll({0, 0}, {1, 0}, 1000, kWallMask);
        std::string names;
        for (auto& h : all) {
            if (!names.empty()) names += ' ';
            names += h.collider->gameObject().name;
        }
        EXPECT_EQ(names, expected);
        // The single-hit cast must settle the tie as the list does, or the two calls would
        // disagree on what was hit first.
        RaycastHit2D first = box ? Physics2D::BoxCast({0, 0}, {10, 10}, 0, {1, 0}, 1000, kWallMask)
                                 : Physics2D::Raycast({0, 0}, {1, 0}, 1000, kWallMask);
        EXPECT_EQ(first.collider->gameObject().name, "Twin0");
    }
}

TEST_F(PhysicsQueryTest, TriggersCountAsTheFilterSays) {
    // The trigger's face at x = 45 stands before the wall's at 95, so the name that comes back
    // tells whether triggers counted.
    GameObject* area = Make("Area", {50, 0}, kWall1F);
    Box(area, {10, 100}, true);
    Wall("Wall", {100, 0}, {10, 100});
    EXPECT_EQ(Physics2D::Raycast({0, 0}, {1, 0}, 500, kWallMask).collider->gameObject().name, "Area")
        << "the project setting hits triggers";
    // A filter that states its choice outranks the project setting, in both directions; a bare
    // mask follows the setting, as the calls after SetQueriesHitTriggers(false) show.
    EXPECT_EQ(
        Physics2D::Raycast({0, 0}, {1, 0}, 500, QueryFilter(kWallMask, false)).collider->gameObject().name,
        "Wall");
    Physics2D::SetQueriesHitTriggers(false);
    EXPECT_EQ(Physics2D::Raycast({0, 0}, {1, 0}, 500, kWallMask).collider->gameObject().name, "Wall");
    EXPECT_EQ(
        Physics2D::Raycast({0, 0}, {1, 0}, 500, QueryFilter(kWallMask, true)).collider->gameObject().name,
        "Area");
    // Overlaps follow the same setting as casts: the trigger is the one collider at (50, 0), so
    // nothing is left.
    EXPECT_EQ(Physics2D::OverlapPointAll({50, 0}, kWallMask).size(), 0u);
}

TEST_F(PhysicsQueryTest, CastsStartingInsideAColliderReportItAtDistanceZero) {
    Wall("Inside", {0, 0}, {100, 100});
    Wall("Beyond", {200, 0}, {10, 100});
    auto ray = Physics2D::RaycastAll({10, 0}, {1, 0}, 500, kWallMask);
    ASSERT_EQ(ray.size(), 2u);
    EXPECT_EQ(ray[0].collider->gameObject().name, "Inside");
    // A cast that starts inside meets no face, so the hit carries the start as its point, 0 as its
    // distance and the reversed direction as its normal.
    EXPECT_EQ(ray[0].distance, 0);
    EXPECT_EQ(ray[0].point, (Vec2{10, 0}));
    EXPECT_EQ(ray[0].normal, (Vec2{-1, 0}));
    // The box spans 25..55 where it starts and so overlaps Inside, which ends at 50.
    auto box = Physics2D::BoxCastAll({40, 0}, {30, 30}, 0, {1, 0}, 500, kWallMask);
    ASSERT_EQ(box.size(), 2u);
    EXPECT_EQ(box[0].distance, 0);
    // Beyond's face at 195, less half the box and less the start at 40, leaves 140.
    EXPECT_NEAR(box[1].distance, 195 - 15 - 40, 1e-2f);
    Physics2D::SetQueriesStartInColliders(false);
    EXPECT_EQ(Physics2D::Raycast({10, 0}, {1, 0}, 500, kWallMask).collider->gameObject().name, "Beyond");
}

TEST_F(PhysicsQueryTest, HitsNameTheBodyOfACompoundObject) {
    GameObject* enemy = Make("Enemy", {100, 0}, kEnemy1F);
    auto* rb = Body(enemy, RigidbodyType2D::Kinematic);
    // Make() takes world positions even under a parent: the arm stands at 120, not 220, so its
    // near face is at 110.
    GameObject* part = Make("Arm", {120, 0}, kEnemy1F, &enemy->transform());
    Box(part, {20, 20});
    RaycastHit2D hit = Physics2D::Raycast({0, 0}, {1, 0}, 500, 1 << kEnemy1F);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.collider->gameObject().name, "Arm");
    EXPECT_EQ(hit.rigidbody, rb);
    // With a body, transform is that of the body's object, while collider still names the part
    // that was hit.
    EXPECT_EQ(hit.transform, &enemy->transform());
    EXPECT_NEAR(hit.distance, 110, 1e-2f);
}

TEST_F(PhysicsQueryTest, OverlapsOfPointsBoxesAndCircles) {
    GameObject* square = Wall("Square", {0, 0}, {20, 20});
    GameObject* ball = Make("Ball", {100, 0}, kWall1F);
    Circle(ball, 10);
    GameObject* speck = Wall("Speck", {13, 0}, {2, 2});
    (void)square;
    (void)speck;
    struct PointCase {
        Vec2 p;
        const char* expect;
    };
    // The points lie close to either side of an edge: (107, 7) is sqrt(98) = 9.9 from the ball's
    // centre and (108, 8) is sqrt(128) = 11.3, against a radius of 10. (10.2, 0) falls in the gap
    // between Square and Speck.
    for (const PointCase& c : {PointCase{{9.9f, 9.9f}, "Square"}, PointCase{{10.2f, 0}, ""},
                               PointCase{{107, 7}, "Ball"}, PointCase{{108, 8}, ""}}) {
        Collider2D* found = Physics2D::OverlapPoint(c.p, kWallMask);
        EXPECT_EQ(found ? found->gameObject().name : "", c.expect) << c.p.x << "," << c.p.y;
    }
    // A box turned 45 degrees reaches x = 14.1 and takes the speck at 12..14; unturned it does not.
    auto names = [](const std::vector<Collider2D*>& cs) {
        std::string s;
        for (auto* c : cs) s += (s.empty() ? "" : " ") + c->gameObject().name;
        return s;
    };
    EXPECT_EQ(names(Physics2D::OverlapBoxAll({0, 0}, {20, 20}, 45, kWallMask)), "Square Speck");
    EXPECT_EQ(names(Physics2D::OverlapBoxAll({0, 0}, {20, 20}, 0, kWallMask)), "Square");
    EXPECT_EQ(names(Physics2D::OverlapBoxAll({0, 0}, {20, 20}, 0, 1 << kEnemy1F)), "");
    // A circle about x = 55 reaches the ball (from x = 90) past radius 35, the speck (to 14) past 41.
    EXPECT_EQ(names(Physics2D::OverlapCircleAll({55, 0}, 34, kWallMask)), "");
    EXPECT_EQ(names(Physics2D::OverlapCircleAll({55, 0}, 36, kWallMask)), "Ball");
    EXPECT_EQ(names(Physics2D::OverlapCircleAll({55, 0}, 42, kWallMask)), "Ball Speck");
    // The centres are 30 apart, just under the two radii together, 21 + 10.
    EXPECT_EQ(Physics2D::OverlapCircle({100, 30}, 21, kWallMask)->gameObject().name, "Ball");
}

TEST_F(PhysicsQueryTest, OneOverlapAnswerIsTheLowestZ) {
    GameObject* back = Wall("Back", {0, 0}, {50, 50});
    // Back is the older of the two, so age would pick it; its higher z must make it lose to Front,
    // while OverlapPointAll still finds both.
    back->transform().SetLocalPosition({0, 0, 5});
    Wall("Front", {0, 0}, {50, 50});
    EXPECT_EQ(Physics2D::OverlapPointAll({0, 0}, kWallMask).size(), 2u);
    EXPECT_EQ(Physics2D::OverlapPoint({0, 0}, kWallMask)->gameObject().name, "Front");
}

TEST_F(PhysicsQueryTest, ConcavePolygonsAndEdges) {
    // An L: the notch at the top right is empty.
    GameObject* ell = Make("Ell", {0, 0}, kWall1F);
    auto* poly = ell->AddComponent<PolygonCollider2D>();
    poly->SetPoints({{0, 0}, {100, 0}, {100, 40}, {40, 40}, {40, 100}, {0, 100}});
    EXPECT_TRUE(Physics2D::OverlapPoint({20, 80}, kWallMask));
    EXPECT_TRUE(Physics2D::OverlapPoint({80, 20}, kWallMask));
    EXPECT_FALSE(Physics2D::OverlapPoint({70, 70}, kWallMask)) << "inside the notch";
    EXPECT_TRUE(poly->OverlapPoint({20, 80}));
    EXPECT_FALSE(poly->OverlapPoint({70, 70}));
    // A ray through the notch misses; one through both arms reports the polygon once.
    EXPECT_FALSE(Physics2D::Raycast({200, 70}, {-1, 0}, 150, kWallMask));
    auto hits = Physics2D::RaycastAll({-50, 20}, {1, 0}, 300, kWallMask);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_NEAR(hits[0].point.x, 0, 1e-2f);
    // The bounds span the empty notch as well, so they cannot answer a point test on their own.
    Bounds2D b = poly->bounds();
    EXPECT_EQ(b.min(), (Vec2{0, 0}));
    EXPECT_EQ(b.max(), (Vec2{100, 100}));

    // A V of edges: rays hit its lines from either side, points never lie inside it.
    GameObject* vee = Make("Vee", {300, 0}, kWall1F);
    auto* edge = vee->AddComponent<EdgeCollider2D>();
    // The points are relative to Vee at (300, 0), so the lines run from (250, 50) through (300, 0)
    // to (350, 50).
    edge->SetPoints({{-50, 50}, {0, 0}, {50, 50}});
    RaycastHit2D down = Physics2D::Raycast({300, 100}, {0, -1}, 200, kWallMask);
    ASSERT_TRUE(down);
    EXPECT_NEAR(down.point.y, 0, 1e-2f);
    // At x = 325 the right-hand line stands at y = 25; this ray meets it from below, the one
    // before came from above.
    RaycastHit2D up = Physics2D::Raycast({325, -100}, {0, 1}, 200, kWallMask);
    ASSERT_TRUE(up);
    EXPECT_NEAR(up.point.y, 25, 1e-2f);
    EXPECT_FALSE(Physics2D::OverlapPoint({300, 30}, kWallMask));
}

TEST_F(PhysicsQueryTest, QueriesSeeTransformsMovedSinceTheStepAfterASync) {
    GameObject* wall = Wall("Wall", {100, 0}, {20, 200});
    // This frame takes the wall into the physics world at x = 100. A transform moved afterwards is
    // not seen by queries until SyncTransforms() or another step, hence 90 first and 190 later.
    h.Frames(1);
    wall->transform().SetPosition({200, 0, 0});
    EXPECT_NEAR(Physics2D::Raycast({0, 0}, {1, 0}, 500, kWallMask).distance, 90, 1e-2f)
        << "as the last step left it";
    Physics2D::SyncTransforms();
    EXPECT_NEAR(Physics2D::Raycast({0, 0}, {1, 0}, 500, kWallMask).distance, 190, 1e-2f);
    // A collider enabled this frame is found before any step; a disabled one is gone at once.
    GameObject* fresh = Wall("Fresh", {50, 0}, {20, 200});
    // Fresh's near face is at x = 40, before Wall's at 190, so the name shows whether Fresh is in
    // the index yet.
    EXPECT_EQ(Physics2D::Raycast({0, 0}, {1, 0}, 500, kWallMask).collider->gameObject().name, "Fresh");
    fresh->GetComponent<BoxCollider2D>()->SetEnabled(false);
    EXPECT_EQ(Physics2D::Raycast({0, 0}, {1, 0}, 500, kWallMask).collider->gameObject().name, "Wall");
}

TEST_F(PhysicsQueryTest, ScreenSpaceCollidersAreQueriedApart) {
    // The stick: an interface collider in screen coordinates, where a world object also stands.
    GameObject* overlay = Make("Overlay", {0, 0}, 5);
    GameObject* stick = Make("Stick", {100, 100}, 5, &overlay->transform());
    Circle(stick, 50);
    GameObject* dark = Make("Dark", {100, 100}, 5);  // a darkness mask in the stage's world
    Box(dark, {100, 100});
    auto* world = h.engine().GetSystem<PhysicsWorld>();
    // Walks up the parents, so a collider belongs to the screen when its own object or one above
    // it is named "Overlay". The rule is set after the colliders were made and must still take
    // hold of them.
    world->SetScreenSpaceRule([](const GameObject& g) {
        for (const GameObject* p = &g; p; p = p->parent())
            if (p->name == "Overlay") return true;
        return false;
    });
    int ui = 1 << 5;
    // A bare mask asks the world alone, although Stick stands on the same spot and layer;
    // QueryFilter::Screen asks the other side.
    EXPECT_EQ(Physics2D::OverlapPoint({100, 100}, ui)->gameObject().name, "Dark");
    EXPECT_EQ(Physics2D::OverlapPointAll({100, 100}, ui).size(), 1u);
    ASSERT_TRUE(Physics2D::OverlapPoint({100, 100}, QueryFilter::Screen(ui)));
    EXPECT_EQ(Physics2D::OverlapPoint({100, 100}, QueryFilter::Screen(ui))->gameObject().name, "Stick");
    EXPECT_EQ(stick->GetComponent<CircleCollider2D>()->space(), PhysicsSpace::Screen);
    // A collider can also be put there by its own flag.
    dark->GetComponent<BoxCollider2D>()->SetScreenSpace(true);
    // With its flag set Dark leaves the world, so the world has nothing here and the screen query
    // finds both Stick and Dark.
    EXPECT_FALSE(Physics2D::OverlapPoint({100, 100}, ui));
    EXPECT_EQ(Physics2D::OverlapPointAll({100, 100}, QueryFilter::Screen(ui)).size(), 2u);
    // The two simulations never touch each other.
    GameObject* mover = Make("Mover", {100, 100}, 5);
    Body(mover);
    Circle(mover, 20, true);
    auto* ears = mover->AddComponent<Recorder>();
    // Dark goes back to the world before the steps run, which leaves Stick as the one collider in
    // screen space.
    dark->GetComponent<BoxCollider2D>()->SetScreenSpace(false);
    // Lets layer 5 meet itself, so that the layer settings cannot be what keeps Stick and Mover
    // apart.
    world->SetLayerCollision(5, 5, true);
    h.Frames(2);
    // Touching Stick as well would show as a second enter beside Dark's.
    EXPECT_EQ(ears->kinds(), "E S") << "only the world's darkness mask";
}

}  // namespace
