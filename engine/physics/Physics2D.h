#pragma once
// Queries against the colliders of a simulation (the stage's by default; QueryFilter::Screen
// for the screen-space ones), and the project's physics settings. Every query takes a filter:
// a layer mask (an int converts), whether triggers count, and the simulation.
//
// Rays and casts report hits nearest first with the collider, the point, the surface normal,
// the distance along the cast, the fraction of the cast's length and the transform of the body
// that was hit. Overlaps report colliders; the single forms take the lowest z (then the oldest).
// Results point at live colliders: use them in the frame, keep Handles across frames.
// Queries see bodies as the last physics step left them (and colliders enabled since): call
// SyncTransforms first to see transforms moved since, or turn autoSyncTransforms on.
#include <vector>

#include "engine/physics/PhysicsTypes.h"

namespace eng {

class Collider2D;

class Physics2D {
public:
    // Rays: from origin along direction (normalised here) up to distance canvas units.
    static RaycastHit2D Raycast(Vec2 origin, Vec2 direction, float distance = kInfinity,
                                const QueryFilter& filter = {});
    static std::vector<RaycastHit2D> RaycastAll(Vec2 origin, Vec2 direction, float distance = kInfinity,
                                                const QueryFilter& filter = {});
    static RaycastHit2D Linecast(Vec2 start, Vec2 end, const QueryFilter& filter = {});
    static std::vector<RaycastHit2D> LinecastAll(Vec2 start, Vec2 end, const QueryFilter& filter = {});

    // Shape casts: a box of size turned by angle degrees (or a circle) centred on origin, swept
    // along direction. The distance of a hit is how far the centre travelled.
    static RaycastHit2D BoxCast(Vec2 origin, Vec2 size, float angle, Vec2 direction,
                                float distance = kInfinity, const QueryFilter& filter = {});
    static std::vector<RaycastHit2D> BoxCastAll(Vec2 origin, Vec2 size, float angle, Vec2 direction,
                                                float distance = kInfinity, const QueryFilter& filter = {});
    static RaycastHit2D CircleCast(Vec2 origin, float radius, Vec2 direction, float distance = kInfinity,
                                   const QueryFilter& filter = {});
    static std::vector<RaycastHit2D> CircleCastAll(Vec2 origin, float radius, Vec2 direction,
                                                   float distance = kInfinity,
                                                   const QueryFilter& filter = {});

    // Overlaps (edges count where the shape crosses them).
    static Collider2D* OverlapPoint(Vec2 point, const QueryFilter& filter = {});
    static std::vector<Collider2D*> OverlapPointAll(Vec2 point, const QueryFilter& filter = {});
    static Collider2D* OverlapBox(Vec2 point, Vec2 size, float angle, const QueryFilter& filter = {});
    static std::vector<Collider2D*> OverlapBoxAll(Vec2 point, Vec2 size, float angle,
                                                  const QueryFilter& filter = {});
    static Collider2D* OverlapCircle(Vec2 point, float radius, const QueryFilter& filter = {});
    static std::vector<Collider2D*> OverlapCircleAll(Vec2 point, float radius,
                                                     const QueryFilter& filter = {});

    // Project settings of the running physics world.
    static Vec2 gravity();
    static void SetGravity(Vec2 gravity);
    static bool queriesHitTriggers();
    static void SetQueriesHitTriggers(bool hit);
    static bool queriesStartInColliders();
    static void SetQueriesStartInColliders(bool start);
    static bool autoSyncTransforms();
    static void SetAutoSyncTransforms(bool sync);
    static void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layerA, int layerB);
    /// Mask of the layers that layer touches.
    static int GetLayerCollisionMask(int layer);
    /// Pushes transforms moved since the last step into their bodies.
    static void SyncTransforms();
};

}  // namespace eng
