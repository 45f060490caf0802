#include "engine/physics/QueryShape.h"

#include <algorithm>
#include <cmath>

namespace eng::physics_detail {

namespace {

using Kind = QueryShape::Kind;
constexpr float kInfinity = 3.4e38f;

float square(float x) { return x * x; }
Vec2 tangentOf(Vec2 n) { return {-n.y, n.x}; }

/// The shape's vertices relative to o.
int relative(const QueryShape& s, Vec2 o, Vec2 (&w)[QueryShape::kMaxVertices]) {
    for (int i = 0; i < s.count; ++i) w[i] = s.v[i] - o;
    return s.count;
}

/// The ray from the origin along the unit d into the circle at c of radius r: its entry
/// distance within len. A ray starting inside never enters.
bool rayCircle(Vec2 c, float r, Vec2 d, float len, float& t) {
    Vec2 s = -c;
    float b = Vec2::Dot(s, s) - r * r;
    float along = Vec2::Dot(s, d);
    float sigma = along * along - b;
    if (sigma < 0) return false;
    float a = -(along + std::sqrt(sigma));
    if (a < 0 || a > len) return false;
    t = a;
    return true;
}

/// The ray from the origin along d into the box of half extents e centred at c (axes aligned),
/// for an origin outside it: entry distance and the face's normal.
bool rayBox(Vec2 c, Vec2 e, Vec2 d, float len, float& t, Vec2& normal) {
    float lower = 0, upper = len;
    bool entered = false;
    const float centre[2] = {c.x, c.y}, half[2] = {e.x, e.y}, dir[2] = {d.x, d.y};
    for (int axis = 0; axis < 2; ++axis) {
        float lo = centre[axis] - half[axis], hi = centre[axis] + half[axis];
        if (dir[axis] == 0) {
            if (lo > 0 || hi < 0) return false;
            continue;
        }
        float t1 = lo / dir[axis], t2 = hi / dir[axis];
        float tnear = std::min(t1, t2), tfar = std::max(t1, t2);
        if (tnear > lower) {
            lower = tnear;
            normal = axis == 0 ? Vec2{dir[0] > 0 ? -1.0f : 1.0f, 0} : Vec2{0, dir[1] > 0 ? -1.0f : 1.0f};
            entered = true;
        }
        upper = std::min(upper, tfar);
        if (upper < lower) return false;
    }
    if (!entered) return false;
    t = lower;
    return true;
}

Vec2 nearestOnSegment(Vec2 a, Vec2 b, Vec2 p) {
    Vec2 e = b - a;
    float ee = Vec2::Dot(e, e);
    float s = ee > 0 ? std::clamp(Vec2::Dot(p - a, e) / ee, 0.0f, 1.0f) : 0.0f;
    return a + e * s;
}

/// The point of the shape nearest to p (p itself when inside).
Vec2 nearestPoint(const QueryShape& s, Vec2 p) {
    switch (s.kind) {
        case Kind::Circle: {
            Vec2 off = p - s.v[0];
            float m = off.magnitude();
            return m <= s.radius ? p : s.v[0] + off * (s.radius / m);
        }
        case Kind::Segment:
            return nearestOnSegment(s.v[0], s.v[1], p);
        case Kind::Polygon:
            break;
    }
    if (query_geometry::Contains(s, p)) return p;
    Vec2 best = s.v[0];
    float bestSq = kInfinity;
    for (int i = 0; i < s.count; ++i) {
        Vec2 q = nearestOnSegment(s.v[i], s.v[(i + 1) % s.count], p);
        float sq = (q - p).sqrMagnitude();
        if (sq < bestSq) {
            bestSq = sq;
            best = q;
        }
    }
    return best;
}

/// How far the box reaches along n from its centre.
float boxReach(const QueryProbe& p, Vec2 n) {
    return p.half.x * std::fabs(Vec2::Dot(n, p.axisX)) + p.half.y * std::fabs(Vec2::Dot(n, p.axisY));
}

/// The faces of the Minkowski sum of a polygon or segment (vertices w, relative to the box's
/// centre) and a box probe: the shape's own normals, then the box's four; along each, how far
/// the sum reaches from the box's centre. The centre is inside where every reach is >= 0.
struct Parting {
    Vec2 normal[QueryShape::kMaxVertices + 4];
    float reach[QueryShape::kMaxVertices + 4];
    float top[QueryShape::kMaxVertices + 4];  // the shape's own reach along the normal
    int count = 0;

