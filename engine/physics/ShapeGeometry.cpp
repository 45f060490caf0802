/*
 * Turns collider outlines into convex pieces, places them in another space and answers bounds and
 * point tests on the result. ConvexPieces cleans an outline, makes it counter-clockwise, cuts it
 * into triangles if it is not convex, and joins these again up to the vertex limit. Place then
 * applies scale, turn and shift, and drops what became too small. The tests here rely on
 * counter-clockwise winding, so both steps restore it. No state is kept between calls.
 */
#include "engine/physics/ShapeGeometry.h"

#include <algorithm>
#include <cmath>

namespace eng {

namespace {
float cross(Vec2 a, Vec2 b) { return a.x * b.y - a.y * b.x; }
// Twice the signed area of the triangle o, a, b, positive when it runs counter-clockwise: (0, 0),
// (2, 0), (0, 3) gives 6.
float cross(Vec2 o, Vec2 a, Vec2 b) { return cross(a - o, b - o); }

// Tests the turn at each corner: left or straight passes, and the small slack forgives rounding on
// straight ones.
bool isConvexCcw(const std::vector<Vec2>& p) {
    size_t n = p.size();
    if (n < 3) return false;
    for (size_t i = 0; i < n; ++i)
        if (cross(p[i], p[(i + 1) % n], p[(i + 2) % n]) < -1e-6f) return false;
    return true;
}

/// Drops repeated and collinear points of a closed outline.
std::vector<Vec2> cleanOutline(const std::vector<Vec2>& in) {
    std::vector<Vec2> p;
    // Compares squared lengths, so points within 0.0001 of the one before are dropped; the next
    // loop does the same for a last point that repeats the first.
    for (Vec2 v : in)
        if (p.empty() || (v - p.back()).sqrMagnitude() > 1e-8f) p.push_back(v);
    while (p.size() > 1 && (p.front() - p.back()).sqrMagnitude() <= 1e-8f) p.pop_back();
    bool changed = true;
    // Dropping a point gives its neighbours a new corner that may be flat too, and the erase makes
    // the index skip one point, so passes repeat until nothing changes.
    while (changed && p.size() >= 3) {
        changed = false;
        for (size_t i = 0; i < p.size() && p.size() >= 3; ++i) {
            Vec2 a = p[(i + p.size() - 1) % p.size()], b = p[i], c = p[(i + 1) % p.size()];
            // Measuring against the longer edge squared makes the test one of angle, the same for
            // small and large outlines.
            float scale = std::max((b - a).sqrMagnitude(), (c - b).sqrMagnitude());
            if (std::fabs(cross(a, b, c)) <= 1e-6f * scale) {
                p.erase(p.begin() + static_cast<long>(i));
                changed = true;
            }
        }
    }
    return p;
}

bool pointInTriangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
    // Expects a counter-clockwise triangle; points on its border count as inside.
    return cross(a, b, p) >= 0 && cross(b, c, p) >= 0 && cross(c, a, p) >= 0;
}

/// Splits a convex counter-clockwise polygon into fans of at most maxVertices.
void splitConvex(const std::vector<Vec2>& p, int maxVertices, std::vector<std::vector<Vec2>>& out) {
    if (static_cast<int>(p.size()) <= maxVertices) {
        out.push_back(p);
        return;
    }
    // All fans start at p[0], and neighbours share the edge from p[0] to p[end]. Ten vertices with
    // a limit of 8 give p0 to p7, then p0, p7, p8, p9. The limit must be at least 3, or end would
    // equal i and the loop would not advance.
    size_t i = 1;
    while (i + 1 < p.size()) {
        std::vector<Vec2> piece{p[0]};
        size_t end = std::min(p.size() - 1, i + static_cast<size_t>(maxVertices) - 2);
        for (size_t k = i; k <= end; ++k) piece.push_back(p[k]);
        out.push_back(std::move(piece));
        i = end;
    }
}

/// Hertel-Mehlhorn: joins neighbouring pieces across a shared edge while the union stays convex.
void mergeConvex(std::vector<std::vector<Vec2>>& pieces, int maxVertices) {
    bool merged = true;
    while (merged) {
        merged = false;
        for (size_t a = 0; a < pieces.size() && !merged; ++a) {
            for (size_t b = a + 1; b < pieces.size() && !merged; ++b) {
                auto& pa = pieces[a];
                auto& pb = pieces[b];
                // The two ends of the shared edge are counted in both pieces: two triangles make 3
                // + 3 - 2 = 4 vertices.
                if (static_cast<int>(pa.size() + pb.size()) - 2 > maxVertices) continue;
                for (size_t i = 0; i < pa.size() && !merged; ++i) {
                    Vec2 u = pa[i], v = pa[(i + 1) % pa.size()];
                    for (size_t j = 0; j < pb.size(); ++j) {
                        // Neighbours of equal winding run along their shared edge in opposite
                        // directions. Exact comparison works because the pieces hold copies of the
                        // same points.
                        if (!(pb[j] == v && pb[(j + 1) % pb.size()] == u)) continue;
                        // pa: ... u v ...; pb: ... v u ...; union walks pa from v round to u, then pb past u
                        // to v.
                        std::vector<Vec2> joined;
                        for (size_t k = 0; k < pa.size(); ++k) joined.push_back(pa[(i + 1 + k) % pa.size()]);
                        for (size_t k = 2; k < pb.size(); ++k) joined.push_back(pb[(j + k) % pb.size()]);
                        if (isConvexCcw(joined)) {
                            pa = std::move(joined);
                            // The erase shifts the later pieces and leaves pb stale, so merged
                            // ends all the loops and the search starts afresh.
                            pieces.erase(pieces.begin() + static_cast<long>(b));
                            merged = true;
                        }
                        break;
                    }
                }
            }
        }
    }
}
}  // namespace

