#pragma once
// A body the solver moves. The colliders on its object and below it (down to the next body)
// move with it. Its pose and the object's Transform are kept in step both ways: a transform
// moved by code moves the body at the next step; after each step the body's motion is written
// to the transform. Values set before the body exists (or while it is disabled) are kept and
// applied when it is made.
#include "engine/physics/PhysicsTypes.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/scene/Component.h"

class b2Body;

namespace eng {

class PhysicsWorld;
namespace physics_detail {
struct BodyRecord;
}

class Rigidbody2D : public Component {
public:
    ~Rigidbody2D() override;

    RigidbodyType2D bodyType() const { return bodyType_; }
    void SetBodyType(RigidbodyType2D type);
    bool isKinematic() const { return bodyType_ == RigidbodyType2D::Kinematic; }
    /// true: Kinematic; false: Dynamic.
    void SetIsKinematic(bool kinematic);
    /// A body that is not simulated neither moves nor touches nor is found by queries.
    bool simulated() const { return simulated_; }
    void SetSimulated(bool simulated);

    /// Canvas units per second.
    Vec2 velocity() const;
    void SetVelocity(Vec2 v);
    /// Degrees per second, counter-clockwise.
    float angularVelocity() const;
    void SetAngularVelocity(float degreesPerSecond);
    /// Linear damping: the velocity shrinks by the factor 1 / (1 + dt x drag) each step.
    float drag() const { return linearDrag_; }
    void SetDrag(float drag);
    float angularDrag() const { return angularDrag_; }
    void SetAngularDrag(float drag);
    float gravityScale() const { return gravityScale_; }
    void SetGravityScale(float scale);
    /// kg. With useAutoMass the mass comes from the colliders' areas and densities instead.
    float mass() const;
    void SetMass(float mass);
    bool useAutoMass() const { return useAutoMass_; }
    void SetUseAutoMass(bool automatic);
    /// Rotational inertia about the centre of mass, kg x canvas units squared.
    float inertia() const;
    bool freezeRotation() const { return freezeRotation_; }
    void SetFreezeRotation(bool freeze);
    /// A fast body that must not tunnel through other dynamic bodies.
    bool continuous() const { return continuous_; }
    void SetContinuous(bool continuous);
    /// Puts the body (and its colliders) into the screen-space simulation, whatever the
    /// screen-space rule of the physics world says.
    bool screenSpace() const { return screenSpace_; }
    void SetScreenSpace(bool screen);

    /// The body's pose in the solver (world position, canvas units; angle in degrees).
    Vec2 position() const;
    float rotation() const;
    Vec2 worldCenterOfMass() const;
    /// Moves the body to the pose over the next step (kinematic bodies sweep, others jump).
    void MovePosition(Vec2 position);
    void MoveRotation(float degrees);

    /// Force in kg x canvas units / s^2 (Force, applied over the next step) or an impulse in
    /// kg x canvas units / s (Impulse, at once), through the centre of mass or at a world point.
    void AddForce(Vec2 force, ForceMode2D mode = ForceMode2D::Force);
    void AddForceAtPosition(Vec2 force, Vec2 worldPoint, ForceMode2D mode = ForceMode2D::Force);
    /// Torque in kg x canvas units^2 / s^2, or an angular impulse (Impulse).
    void AddTorque(float torque, ForceMode2D mode = ForceMode2D::Force);

    bool IsAwake() const;
    void WakeUp();

    /// Whether the body exists in the solver now (enabled, active).
    bool isLive() const { return record_ != nullptr; }

    static void Fields(Schema<Rigidbody2D>& s) {
        s("bodyType", &Rigidbody2D::bodyType_);
        s.Set("isKinematic", &Rigidbody2D::SetIsKinematic);
        s("simulated", &Rigidbody2D::simulated_);
        s("mass", &Rigidbody2D::mass_);
        s("useAutoMass", &Rigidbody2D::useAutoMass_);
        s("linearDrag", &Rigidbody2D::linearDrag_);
        s("drag", &Rigidbody2D::linearDrag_);
        s("angularDrag", &Rigidbody2D::angularDrag_);
        s("gravityScale", &Rigidbody2D::gravityScale_);
        s("freezeRotation", &Rigidbody2D::freezeRotation_);
        s("continuous", &Rigidbody2D::continuous_);
        s("velocity", &Rigidbody2D::velocity_);
        s("angularVelocity", &Rigidbody2D::angularVelocity_);
        s("screenSpace", &Rigidbody2D::screenSpace_);
    }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    b2Body* body() const;
    /// Applies mass, damping, gravity and rotation settings to the solver body.
    void applySettings();
    void applyMass();

    RigidbodyType2D bodyType_ = RigidbodyType2D::Dynamic;
    bool simulated_ = true;
    float mass_ = 1.0f;
    bool useAutoMass_ = false;
    float linearDrag_ = 0.0f;
    float angularDrag_ = 0.05f;
    float gravityScale_ = 1.0f;
    bool freezeRotation_ = false;
    bool continuous_ = false;
    bool screenSpace_ = false;
    // Kept while no solver body exists; read back from it when it goes.
    Vec2 velocity_{};
    float angularVelocity_ = 0;

    PhysicsWorld* world_ = nullptr;
    size_t registryIndex_ = static_cast<size_t>(-1);
    physics_detail::BodyRecord* record_ = nullptr;
    bool hasMove_ = false, hasTurn_ = false;
    Vec2 movePosition_{};
    float moveRotation_ = 0;
};

}  // namespace eng