    Parting(const QueryShape& s, const QueryProbe& probe, int vertices, const Vec2* w) {
        auto add = [&](Vec2 n, float shapeTop) {
            normal[count] = n;
            top[count] = shapeTop;
            reach[count++] = shapeTop + boxReach(probe, n);
        };
        if (s.kind == Kind::Segment) {
            float along = Vec2::Dot(s.n[0], w[0]);
            add(s.n[0], along);
            add(-s.n[0], -along);
        } else {
            for (int i = 0; i < vertices; ++i)
                add(s.n[i], Vec2::Dot(s.n[i], w[i]));  // a face reaches its first vertex
        }
        const int own = count;
        auto listed = [&](Vec2 n) {
            for (int i = 0; i < own; ++i)
                if (normal[i] == n) return true;
            return false;
        };
        // The box's sides, unless the shape has faces along them (a box among boxes of the same turn).
        for (Vec2 axis : {probe.axisX, probe.axisY}) {
            bool ahead = listed(axis), behind = listed(-axis);
            if (ahead && behind) continue;
            float lo = kInfinity, hi = -kInfinity;
            for (int i = 0; i < vertices; ++i) {
                float along = Vec2::Dot(axis, w[i]);
                lo = std::min(lo, along);
                hi = std::max(hi, along);
            }
            if (!ahead) add(axis, hi);
            if (!behind) add(-axis, -lo);
        }
    }
};

/// Clips the path from the origin along d, [0, len], by the half-planes normal[i] . x <= reach[i]
/// of a convex outline: the face it enters through (its distance in `lower`), or -1 when it
/// misses or starts inside or touching.
int enterThrough(const Vec2* normal, const float* reach, int count, Vec2 d, float len, float& lower) {
    lower = 0;
    float upper = len;
    int entry = -1;
    for (int i = 0; i < count; ++i) {
        float num = reach[i], den = Vec2::Dot(normal[i], d);
        if (den == 0) {
            if (num < 0) return -1;
        } else if (den < 0 && num < lower * den) {
            lower = num / den;
            entry = i;
        } else if (den > 0 && num < upper * den) {
            upper = num / den;
        }
        if (upper < lower) return -1;
    }
    return entry;
}

/// The span along the tangent t of the points whose height along n is within a hair of `top`.
void topSpan(const Vec2* w, int count, Vec2 n, Vec2 t, float top, float& lo, float& hi) {
    float eps = 1e-3f + 1e-5f * std::fabs(top);
    lo = kInfinity;
    hi = -kInfinity;
    for (int i = 0; i < count; ++i) {
        if (Vec2::Dot(n, w[i]) < top - eps) continue;
        float along = Vec2::Dot(t, w[i]);
        lo = std::min(lo, along);
        hi = std::max(hi, along);
    }
}

bool sweepBoxPolygon(const QueryShape& s, const QueryProbe& probe, Vec2 o, Vec2 d, float len, ShapeHit& hit) {
    Vec2 w[QueryShape::kMaxVertices];
    int count = relative(s, o, w);
    Parting planes(s, probe, count, w);
    float lower;
    int entry = enterThrough(planes.normal, planes.reach, planes.count, d, len, lower);
    if (entry < 0) return false;  // misses, or touching where it starts
    Vec2 n = planes.normal[entry];
    Vec2 t = tangentOf(n);
    float top = planes.top[entry];
    // The contact: the middle of what the shape's face toward the box and the box's face
    // toward the shape have in common.
    float slo, shi, blo, bhi;
    topSpan(w, count, n, t, top, slo, shi);
    Vec2 corners[4];
    Vec2 centre = d * lower;
    for (int i = 0; i < 4; ++i) corners[i] = centre + probe.corners[i];
    topSpan(corners, 4, -n, t, boxReach(probe, n) - Vec2::Dot(n, centre), blo, bhi);
    float mid = (std::max(slo, blo) + std::min(shi, bhi)) * 0.5f;
    hit.distance = lower;
    hit.normal = n;
    hit.point = o + t * mid + n * top;
    return true;
}

/// An unturned box probe against an upright rectangle: their sum is a box.
bool sweepUprightBoxes(const QueryShape& s, const QueryProbe& probe, Vec2 o, Vec2 d, float len,
                       ShapeHit& hit) {
    Vec2 lo = s.v[0], hi = s.v[0];
    for (int i = 1; i < 4; ++i) {
        lo = {std::min(lo.x, s.v[i].x), std::min(lo.y, s.v[i].y)};
        hi = {std::max(hi.x, s.v[i].x), std::max(hi.y, s.v[i].y)};
    }
    Vec2 centre = (lo + hi) * 0.5f - o, half = (hi - lo) * 0.5f;
    float t;
    Vec2 n;
    if (!rayBox(centre, half + probe.half, d, len, t, n)) return false;
    // The contact: the middle of what the two faces that meet have in common.
    Vec2 at = d * t;
    auto middle = [](float c1, float h1, float c2, float h2) {
        return (std::max(c1 - h1, c2 - h2) + std::min(c1 + h1, c2 + h2)) * 0.5f;
    };
    Vec2 point = n.x != 0 ? Vec2{centre.x + n.x * half.x, middle(centre.y, half.y, at.y, probe.half.y)}
                          : Vec2{middle(centre.x, half.x, at.x, probe.half.x), centre.y + n.y * half.y};
    hit.distance = t;
    hit.normal = n;
    hit.point = o + point;
    return true;
}

bool sweepBoxCircle(const QueryShape& s, const QueryProbe& probe, Vec2 o, Vec2 d, float len, ShapeHit& hit) {
    // In the box's frame the centre's path meets the circle grown by the box: two crossed
    // rectangles and four corner circles.
    Vec2 rel = s.v[0] - o;
    Vec2 c{Vec2::Dot(rel, probe.axisX), Vec2::Dot(rel, probe.axisY)};
    Vec2 dir{Vec2::Dot(d, probe.axisX), Vec2::Dot(d, probe.axisY)};
    float r = s.radius;
    Vec2 h = probe.half;
    if (query_geometry::Overlaps(s, probe, o)) return false;
    float best = kInfinity, t;
    Vec2 normal, n;
    if (rayBox(c, {h.x + r, h.y}, dir, len, t, n) && t < best) {
        best = t;
        normal = n;
    }
    if (rayBox(c, {h.x, h.y + r}, dir, len, t, n) && t < best) {
        best = t;
        normal = n;
    }
    for (float sx : {-1.0f, 1.0f})
        for (float sy : {-1.0f, 1.0f}) {
            Vec2 corner{sx * h.x, sy * h.y};
            if (rayCircle(c - corner, r, dir, len, t) && t < best) {
                best = t;
                normal = (dir * t + corner - c).normalized();
            }
        }
    if (best > len) return false;
    Vec2 world = probe.axisX * normal.x + probe.axisY * normal.y;
    hit.distance = best;
    hit.normal = world;
    hit.point = s.v[0] + world * r;
    return true;
}

bool sweepCircle(const QueryShape& s, const QueryProbe& probe, Vec2 o, Vec2 d, float len, ShapeHit& hit) {
    float rp = probe.radius, t;
    if (query_geometry::Overlaps(s, probe, o)) return false;
    if (s.kind == Kind::Circle) {
        Vec2 c = s.v[0] - o;
        if (!rayCircle(c, s.radius + rp, d, len, t)) return false;
        hit.distance = t;
        hit.normal = (d * t - c).normalized();
        hit.point = s.v[0] + hit.normal * s.radius;
        return true;
    }
    Vec2 w[QueryShape::kMaxVertices];
    int count = relative(s, o, w);
    // The shape grown by the circle: its faces pushed out by rp, and a circle at each vertex.
    float best = kInfinity;
    Vec2 normal, point;
    int faces = s.kind == Kind::Segment ? 2 : count;
    for (int i = 0; i < faces; ++i) {
        Vec2 a = w[i];
        Vec2 b = s.kind == Kind::Segment ? w[1 - i] : w[(i + 1) % count];
        Vec2 n = s.kind == Kind::Segment ? (i == 0 ? s.n[0] : -s.n[0]) : s.n[i];
        float den = Vec2::Dot(n, d);
        if (den >= 0) continue;
        t = (Vec2::Dot(n, a) + rp) / den;
        if (t < 0 || t >= best) continue;
        Vec2 touch = d * t - n * rp;
        Vec2 e = b - a;
        float along = Vec2::Dot(touch - a, e);
        if (along < 0 || along > Vec2::Dot(e, e)) continue;
        best = t;
        normal = n;
        point = touch;
    }
    for (int i = 0; i < count; ++i)
        if (rayCircle(w[i], rp, d, len, t) && t < best) {
            best = t;
            normal = (d * t - w[i]).normalized();
            point = w[i];
        }
    if (best > len) return false;
    hit.distance = best;
    hit.normal = normal;
    hit.point = o + point;
    return true;
}

}  // namespace

void QueryShape::FindUpright() {
    upright = false;
    if (kind != Kind::Polygon || count != 4) return;
    for (int i = 0; i < 4; ++i)
        if (!((n[i].x == 0 && std::fabs(n[i].y) == 1) || (n[i].y == 0 && std::fabs(n[i].x) == 1))) return;
    upright = true;
}

QueryProbe QueryProbe::Box(Vec2 size, float angleDegrees) {
    QueryProbe p;
    p.box = true;
    p.half = {std::fabs(size.x) * 0.5f, std::fabs(size.y) * 0.5f};
    float r = angleDegrees * kDeg2Rad;
    p.upright = angleDegrees == 0;
    float c = p.upright ? 1.0f : std::cos(r), s = p.upright ? 0.0f : std::sin(r);
    p.axisX = {c, s};
    p.axisY = {-s, c};
    const Vec2 signs[4] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    p.lo = {kInfinity, kInfinity};
    p.hi = {-kInfinity, -kInfinity};
    for (int i = 0; i < 4; ++i) {
        Vec2 q = p.axisX * (signs[i].x * p.half.x) + p.axisY * (signs[i].y * p.half.y);
        p.corners[i] = q;
        p.lo = {std::min(p.lo.x, q.x), std::min(p.lo.y, q.y)};
        p.hi = {std::max(p.hi.x, q.x), std::max(p.hi.y, q.y)};
    }
    return p;
}

QueryProbe QueryProbe::Circle(float radius) {
    QueryProbe p;
    p.box = false;
    p.radius = std::fabs(radius);
    p.lo = {-p.radius, -p.radius};
    p.hi = {p.radius, p.radius};
    return p;
}

namespace query_geometry {

bool Contains(const QueryShape& s, Vec2 p) {
    switch (s.kind) {
        case Kind::Circle:
            return (p - s.v[0]).sqrMagnitude() <= s.radius * s.radius;
        case Kind::Segment:
            return false;
        case Kind::Polygon:
            break;
    }
    for (int i = 0; i < s.count; ++i)
        if (Vec2::Dot(s.n[i], p - s.v[i]) > 0) return false;
    return true;
}

bool Ray(const QueryShape& s, Vec2 o, Vec2 d, float len, ShapeHit& hit) {
    switch (s.kind) {
        case Kind::Circle: {
            float t;
            if (!rayCircle(s.v[0] - o, s.radius, d, len, t)) return false;
            hit.distance = t;
            hit.point = o + d * t;
            hit.normal = (hit.point - s.v[0]).normalized();
            return true;
        }
        case Kind::Segment: {
            Vec2 a = s.v[0] - o, e = s.v[1] - s.v[0];
            float num = Vec2::Dot(s.n[0], a), den = Vec2::Dot(s.n[0], d);
            if (den == 0) return false;
            float t = num / den;
            if (t < 0 || t > len) return false;
            float ee = Vec2::Dot(e, e);
            if (ee == 0) return false;
            float along = Vec2::Dot(d * t - a, e) / ee;
            if (along < 0 || along > 1) return false;
            hit.distance = t;
            hit.point = o + d * t;
            hit.normal = num > 0 ? -s.n[0] : s.n[0];
            return true;
        }
        case Kind::Polygon:
            break;
    }
    float reach[QueryShape::kMaxVertices], lower;
    for (int i = 0; i < s.count; ++i) reach[i] = Vec2::Dot(s.n[i], s.v[i] - o);
    int entry = enterThrough(s.n, reach, s.count, d, len, lower);
    if (entry < 0) return false;
    hit.distance = lower;
    hit.point = o + d * lower;
    hit.normal = s.n[entry];
    return true;
}

bool Overlaps(const QueryShape& s, const QueryProbe& probe, Vec2 o) {
    if (!probe.box) return (nearestPoint(s, o) - o).sqrMagnitude() <= square(probe.radius + kOverlapSlack);
    if (s.kind == Kind::Circle) {
        Vec2 rel = s.v[0] - o;
        Vec2 outside{std::max(std::fabs(Vec2::Dot(rel, probe.axisX)) - probe.half.x, 0.0f),
                     std::max(std::fabs(Vec2::Dot(rel, probe.axisY)) - probe.half.y, 0.0f)};
        return outside.sqrMagnitude() <= square(s.radius + kOverlapSlack);
    }
    Vec2 w[QueryShape::kMaxVertices];
    int count = relative(s, o, w);
    Parting planes(s, probe, count, w);
    for (int i = 0; i < planes.count; ++i)
        if (planes.reach[i] < -kOverlapSlack) return false;
    return true;
}

bool Sweep(const QueryShape& s, const QueryProbe& probe, Vec2 o, Vec2 d, float len, ShapeHit& hit) {
    if (!probe.box) return sweepCircle(s, probe, o, d, len, hit);
    if (s.kind == Kind::Circle) return sweepBoxCircle(s, probe, o, d, len, hit);
    if (s.upright && probe.upright) return sweepUprightBoxes(s, probe, o, d, len, hit);
    return sweepBoxPolygon(s, probe, o, d, len, hit);
}

}  // namespace query_geometry
}  // namespace eng::physics_detail