// Scale comes first, then the turn, then the shift: (1, 0) with scale (2, 1), 90 degrees and
// position (5, 0) lands at (5, 2).
Vec2 ShapePlacement::Apply(Vec2 p) const {
    float r = angle * kDeg2Rad, c = std::cos(r), s = std::sin(r);
    Vec2 q{p.x * scale.x, p.y * scale.y};
    return {c * q.x - s * q.y + position.x, s * q.x + c * q.y + position.y};
}

namespace shape_geometry {

// Shoelace sum: positive for counter-clockwise outlines, negative for clockwise ones, 0 for fewer
// than three points.
float SignedArea(const std::vector<Vec2>& p) {
    float a = 0;
    for (size_t i = 0; i < p.size(); ++i) a += cross(p[i], p[(i + 1) % p.size()]);
    return a * 0.5f;
}

// Andrew's monotone chain: the sorted points are walked forwards for the lower side and backwards
// for the upper, dropping any point that does not make a left turn. The result is
// counter-clockwise without collinear points; points all on one line leave just two, so callers
// must check the size.
std::vector<Vec2> ConvexHull(std::vector<Vec2> pts) {
    std::sort(pts.begin(), pts.end(), [](Vec2 a, Vec2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    pts.erase(std::unique(pts.begin(), pts.end()), pts.end());
    if (pts.size() < 3) return pts;
    std::vector<Vec2> h(2 * pts.size());
    size_t k = 0;
    for (size_t i = 0; i < pts.size(); ++i) {
        while (k >= 2 && cross(h[k - 2], h[k - 1], pts[i]) <= 0) --k;
        h[k++] = pts[i];
    }
    // t keeps the backward walk from popping the finished lower side.
    for (size_t i = pts.size() - 1, t = k + 1; i > 0; --i) {
        while (k >= t && cross(h[k - 2], h[k - 1], pts[i - 1]) <= 0) --k;
        h[k++] = pts[i - 1];
    }
    // The walk ends on the point it began with, so the last entry is a repeat.
    h.resize(k - 1);
    return h;
}

std::vector<std::vector<Vec2>> ConvexPieces(const std::vector<Vec2>& outline, int maxVertices,
                                            bool* crossed) {
    if (crossed) *crossed = false;
    std::vector<std::vector<Vec2>> out;
    std::vector<Vec2> p = cleanOutline(outline);
    // An outline without area gives no pieces and leaves crossed false.
    if (p.size() < 3) return out;
    if (SignedArea(p) < 0) std::reverse(p.begin(), p.end());
    if (isConvexCcw(p)) {
        splitConvex(p, maxVertices, out);
        return out;
    }
    // Ear clipping.
    std::vector<size_t> idx(p.size());
    for (size_t i = 0; i < idx.size(); ++i) idx[i] = i;
    std::vector<std::vector<Vec2>> tris;
    size_t guard = 0;
    while (idx.size() > 3 && guard < idx.size()) {
        bool cut = false;
        for (size_t i = 0; i < idx.size(); ++i) {
            size_t ia = idx[(i + idx.size() - 1) % idx.size()], ib = idx[i], ic = idx[(i + 1) % idx.size()];
            Vec2 a = p[ia], b = p[ib], c = p[ic];
            // In the L of (0, 0), (2, 0), (2, 1), (1, 1), (1, 2), (0, 2) the corner (0, 0) is
            // convex, but (1, 1) lies on its triangle's border and blocks it; (2, 0) is the first
            // ear cut.
            if (cross(a, b, c) <= 1e-6f) continue;  // reflex or flat
            bool empty = true;
            for (size_t k : idx) {
                if (k == ia || k == ib || k == ic) continue;
                if (pointInTriangle(p[k], a, b, c)) {
                    empty = false;
                    break;
                }
            }
            if (!empty) continue;
            tris.push_back({a, b, c});
            idx.erase(idx.begin() + static_cast<long>(i));
            cut = true;
            break;
        }
        if (!cut)
            ++guard;
        else
            guard = 0;
    }
    if (idx.size() > 3 || (idx.size() == 3 && cross(p[idx[0]], p[idx[1]], p[idx[2]]) < -1e-6f)) {
        // No ear left: the outline crosses itself.
        if (crossed) *crossed = true;
        // The triangles cut so far are abandoned; the hull also fills the outline's notches.
        out.clear();
        std::vector<Vec2> hull = ConvexHull(p);
        if (hull.size() >= 3) splitConvex(hull, maxVertices, out);
        return out;
    }
    if (idx.size() == 3) tris.push_back({p[idx[0]], p[idx[1]], p[idx[2]]});
    mergeConvex(tris, maxVertices);
    return tris;
}

void Place(const ShapeSet& local, const ShapePlacement& pl, ShapeSet& out) {
    // Clears before reading, so local and out must be different sets.
    out.Clear();
    float rscale = std::max(std::fabs(pl.scale.x), std::fabs(pl.scale.y));
    for (auto& c : local.circles) {
        float r = c.radius * rscale;
        if (r >= kMinRadius) out.circles.push_back({pl.Apply(c.center), r});
    }
    // One negative factor flips the winding, two only make a half turn. Left unreversed, a flipped
    // polygon would have a negative area and be dropped below.
    bool mirrored = pl.scale.x * pl.scale.y < 0;
    for (auto& poly : local.polygons) {
        std::vector<Vec2> q;
        q.reserve(poly.size());
        for (Vec2 v : poly) q.push_back(pl.Apply(v));
        if (mirrored) std::reverse(q.begin(), q.end());
        // Weld vertices closer than the solver accepts, then check what is left.
        std::vector<Vec2> w;
        for (Vec2 v : q) {
            bool unique = true;
            for (Vec2 u : w)
                if ((u - v).sqrMagnitude() < kMinVertexSpacing * kMinVertexSpacing) unique = false;
            if (unique) w.push_back(v);
        }
        if (w.size() < 3 || SignedArea(w) < kMinPolygonArea) continue;
        out.polygons.push_back(std::move(w));
    }
    for (auto& s : local.segments) {
        Vec2 a = pl.Apply(s[0]), b = pl.Apply(s[1]);
        if ((b - a).sqrMagnitude() >= kMinVertexSpacing * kMinVertexSpacing) out.segments.push_back({a, b});
    }
}

Bounds2D BoundsOf(const ShapeSet& s) {
    // With no pieces, lo and hi would stay at inverted infinities.
    if (s.empty()) return {};
    Vec2 lo{kInfinity, kInfinity}, hi{-kInfinity, -kInfinity};
    auto add = [&](Vec2 p, float r) {
        lo.x = std::min(lo.x, p.x - r);
        lo.y = std::min(lo.y, p.y - r);
        hi.x = std::max(hi.x, p.x + r);
        hi.y = std::max(hi.y, p.y + r);
    };
    for (auto& c : s.circles) add(c.center, c.radius);
    for (auto& poly : s.polygons)
        for (Vec2 v : poly) add(v, 0);
    for (auto& seg : s.segments) {
        add(seg[0], 0);
        add(seg[1], 0);
    }
    return Bounds2D::FromMinMax(lo, hi);
}

bool Contains(const ShapeSet& s, Vec2 p) {
    for (auto& c : s.circles)
        if ((p - c.center).sqrMagnitude() <= c.radius * c.radius) return true;
    for (auto& poly : s.polygons) {
        // Inside means not to the right of any edge. The slack is on the cross product, distance
        // times edge length: for an edge of 10 units it allows 0.00001 units.
        bool inside = true;
        for (size_t i = 0; i < poly.size() && inside; ++i)
            if (cross(poly[i], poly[(i + 1) % poly.size()], p) < -1e-4f) inside = false;
        if (inside) return true;
    }
    return false;
}

}  // namespace shape_geometry
}  // namespace eng
