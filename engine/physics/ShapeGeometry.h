#pragma once
// Collider outlines as plain geometry, before they become solver shapes: circles, convex
// polygons and segments in canvas units, placed by a scale, a rotation and a translation.
// Used by the colliders (their shapes, bounds and point tests) and by the physics world.
#include <array>
#include <vector>

#include "engine/core/Math.h"
#include "engine/physics/PhysicsTypes.h"

namespace eng {

struct ShapeSet {
    struct Circle {
        Vec2 center;
        float radius = 0;
    };
    /// Convex, counter-clockwise, 3 to kMaxPolygonVertices vertices each.
    static constexpr int kMaxPolygonVertices = 8;

    std::vector<Circle> circles;
    std::vector<std::vector<Vec2>> polygons;
    std::vector<std::array<Vec2, 2>> segments;

    void Clear() {
        circles.clear();
        polygons.clear();
        segments.clear();
    }
    bool empty() const { return circles.empty() && polygons.empty() && segments.empty(); }
    size_t pieceCount() const { return circles.size() + polygons.size() + segments.size(); }
};

/// p' = R(angle) (scale x p) + position: a collider's local space in its body's or the world's.
struct ShapePlacement {
    Vec2 position;
    float angle = 0;  // degrees
    Vec2 scale{1, 1};

    Vec2 Apply(Vec2 p) const;
};

namespace shape_geometry {

/// Below these sizes (canvas units) a piece is dropped: the solver cannot take it.
constexpr float kMinVertexSpacing = 0.5f;
constexpr float kMinPolygonArea = 0.5f;
constexpr float kMinRadius = 0.05f;

/// Places every piece (circles take the larger scale), restores the winding of mirrored
/// polygons and drops pieces that became too small to simulate (a zero scale drops everything).
void Place(const ShapeSet& local, const ShapePlacement& placement, ShapeSet& out);
Bounds2D BoundsOf(const ShapeSet& placed);
/// Inside a circle or polygon (edges, on the boundary included; segments have no inside).
bool Contains(const ShapeSet& placed, Vec2 p);

/// Splits a simple polygon (either winding, duplicates and collinear points allowed) into convex
/// counter-clockwise pieces of at most maxVertices. A self-crossing outline cannot be split: its
/// convex hull is used and `crossed` is set.
std::vector<std::vector<Vec2>> ConvexPieces(const std::vector<Vec2>& outline, int maxVertices,
                                            bool* crossed = nullptr);
std::vector<Vec2> ConvexHull(std::vector<Vec2> points);
float SignedArea(const std::vector<Vec2>& polygon);

}  // namespace shape_geometry
}  // namespace eng
