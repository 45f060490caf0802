// The exact geometry the casts use, checked against the solver's own distance routine on
// thousands of random shapes, and the query index against a search of every item.
#include <box2d/b2_distance.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "engine/physics/QueryIndex.h"
#include "engine/physics/QueryShape.h"

using namespace eng;
using namespace eng::physics_detail;

namespace {

// The seed is fixed, so a failing round comes back when the same tests run again. Both tests draw
// from this one generator: running one alone, or adding a draw, changes the shapes that follow.
std::mt19937 rng(20261228);
float uniform(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); }

// Needs its corners in counterclockwise order, since (e.y, -e.x) points out of the shape just for
// that winding. The bottom edge from (0, 0) to (10, 0) gives (0, -1), downwards and outwards. The
// modulo closes the outline from the last corner back to the first.
QueryShape polygon(const std::vector<Vec2>& ccw) {
    QueryShape s;
    s.kind = QueryShape::Kind::Polygon;
    s.count = static_cast<int>(ccw.size());
    for (int i = 0; i < s.count; ++i) {
        s.v[i] = ccw[static_cast<size_t>(i)];
        Vec2 e = ccw[static_cast<size_t>((i + 1) % s.count)] - s.v[i];
        s.n[i] = Vec2{e.y, -e.x}.normalized();
    }
    s.FindUpright();
    return s;
}

/// A random target: an upright or turned box, a circle, a segment or a turned hexagon.
QueryShape randomShape(int kind) {
    Vec2 c{uniform(-150, 150), uniform(-150, 150)};
    switch (kind) {
        case 0:
        case 1: {
            float hx = uniform(5, 60), hy = uniform(5, 60), a = kind == 0 ? 0 : uniform(0, 6.28f);
            Vec2 ax{std::cos(a), std::sin(a)}, ay{-std::sin(a), std::cos(a)};
            if (kind == 0) ax = {1, 0}, ay = {0, 1};
            return polygon(
                {c - ax * hx - ay * hy, c + ax * hx - ay * hy, c + ax * hx + ay * hy, c - ax * hx + ay * hy});
        }
        case 2: {
            QueryShape s;
            s.kind = QueryShape::Kind::Circle;
            s.count = 1;
            s.v[0] = c;
            s.radius = uniform(5, 50);
            return s;
        }
        case 3: {
            QueryShape s;
            s.kind = QueryShape::Kind::Segment;
            s.count = 2;
            s.v[0] = c;
            s.v[1] = c + Vec2{uniform(-80, 80), uniform(-80, 80)};
            s.n[0] = Vec2{s.v[1].y - s.v[0].y, s.v[0].x - s.v[1].x}.normalized();
            return s;
        }
        default: {
            std::vector<Vec2> v;
            float r = uniform(10, 50), a0 = uniform(0, 1);
            for (int i = 0; i < 6; ++i)
                v.push_back(c + Vec2{std::cos(a0 + i * 1.0472f), std::sin(a0 + i * 1.0472f)} * r);
            return polygon(v);
        }
    }
}

/// The solver's proxy of a shape, moved by `offset`.
struct Proxy {
    // The proxy points into this struct's own array. A copied Proxy would go on pointing at the
    // original's corners, so build it where it is used. The array also limits a shape to 8 points.
    b2Vec2 v[8];
    b2DistanceProxy proxy;
    Proxy(const Vec2* points, int count, float radius, Vec2 offset) {
        for (int i = 0; i < count; ++i) v[i] = {points[i].x + offset.x, points[i].y + offset.y};
        proxy.m_vertices = v;
        proxy.m_count = count;
        proxy.m_radius = radius;
    }
};

