#pragma once
// Base of the 2D colliders. A collider takes its object's layer and world scale, attaches to
// the nearest Rigidbody2D up the hierarchy (or stands as a static collider without one) and
// reports contacts to its object's components and to its body's object's components.
// Enabling builds its solver shapes before the next physics step or query; disabling (also by
// deactivating or destroying its object) removes them and reports the ends of its contacts at
// once. Every edit at run time rebuilds the shapes.
#include <cstdint>
#include <vector>

#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/ShapeGeometry.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/scene/Component.h"

class b2Fixture;

namespace eng {

class LayerMatrix;
class PhysicsWorld;
class Rigidbody2D;
namespace physics_detail {
struct BodyRecord;
class ContactTracker;
uint32_t RolesOf(const Collider2D& c, const LayerMatrix& m);
}  // namespace physics_detail

class Collider2D : public Component {
public:
    ~Collider2D() override;

    /// A trigger reports overlaps (OnTrigger*) and pushes nothing.
    bool isTrigger() const { return isTrigger_; }
    void SetIsTrigger(bool trigger);
    /// Centre of the shape in the object's local space (before its scale).
    Vec2 offset() const { return offset_; }
    void SetOffset(Vec2 offset);
    /// kg per square metre; used for the body's mass only with Rigidbody2D::useAutoMass.
    float density() const { return density_; }
    void SetDensity(float density);
    float friction() const { return friction_; }
    void SetFriction(float friction);
    float bounciness() const { return bounciness_; }
    void SetBounciness(float bounciness);
    /// Puts the collider (when it has no body) into the screen-space simulation, whatever the
    /// screen-space rule of the physics world says.
    bool screenSpace() const { return screenSpace_; }
    void SetScreenSpace(bool screen);

    /// The body this collider moves with, null when it is static.
    Rigidbody2D* attachedRigidbody() const { return body_ ? rigidbody_ : findRigidbody(); }
    /// The simulation it is (or will be) in.
    PhysicsSpace space() const { return space_; }
    /// Whether it has solver shapes now (enabled, active, of a size that can be simulated).
    bool hasShapes() const { return !fixtures_.empty(); }

    /// World bounds of the outline as the object stands now.
    Bounds2D bounds() const;
    /// Whether the world point lies inside the outline as the object stands now.
    bool OverlapPoint(Vec2 worldPoint) const;
    /// Whether a box query (Physics2D::OverlapBox) there would find this collider: the same test,
    /// on the poses queries see. For asking many boxes about a few colliders found once.
    bool OverlapBox(Vec2 point, Vec2 size, float angle) const;
    /// Whether the last physics step found the two touching.
    bool IsTouching(const Collider2D& other) const;
    bool IsTouchingLayers(int layerMask = kAllLayers) const;

    /// The outline in the object's local space: offset applied, before the object's scale.
    virtual void GetLocalShapes(ShapeSet& out) const = 0;
    /// The outline placed in the world as the object stands now.
    void GetWorldShapes(ShapeSet& out) const;

protected:
    void OnEnable() override;
    void OnDisable() override;
    /// A subclass changed its outline: rebuild before the next step or query.
    void ShapeChanged();

    template <class T>
    static void ColliderFields(Schema<T>& s) {
        s("isTrigger", &Collider2D::isTrigger_);
        s("offset", &Collider2D::offset_);
        s("density", &Collider2D::density_);
        s("friction", &Collider2D::friction_);
        s("bounciness", &Collider2D::bounciness_);
        s("screenSpace", &Collider2D::screenSpace_);
    }

private:
    friend class PhysicsWorld;
    friend class Rigidbody2D;
    friend class physics_detail::ContactTracker;
    friend uint32_t physics_detail::RolesOf(const Collider2D& c, const LayerMatrix& m);
    Rigidbody2D* findRigidbody() const;

    bool isTrigger_ = false;
    Vec2 offset_{};
    float density_ = 1.0f;
    float friction_ = 0.4f;
    float bounciness_ = 0.0f;
    bool screenSpace_ = false;

    // Bookkeeping of the physics world.
    PhysicsWorld* world_ = nullptr;
    size_t registryIndex_ = static_cast<size_t>(-1);
    physics_detail::BodyRecord* body_ = nullptr;
    Rigidbody2D* rigidbody_ = nullptr;  // body_'s, kept here for the callbacks
    GameObject* bodyObject_ = nullptr;  // rigidbody_'s object, when it is not this one's
    size_t bodySlot_ = 0;               // index in body_->colliders
    std::vector<b2Fixture*> fixtures_;
    PhysicsSpace space_ = PhysicsSpace::World;
    bool pending_ = false;
    int pairCount_ = 0;
    uint64_t chain_ = 0;
    // The role bits of the project's role rules, read from the object's component types the
    // first time the collider could pair (its object is whole by then).
    mutable uint32_t roles_ = 0;
    mutable bool rolesKnown_ = false;
    ShapePlacement placed_;  // placement relative to the body the shapes were built with
};

}  // namespace eng
