#pragma once
// What a collision callback receives. Valid only during the callback: the physics world reuses
// it; copy what you keep (and keep Handles, not pointers, across frames).
#include <vector>

#include "engine/core/Math.h"

namespace eng {

class Collider2D;
class GameObject;
class Rigidbody2D;
class Transform;

struct ContactPoint2D {
    /// World position of the contact.
    Vec2 point;
    /// Surface normal of the other collider at the contact, pointing toward this one.
    Vec2 normal;
    /// Distance between the surfaces there (negative while they overlap), canvas units.
    float separation = 0;
    /// Impulses the solver applied at this point in the step (kg x canvas units / s).
    float normalImpulse = 0;
    float tangentImpulse = 0;
};

struct Collision2D {
    /// The other collider and its body (the one this object touched).
    Collider2D* collider = nullptr;
    Rigidbody2D* rigidbody = nullptr;
    /// This object's own collider and body in the contact.
    Collider2D* otherCollider = nullptr;
    Rigidbody2D* otherRigidbody = nullptr;
    /// Velocity of the other body relative to this one at the step (canvas units / s).
    Vec2 relativeVelocity;
    /// The touching points; empty in an exit.
    std::vector<ContactPoint2D> contacts;

    /// The other collider's object, and the transform of its body (its own without a body).
    GameObject* gameObject() const;
    Transform* transform() const;
    int contactCount() const { return static_cast<int>(contacts.size()); }
};

}  // namespace eng