// The distance between two surfaces, 0 once they touch or overlap. The offsets are already in the
// points, hence the identity transforms; useRadii takes the circles' radii off the distance; the
// empty cache makes b2Distance start afresh instead of reading unset indices.
float gap(const Proxy& a, const Proxy& b) {
    b2DistanceInput in;
    in.proxyA = a.proxy;
    in.proxyB = b.proxy;
    in.transformA.SetIdentity();
    in.transformB.SetIdentity();
    in.useRadii = true;
    b2SimplexCache cache;
    cache.count = 0;
    b2DistanceOutput out;
    b2Distance(&out, &cache, &in);
    return out.distance;
}

// One cast shape in two forms: probe for the engine's queries, and points, count and radius for
// the solver. The two must describe the same shape or the comparison means nothing. The defaults
// are a bare point, which is what a ray needs.
struct Probe {
    QueryProbe probe;
    bool ray = false;
    Vec2 points[4];
    int count = 1;
    float radius = 0;
};

Probe randomProbe(int kind) {
    Probe p;
    if (kind == 0) {
        p.ray = true;
        p.probe = QueryProbe::Circle(0);
    } else if (kind == 3) {
        p.probe = QueryProbe::Circle(uniform(3, 40));
        p.radius = p.probe.radius;
    } else {
        p.probe = QueryProbe::Box({uniform(6, 80), uniform(6, 80)}, kind == 1 ? 0 : uniform(-180, 180));
        p.count = 4;
        for (int i = 0; i < 4; ++i) p.points[i] = p.probe.corners[i];
    }
    return p;
}

TEST(PhysicsQueryGeometry, CastsAgreeWithTheSolversDistanceOnRandomShapes) {
    const char* shapeNames[] = {"upright box", "turned box", "circle", "segment", "hexagon"};
    const char* probeNames[] = {"ray", "upright box", "turned box", "circle"};
    int checked[5][4] = {}, hits = 0, overlaps = 0;
    for (int round = 0; round < 6000; ++round) {
        // The two remainders walk through 5 * 4 = 20 pairings, 300 rounds each: round 7 is a
        // circle (2) met by an upright box probe (1).
        int shapeKind = round % 5, probeKind = (round / 5) % 4;
        QueryShape s = randomShape(shapeKind);
        Probe p = randomProbe(probeKind);
        Vec2 o{uniform(-300, 300), uniform(-300, 300)};
        Vec2 aim = s.v[0] + Vec2{uniform(-60, 60), uniform(-60, 60)} - o;
        Vec2 d = aim.normalized();
        if (d.sqrMagnitude() == 0) continue;
        float len = uniform(50, 800);
        SCOPED_TRACE(std::string(shapeNames[shapeKind]) + " / " + probeNames[probeKind] + ", round " +
                     std::to_string(round));

        Proxy target(s.v, s.count, s.kind == QueryShape::Kind::Circle ? s.radius : 0, {});
        auto f = [&](float t) { return gap(target, Proxy(p.points, p.count, p.radius, o + d * t)); };
        ShapeHit hit;
        bool found = p.ray ? query_geometry::Ray(s, o, d, len, hit)
                           : query_geometry::Sweep(s, p.probe, o, d, len, hit);

        float start = f(0);
        if (start == 0) {
            // A segment has no inside, so even a ray that starts on it is not contained.
            if (p.ray)
                EXPECT_EQ(query_geometry::Contains(s, o), s.kind != QueryShape::Kind::Segment);
            else
                EXPECT_TRUE(query_geometry::Overlaps(s, p.probe, o));
            EXPECT_FALSE(found) << "a cast that starts touching reports the overlap apart";
            ++overlaps;
            continue;
        }
        if (start < 1e-2f) continue;  // touching within the solver's precision
        if (p.ray)
            EXPECT_FALSE(query_geometry::Contains(s, o));
        else
            EXPECT_FALSE(query_geometry::Overlaps(s, p.probe, o));

        // The gap is convex along the path: its least value, then the first touch before it.
        float lo = 0, hi = len;
        // Each round drops a third that is not needed to find the minimum. On a tie the left part
        // is kept: where both gaps are 0 it still has touching points in it. After 80 rounds the
        // range is down to what a float can tell apart.
        for (int i = 0; i < 80; ++i) {
            float a = lo + (hi - lo) / 3, b = hi - (hi - lo) / 3;
            if (f(a) <= f(b))
                hi = b;
            else
                lo = a;
        }
        float least = (lo + hi) / 2, closest = f(least);
        if (closest > 0 && closest < 0.05f) continue;  // grazing
        if (closest > 0) {
            EXPECT_FALSE(found) << "passes " << closest << " apart";
            ++checked[shapeKind][probeKind];
            continue;
        }
        // The gap is above 0 at before and 0 at touch, and each halving keeps it so; touch
        // therefore closes in on the first contact and not on some deeper overlap.
        float before = 0, touch = least;
        for (int i = 0; i < 60; ++i) {
            float mid = (before + touch) / 2;
            (f(mid) > 0 ? before : touch) = mid;
        }
        // Where the gap one unit before contact is under 0.2, the path runs almost along the
        // surface, and a tiny error in the gap shifts the touch distance a lot.
        if (len - touch < 0.5f || f(std::max(touch - 1, 0.0f)) < 0.2f) continue;  // at the end, or grazing
        ++checked[shapeKind][probeKind];
        ASSERT_TRUE(found) << "the solver touches at " << touch;
        ++hits;
        EXPECT_NEAR(hit.distance, touch, 0.05f);
        Vec2 at = o + d * hit.distance;
        Proxy point(&hit.point, 1, 0, {});
        EXPECT_LT(gap(target, point), 0.05f) << "the point lies on the shape";
        EXPECT_LT(gap(Proxy(p.points, p.count, p.radius, at), point), 0.05f)
            << "and on the cast shape where it stops";
        EXPECT_NEAR(hit.normal.magnitude(), 1, 1e-3f);
        // A true normal of the contact: stepping back along it parts the two by that step.
        EXPECT_GT(gap(target, Proxy(p.points, p.count, p.radius, at + hit.normal)), 0.95f);
    }
    // These floors keep the test from passing on skipped rounds: of the 300 rounds in each
    // pairing, more than 50 must get as far as a real comparison.
    EXPECT_GT(hits, 1000);
    EXPECT_GT(overlaps, 20);
    for (int a = 0; a < 5; ++a)
        for (int b = 0; b < 4; ++b) EXPECT_GT(checked[a][b], 50) << shapeNames[a] << " / " << probeNames[b];
}

