#pragma once
// Value types of the 2D physics module: units, body kinds, query filters and results.
// Positions and sizes are canvas units (y up), angles degrees counter-clockwise, velocities
// canvas units per second. Box2D works in metres: one metre is kUnitsPerMeter canvas units.
#include <cstdint>
#include <limits>

#include "engine/core/Math.h"

namespace eng {

class Collider2D;
class Rigidbody2D;
class Transform;

/// Canvas units per Box2D metre (the one scale between the game and the solver).
constexpr float kUnitsPerMeter = 100.0f;

/// The 32 object layers; a layer mask has bit n set for layer n.
constexpr int kLayerCount = 32;
constexpr int kAllLayers = ~0;
/// Every layer but 2 ("Ignore Raycast"): the mask queries use when none is given.
constexpr int kDefaultRaycastLayers = ~(1 << 2);
/// Casts of unlimited length stop here.
constexpr float kMaxCastDistance = 100000.0f;
constexpr float kInfinity = std::numeric_limits<float>::infinity();

enum class RigidbodyType2D { Dynamic = 0, Kinematic = 1, Static = 2 };
enum class ForceMode2D { Force = 0, Impulse = 1 };

/// Which simulation a collider lives in: the stage's world, or the screen (colliders under a
/// screen-space canvas, positioned in screen coordinates and queried apart from the world).
enum class PhysicsSpace { World = 0, Screen = 1 };
constexpr int kPhysicsSpaceCount = 2;

/// Whether a query reports trigger colliders: as the project setting says, never, or always.
enum class QueryTriggerInteraction { UseGlobal = 0, Ignore = 1, Collide = 2 };

/// What a query looks at. Converts from a plain layer mask: Physics2D::Raycast(o, d, len, mask).
struct QueryFilter {
    int layerMask = kDefaultRaycastLayers;
    QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal;
    PhysicsSpace space = PhysicsSpace::World;

    QueryFilter() = default;
    QueryFilter(int mask) : layerMask(mask) {}  // NOLINT(google-explicit-constructor): masks read as filters
    QueryFilter(int mask, bool hitTriggers)
        : layerMask(mask),
          triggers(hitTriggers ? QueryTriggerInteraction::Collide : QueryTriggerInteraction::Ignore) {}
    /// The same query against the screen-space colliders (points in screen coordinates).
    static QueryFilter Screen(int mask = kDefaultRaycastLayers) {
        QueryFilter f(mask);
        f.space = PhysicsSpace::Screen;
        return f;
    }
    bool Accepts(int layer) const { return (static_cast<uint32_t>(layerMask) >> layer) & 1u; }
};

/// Axis-aligned box in world space.
struct Bounds2D {
    Vec2 center;
    Vec2 size;
    Vec2 extents() const { return size * 0.5f; }
    Vec2 min() const { return center - extents(); }
    Vec2 max() const { return center + extents(); }
    bool Contains(Vec2 p) const {
        Vec2 lo = min(), hi = max();
        return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y;
    }
    static Bounds2D FromMinMax(Vec2 lo, Vec2 hi) { return {(lo + hi) * 0.5f, hi - lo}; }
};

/// One hit of a ray or shape cast. Empty (collider null, false in a test) when nothing was hit.
struct RaycastHit2D {
    Collider2D* collider = nullptr;
    /// The body the collider is attached to (null for a collider without one).
    Rigidbody2D* rigidbody = nullptr;
    /// The attached body's transform, or the collider's own when it has no body.
    Transform* transform = nullptr;
    /// Where the cast touched the collider, and the collider's surface normal there (pointing
    /// back toward the caster). A cast that starts inside a collider reports the origin, the
    /// reverse of the direction, and distance 0.
    Vec2 point;
    Vec2 normal;
    /// Distance travelled along the cast (for shape casts: by the shape's centre) and that
    /// distance as a fraction of the cast's length.
    float distance = 0;
    float fraction = 0;
    /// Centre of the cast shape when it touched (the point itself for rays).
    Vec2 centroid;

    explicit operator bool() const { return collider != nullptr; }
};

}  // namespace eng
