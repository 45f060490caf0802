#pragma once
// Internal to engine/physics: the solver shapes as the queries meet them, in canvas units of
// the simulation's space, and the exact geometry of rays, swept boxes and swept circles
// against them. Kept beside the query index, so a query reads no solver object.
#include <cstdint>

#include "engine/core/Math.h"

namespace eng::physics_detail {

struct QueryShape {
    static constexpr int kMaxVertices = 8;
    enum class Kind : uint8_t { Circle, Polygon, Segment };
    Kind kind = Kind::Circle;
    int count = 0;     // 1 (the circle's centre), 2 (the segment's ends), 3 to 8 (counter-clockwise)
    float radius = 0;  // circles only
    Vec2 v[kMaxVertices];
    Vec2 n[kMaxVertices];  // polygons: the outward normal of the edge v[i] -> v[i + 1]; segments: n[0]
    bool upright = false;  // a rectangle with sides along the axes

    /// Marks an upright rectangle (its normals are exactly the axes).
    void FindUpright();
};

/// The moving or overlapping shape of a box or circle query, centred on its origin.
struct QueryProbe {
    bool box = true;
    bool upright = true;            // a box without a turn
    Vec2 axisX{1, 0}, axisY{0, 1};  // the box's sides (unit)
    Vec2 half;                      // the box's half extents
    float radius = 0;               // the circle's
    Vec2 corners[4];                // the box's, around the origin
    Vec2 lo, hi;                    // bounds around the origin

    static QueryProbe Box(Vec2 size, float angleDegrees);
    static QueryProbe Circle(float radius);
};

/// Where a cast first meets a shape: the distance travelled, the point of the shape met and
/// the shape's normal there (against the travel).
struct ShapeHit {
    float distance = 0;
    Vec2 point, normal;
};

namespace query_geometry {

/// Touches within this distance count as overlaps (canvas units).
constexpr float kOverlapSlack = 1e-4f;

/// Inside a circle or polygon, its boundary included; segments have no inside.
bool Contains(const QueryShape& s, Vec2 p);

/// The first crossing of the ray from o along the unit d, within len, into the shape's
/// outline. A ray that starts inside a circle or polygon meets nothing of it.
bool Ray(const QueryShape& s, Vec2 o, Vec2 d, float len, ShapeHit& hit);

/// Whether the probe centred on o touches the shape.
bool Overlaps(const QueryShape& s, const QueryProbe& probe, Vec2 o);

/// The first touch of the probe moved from o along the unit d, within len. A probe that
/// starts touching the shape meets nothing of it (the caller reports overlaps apart).
bool Sweep(const QueryShape& s, const QueryProbe& probe, Vec2 o, Vec2 d, float len, ShapeHit& hit);

}  // namespace query_geometry
}  // namespace eng::physics_detail