TEST(PhysicsQueryGeometry, TheIndexFindsWhatASearchOfEveryItemFinds) {
    // Items in three layers; sweeps and overlaps with boxes and rays, axis-parallel ones among them. The
    // index as built; after its items moved and it was refitted; after some were struck off and others
    // added loose (and moved and refitted again).
    std::vector<QueryItem> items;
    Bvh tree;
    auto make = [](int i) {
        QueryItem it;
        Vec2 c{uniform(-1000, 1000), uniform(-3000, 3000)}, h{uniform(1, 40), uniform(1, 40)};
        if (i % 50 == 0) h.y = 3000;  // a few long walls
        it.lo = c - h;
        it.hi = c + h;
        it.layerBit = 1u << (i % 3);
        return it;
    };
    QueryShape s;
    s.count = 1;
    for (int i = 0; i < 700; ++i) {
        items.push_back(make(i));
        tree.Add(items.back(), s);
    }
    tree.Finish();
    // Strike() takes a position in the tree's own order, so the copy that is searched by hand has
    // to follow that order too.
    items = tree.items();  // in the tree's order
    // The boxes are changed in place, so Refit must come before the next search. The copy is taken
    // last, so that both searches see the same boxes.
    auto moveAll = [&] {
        for (QueryItem& it : tree.items()) {
            Vec2 d{uniform(-300, 300), uniform(-300, 300)};
            it.lo += d;
            it.hi += d;
        }
        tree.Refit();
        items = tree.items();
    };
    // Names an item by its lower corner. Two items with the same corner would fall together in the
    // sets.
    auto key = [](const QueryItem& it) { return std::to_string(it.lo.x) + "," + std::to_string(it.lo.y); };
    auto search = [&] {
        for (int round = 0; round < 400; ++round) {
            SCOPED_TRACE(round);
            Vec2 o{uniform(-1100, 1100), uniform(-3100, 3100)};
            // Each fourth round runs along an axis: round 4 gives 90 degrees, and rounding the
            // cosine and sine makes that exactly (0, 1), so the branch for a zero direction is
            // reached.
            float a = round % 4 == 0 ? 1.5708f * static_cast<float>(round % 16 / 4) : uniform(0, 6.2832f);
            Vec2 d = round % 4 == 0 ? Vec2{std::round(std::cos(a)), std::round(std::sin(a))}
                                    : Vec2{std::cos(a), std::sin(a)};
            Vec2 half = round % 3 == 0 ? Vec2{} : Vec2{uniform(1, 50), uniform(1, 50)};
            float len = uniform(0, 1500);
            uint32_t mask = 1u + static_cast<uint32_t>(round % 7);

            std::set<std::string> expected, got, overlapExpected, overlapGot;
            for (const QueryItem& it : items) {
                if (!(it.layerBit & mask)) continue;
                // Growing the item by half the cast box and shifting it by -o turns the sweep into
                // a ray from the origin.
                Vec2 lo = it.lo - half - o, hi = it.hi + half - o;
                float enter = 0, leave = len;
                bool inside = true;
                for (int axis = 0; axis < 2 && inside; ++axis) {
                    float l = axis ? lo.y : lo.x, h = axis ? hi.y : hi.x, dir = axis ? d.y : d.x;
                    // The ray does not move along this axis, so it lies between the two faces for
                    // its whole length or misses; there is nothing to divide by.
                    if (dir == 0) {
                        inside = l <= 0 && h >= 0;
                    } else {
                        // Going backwards the faces swap: l = -30, h = -10 and dir = -1 give t1 =
                        // 30 and t2 = 10, so min and max put entry and exit in order. The starting
                        // values 0 and len clip the result to the cast.
                        float t1 = l / dir, t2 = h / dir;
                        enter = std::max(enter, std::min(t1, t2));
                        leave = std::min(leave, std::max(t1, t2));
                    }
                }
                if (inside && enter <= leave) expected.insert(key(it));
                if (lo.x <= 0 && hi.x >= 0 && lo.y <= 0 && hi.y >= 0) overlapExpected.insert(key(it));
            }
            // Hands back the full length for each item, so that no hit shortens the sweep and the
            // whole set is gathered.
            tree.Swept(o, -half, half, d, len, mask, [&](const QueryItem& it, const QueryShape&) {
                got.insert(key(it));
                return len;
            });
            tree.Overlapping(o - half, o + half, mask,
                             [&](const QueryItem& it, const QueryShape&) { overlapGot.insert(key(it)); });
            EXPECT_EQ(got, expected);
            EXPECT_EQ(overlapGot, overlapExpected);
        }
    };
    {
        SCOPED_TRACE("as built");
        search();
    }
    {
        SCOPED_TRACE("moved and refitted");
        moveAll();
        search();
    }
    {
        SCOPED_TRACE("struck off, added loose, moved and refitted");
        // Strikes positions 0, 7, 14 and so on. Struck items keep their place with a layer bit of
        // 0, which is why the count becomes 700 + 40 and why the mask test in search() skips them.
        for (size_t i = 0; i < items.size(); i += 7) tree.Strike(static_cast<int>(i));
        for (int i = 0; i < 40; ++i) tree.Append(make(i), s);
        items = tree.items();
        EXPECT_EQ(items.size(), 740u);
        EXPECT_EQ(items[7].layerBit, 0u);
        search();
        moveAll();
        search();
    }
}

}  // namespace
