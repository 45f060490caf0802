// Outlines before they become solver shapes: concave and oversized polygons split into convex
// pieces, degenerate shapes dropped rather than handed to the solver.
#include <cmath>

#include "engine/core/Log.h"
#include "engine/physics/ShapeGeometry.h"
#include "tests/engine/PhysicsTestSupport.h"

using namespace eng;
using namespace physics_test;

namespace {

// Twice the signed area of the triangle o, a, b: positive for a left turn, 0 for points on one
// line. For (0,0), (10,0), (10,10) it is 10 * 10 - 0 * 10 = 100.
float cross(Vec2 o, Vec2 a, Vec2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }

TEST(PhysicsShapes, OutlinesSplitIntoConvexPiecesOfTheSameArea) {
    std::vector<Vec2> sixteen;
    // Corners 22.5 degrees apart on a circle of radius 50, counter-clockwise; the first is not
    // repeated at the end.
    for (int i = 0; i < 16; ++i) sixteen.push_back({50 * std::cos(i * kPi / 8), 50 * std::sin(i * kPi / 8)});
    struct Case {
        const char* name;
        std::vector<Vec2> outline;
        float area;  // of the outline
        size_t maxPieces;
    };
    // The areas are worked out by hand. The L is 100 * 40 + 40 * 60 = 6400, the U is 90 * 90 less
    // its 30 * 60 gap = 6300, and sixteen corners give 16 triangles of 50 * 50 * sin(22.5°) / 2.
    const Case cases[] = {
        {"square", {{0, 0}, {10, 0}, {10, 10}, {0, 10}}, 100, 1},
        {"square drawn clockwise", {{0, 0}, {0, 10}, {10, 10}, {10, 0}}, 100, 1},
        {"repeated and collinear points",
         {{0, 0}, {5, 0}, {10, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}},
         100,
         1},
        {"an L", {{0, 0}, {100, 0}, {100, 40}, {40, 40}, {40, 100}, {0, 100}}, 6400, 3},
        {"a U", {{0, 0}, {90, 0}, {90, 90}, {60, 90}, {60, 30}, {30, 30}, {30, 90}, {0, 90}}, 6300, 4},
        {"sixteen corners", sixteen, 8 * 50 * 50 * std::sin(kPi / 8), 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts as true, so the check below also fails when the call leaves the flag unwritten.
        // The bowtie further down starts from false for the same reason.
        bool crossed = true;
        auto pieces = shape_geometry::ConvexPieces(c.outline, ShapeSet::kMaxPolygonVertices, &crossed);
        EXPECT_FALSE(crossed);
        ASSERT_FALSE(pieces.empty());
        EXPECT_LE(pieces.size(), c.maxPieces);
        float total = 0;
        for (auto& p : pieces) {
            EXPECT_GE(p.size(), 3u);
            EXPECT_LE(p.size(), static_cast<size_t>(ShapeSet::kMaxPolygonVertices));
            // Takes three corners in a row, wrapping past the last; a right turn would mean a dent
            // or clockwise order. The small negative bound leaves room for rounding on nearly
            // straight corners.
            for (size_t i = 0; i < p.size(); ++i)
                EXPECT_GE(cross(p[i], p[(i + 1) % p.size()], p[(i + 2) % p.size()]), -1e-3f)
                    << "convex, counter-clockwise";
            total += shape_geometry::SignedArea(p);
        }
        // Signed areas are summed, so a clockwise piece would subtract. Gaps or overlaps shift the
        // sum as well; the tolerance grows with the outline and is 0.64 for the L.
        EXPECT_NEAR(total, c.area, c.area * 1e-4f);
    }
    bool crossed = false;
    // The two diagonals cross at (5,5) and the halves wind opposite ways, so the outline's own
    // signed area is 0. The 100 expected below is that of the full 10 by 10 square.
    auto bowtie = shape_geometry::ConvexPieces({{0, 0}, {10, 10}, {10, 0}, {0, 10}}, 8, &crossed);
    EXPECT_TRUE(crossed) << "a self-crossing outline is reported";
    ASSERT_EQ(bowtie.size(), 1u);
    EXPECT_NEAR(shape_geometry::SignedArea(bowtie[0]), 100, 1e-3f) << "and replaced by its hull";
}

TEST(PhysicsShapes, DegenerateCollidersGetNoShapesAndHarmNothing) {
    HeadlessHarness h(ZOMBIE_TEST_ASSETS);
    GameObject* g = Make("Odd", {0, 0});
    Body(g);
    auto* flat = Box(g, {0, 50});
    auto* dot = Circle(g, 0);
    auto* line = g->AddComponent<PolygonCollider2D>();
    // Three points on one line enclose no area. The edge colliders below fail differently: one has
    // a single point, the other a segment just 0.1 long.
    line->SetPoints({{0, 0}, {10, 0}, {20, 0}});
    auto* stub = g->AddComponent<EdgeCollider2D>();
    stub->SetPoints({{5, 5}});
    auto* speck = g->AddComponent<EdgeCollider2D>();
    speck->SetPoints({{0, 0}, {0.1f, 0}});
    h.Frames(2);
    for (Collider2D* c : std::vector<Collider2D*>{flat, dot, line, stub, speck}) EXPECT_FALSE(c->hasShapes());
    EXPECT_FALSE(Physics2D::OverlapCircle({0, 0}, 100, kAllLayers));
    EXPECT_EQ(Pos(g), (Vec2{0, 0}));
    // Given a size again, it is built.
    flat->SetSize({50, 50});
    h.Frames(1);
    EXPECT_TRUE(flat->hasShapes());
    // The other four colliders still have no shape, so the box is the one thing that can be hit
    // here.
    EXPECT_EQ(Physics2D::OverlapPoint({0, 0}), flat);
}

TEST(PhysicsShapes, ASelfCrossingPolygonIsReportedAndUsesItsHull) {
    HeadlessHarness h(ZOMBIE_TEST_ASSETS);
    GameObject* g = Make("Bowtie", {0, 0});
    auto* poly = g->AddComponent<PolygonCollider2D>();
    int warnings = Log::WarningCount();
    ::testing::internal::CaptureStderr();
    poly->SetPoints({{0, 0}, {100, 100}, {100, 0}, {0, 100}});
    h.Frames(1);
    std::string log = ::testing::internal::GetCapturedStderr();
    // The counter is shared, so just the difference counts: one warning, although both SetPoints
    // and a frame ran.
    EXPECT_EQ(Log::WarningCount(), warnings + 1);
    EXPECT_NE(log.find("Bowtie"), std::string::npos) << log;
    // (50,10) lies below the crossing at (50,50), outside both halves of the bowtie but inside its
    // hull.
    EXPECT_EQ(Physics2D::OverlapPoint({50, 10}), poly);
}

TEST(PhysicsShapes, ObjectScaleMirrorsAndStretchesShapes) {
    HeadlessHarness h(ZOMBIE_TEST_ASSETS);
    // A right triangle mirrored by a negative scale still fills the mirrored place.
    GameObject* g = Make("Ramp", {0, 0});
    g->transform().SetLocalScale({-2, 1, 0});
    auto* poly = g->AddComponent<PolygonCollider2D>();
    poly->SetPoints({{0, 0}, {50, 0}, {0, 50}});
    // Mirroring also reverses the winding of the corners. (-80,5) maps back to (40,5), inside the
    // triangle since 40 + 5 is under 50. No frame runs before the query, so it must see the new
    // shape by itself.
    EXPECT_EQ(Physics2D::OverlapPoint({-80, 5}), poly);
    EXPECT_FALSE(Physics2D::OverlapPoint({80, 5}));
    Bounds2D b = poly->bounds();
    EXPECT_EQ(b.min(), (Vec2{-100, 0}));
    EXPECT_EQ(b.max(), (Vec2{0, 50}));
    // A circle takes the larger scale; a box turned with its object.
    GameObject* c = Make("Ball", {300, 0});
    c->transform().SetLocalScale({1, 3, 1});
    auto* ball = Circle(c, 10);
    // Radius 10 times the larger scale 3 is 30, hence 60 across in both directions.
    EXPECT_EQ(ball->bounds().size, (Vec2{60, 60}));
    GameObject* r = Make("Plank", {600, 0});
    r->transform().SetLocalEulerAngles({0, 0, 90});
    auto* plank = Box(r, {100, 10});
    EXPECT_NEAR(plank->bounds().size.x, 10, 1e-3f);
    EXPECT_NEAR(plank->bounds().size.y, 100, 1e-3f);
    EXPECT_EQ(Physics2D::OverlapPoint({600, 45}), plank);
    // The turned plank spans x 595 to 605 and y -50 to 50. (645,0) would be hit if the rotation
    // were ignored.
    EXPECT_FALSE(Physics2D::OverlapPoint({645, 0}));
}

}  // namespace
