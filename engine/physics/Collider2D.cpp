/*
 * Links a collider to the physics world and answers geometry questions about it. Enabling,
 * disabling and edits are passed on to the world, which does the actual shape work. Bounds and
 * point tests skip the solver: they place the local outline with the object's current transform.
 * Touch tests instead ask the world's contact records, and so does nothing else here.
 */
#include "engine/physics/Collider2D.h"

#include "engine/physics/Collision2D.h"
#include "engine/physics/PhysicsInternal.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace eng {

Collider2D::~Collider2D() {
    if (world_) world_->unregisterCollider(*this);
}

void Collider2D::OnEnable() {
    // Uses the current world because world_ may still be null at this point; the other
    // notifications go to the world stored in world_.
    if (auto* w = PhysicsWorld::Current()) w->colliderEnabled(*this);
}

void Collider2D::OnDisable() {
    if (world_) world_->colliderDisabled(*this);
}

void Collider2D::ShapeChanged() {
    // Without a world there is nothing to rebuild, so edits made before then only set the fields.
    if (world_) world_->colliderChanged(*this);
}

void Collider2D::SetIsTrigger(bool trigger) {
    // Setting an unchanged value returns early in this and the other setters, which spares a
    // needless rebuild.
    if (trigger == isTrigger_) return;
    isTrigger_ = trigger;
    ShapeChanged();
}

void Collider2D::SetOffset(Vec2 offset) {
    if (offset == offset_) return;
    offset_ = offset;
    ShapeChanged();
}

void Collider2D::SetDensity(float density) {
    if (density == density_) return;
    density_ = density;
    ShapeChanged();
}

void Collider2D::SetFriction(float friction) {
    if (friction == friction_) return;
    friction_ = friction;
    ShapeChanged();
}

void Collider2D::SetBounciness(float bounciness) {
    if (bounciness == bounciness_) return;
    bounciness_ = bounciness;
    ShapeChanged();
}

void Collider2D::SetScreenSpace(bool screen) {
    if (screen == screenSpace_) return;
    screenSpace_ = screen;
    ShapeChanged();
}

Rigidbody2D* Collider2D::findRigidbody() const {
    // Not attached yet (enabled since the last step or query): where it will attach.
    if (world_ && isActiveAndEnabled()) return world_->nearestLiveBody(gameObject());
    return nullptr;
}

void Collider2D::GetWorldShapes(ShapeSet& out) const {
    ShapeSet local;
    GetLocalShapes(local);
    const Transform& t = transform();
    Vec3 p = t.position(), s = t.lossyScale();
    // Only x, y and the turn about z matter: the object's depth and its scale along z are left
    // out.
    shape_geometry::Place(local, {{p.x, p.y}, t.eulerAngles().z, {s.x, s.y}}, out);
}

Bounds2D Collider2D::bounds() const {
    ShapeSet s;
    GetWorldShapes(s);
    return shape_geometry::BoundsOf(s);
}

bool Collider2D::OverlapPoint(Vec2 p) const {
    ShapeSet s;
    GetWorldShapes(s);
    return shape_geometry::Contains(s, p);
}

bool Collider2D::IsTouching(const Collider2D& other) const {
    // A collider that has no world touches nothing, so the answer is false.
    return world_ && world_->impl().contacts.IsTouching(*this, other);
}

bool Collider2D::IsTouchingLayers(int layerMask) const {
    return world_ && world_->impl().contacts.IsTouchingLayers(*this, layerMask);
}

// Collision2D

GameObject* Collision2D::gameObject() const { return collider ? &collider->gameObject() : nullptr; }

Transform* Collision2D::transform() const {
    // The body's transform wins over the collider's, so for a collider on a child object this can
    // differ from the object gameObject() returns.
    if (rigidbody) return &rigidbody->transform();
    return collider ? &collider->transform() : nullptr;
}

}  // namespace eng
