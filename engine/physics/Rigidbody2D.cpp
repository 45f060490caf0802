/*
 * Forwards a body's settings, motion and forces to Box2D, turning canvas units into metres and
 * degrees into radians on the way in and back on the way out. Settings are stored in fields first,
 * then passed to the solver body if one exists, so they survive while it does not; readings of
 * pose and velocity prefer the live body. Changes of type, simulation or screen space go through
 * PhysicsWorld instead. A set record_ implies a set world_, which is why those calls use world_
 * unchecked.
 */
#include "engine/physics/Rigidbody2D.h"

#include <box2d/box2d.h>

#include <algorithm>

#include "engine/physics/PhysicsInternal.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Transform.h"

namespace eng {

namespace {
constexpr float kToMeters = 1.0f / kUnitsPerMeter;
b2Vec2 toB2(Vec2 v) { return {v.x * kToMeters, v.y * kToMeters}; }
Vec2 fromB2(const b2Vec2& v) { return {v.x * kUnitsPerMeter, v.y * kUnitsPerMeter}; }
// Torque and inertia carry the length twice.
constexpr float kArea = kUnitsPerMeter * kUnitsPerMeter;

// The bool only gives the registration of the names a place to run during static initialisation.
const bool kBodyTypeNames = EnumNames<RigidbodyType2D>::Set({{"Dynamic", RigidbodyType2D::Dynamic},
                                                             {"Kinematic", RigidbodyType2D::Kinematic},
                                                             {"Static", RigidbodyType2D::Static}});
}  // namespace

ENG_REGISTER_COMPONENT(Rigidbody2D);

Rigidbody2D::~Rigidbody2D() {
    (void)kBodyTypeNames;
    if (world_) world_->unregisterBody(*this);
}

void Rigidbody2D::OnEnable() {
    if (auto* w = PhysicsWorld::Current()) w->bodyEnabled(*this);
}

void Rigidbody2D::OnDisable() {
    if (world_) world_->bodyDisabled(*this);
}

b2Body* Rigidbody2D::body() const { return record_ ? record_->body : nullptr; }

void Rigidbody2D::SetBodyType(RigidbodyType2D type) {
    if (type == bodyType_) return;
    bodyType_ = type;
    if (record_) world_->bodyTypeChanged(*this);
}

void Rigidbody2D::SetIsKinematic(bool kinematic) {
    // False gives Dynamic whatever the type was, so a Static body also becomes Dynamic.
    SetBodyType(kinematic ? RigidbodyType2D::Kinematic : RigidbodyType2D::Dynamic);
}

void Rigidbody2D::SetSimulated(bool simulated) {
    if (simulated == simulated_) return;
    simulated_ = simulated;
    if (record_) world_->bodySimulatedChanged(*this);
}

void Rigidbody2D::SetScreenSpace(bool screen) {
    if (screen == screenSpace_) return;
    screenSpace_ = screen;
    if (record_) world_->bodyScreenSpaceChanged(*this);
}

Vec2 Rigidbody2D::velocity() const {
    // While a body lives, collisions and gravity change its velocity, so velocity_ may be out of
    // date.
    if (b2Body* b = body()) return fromB2(b->GetLinearVelocity());
    return velocity_;
}

void Rigidbody2D::SetVelocity(Vec2 v) {
    velocity_ = v;
    if (b2Body* b = body()) b->SetLinearVelocity(toB2(v));
}

float Rigidbody2D::angularVelocity() const {
    if (b2Body* b = body()) return b->GetAngularVelocity() * kRad2Deg;
    return angularVelocity_;
}

void Rigidbody2D::SetAngularVelocity(float w) {
    if (freezeRotation_) w = 0;  // Box2D would still turn a body of fixed rotation
    angularVelocity_ = w;
    if (b2Body* b = body()) b->SetAngularVelocity(w * kDeg2Rad);
}

void Rigidbody2D::SetDrag(float drag) {
    linearDrag_ = drag;
    // Only the solver's copy is clamped: after SetDrag(-1), drag() returns -1 while the body gets
    // 0.
    if (b2Body* b = body()) b->SetLinearDamping(std::max(0.0f, drag));
}

void Rigidbody2D::SetAngularDrag(float drag) {
    angularDrag_ = drag;
    if (b2Body* b = body()) b->SetAngularDamping(std::max(0.0f, drag));
}

void Rigidbody2D::SetGravityScale(float scale) {
    gravityScale_ = scale;
    if (b2Body* b = body()) b->SetGravityScale(scale);
}

float Rigidbody2D::mass() const {
    b2Body* b = body();
    // Only a live dynamic body has a mass computed from its colliders; otherwise the stored value
    // answers.
    if (useAutoMass_ && b && b->GetType() == b2_dynamicBody) return b->GetMass();
    return mass_;
}

void Rigidbody2D::SetMass(float mass) {
    // Zero or negative masses become 0.0001, so applyMass never hands on a zero from here.
    mass_ = std::max(mass, 1e-4f);
    applyMass();
}

void Rigidbody2D::SetUseAutoMass(bool automatic) {
    useAutoMass_ = automatic;
    applyMass();
}

float Rigidbody2D::inertia() const {
    b2Body* b = body();
    return b ? b->GetInertia() * kArea : 0.0f;
}

void Rigidbody2D::SetFreezeRotation(bool freeze) {
    freezeRotation_ = freeze;
    if (freeze) angularVelocity_ = 0;
    if (b2Body* b = body()) {
        b->SetFixedRotation(freeze);  // resets the mass
        // Must follow SetFixedRotation, whose reset brings back the colliders' mass in place of
        // the one set.
        applyMass();
    }
}

void Rigidbody2D::SetContinuous(bool continuous) {
    continuous_ = continuous;
    if (b2Body* b = body()) b->SetBullet(continuous);
}

void Rigidbody2D::applyMass() {
    b2Body* b = body();
    if (!b || b->GetType() != b2_dynamicBody) return;
    // Starts again from the colliders' own mass data, so repeated calls do not scale an already
    // scaled inertia.
    b->ResetMassData();
    if (useAutoMass_) return;
    // The colliders give the centre and the spread; the mass is the one set.
    b2MassData md;
    b->GetMassData(&md);
    float m0 = md.mass;
    float centred = md.I - m0 * b2Dot(md.center, md.center);
    md.mass = mass_;
    md.I = (m0 > 0 && centred > 0) ? centred * (mass_ / m0) + mass_ * b2Dot(md.center, md.center) : 0.0f;
    b->SetMassData(&md);
}

Vec2 Rigidbody2D::position() const {
    if (b2Body* b = body()) return fromB2(b->GetPosition());
    Vec3 p = transform().position();
    return {p.x, p.y};
}

float Rigidbody2D::rotation() const {
    // Box2D does not wrap the angle: two full turns read as 720.
    if (b2Body* b = body()) return b->GetAngle() * kRad2Deg;
    return transform().eulerAngles().z;
}

Vec2 Rigidbody2D::worldCenterOfMass() const {
    if (b2Body* b = body()) return fromB2(b->GetWorldCenter());
    return position();
}

void Rigidbody2D::MovePosition(Vec2 p) {
    // Only noted here; a second call before the step replaces the first. The flag is needed
    // because (0, 0) is a valid target.
    movePosition_ = p;
    hasMove_ = true;
}

void Rigidbody2D::MoveRotation(float degrees) {
    moveRotation_ = degrees;
    hasTurn_ = true;
}

void Rigidbody2D::AddForce(Vec2 force, ForceMode2D mode) {
    b2Body* b = body();
    // Without a body the force is dropped, not kept for later. The true below wakes a sleeping
    // body, which would otherwise ignore the push.
    if (!b) return;
    if (mode == ForceMode2D::Impulse)
        b->ApplyLinearImpulseToCenter(toB2(force), true);
    else
        b->ApplyForceToCenter(toB2(force), true);
}

void Rigidbody2D::AddForceAtPosition(Vec2 force, Vec2 point, ForceMode2D mode) {
    b2Body* b = body();
    if (!b) return;
    if (mode == ForceMode2D::Impulse)
        b->ApplyLinearImpulse(toB2(force), toB2(point), true);
    else
        b->ApplyForce(toB2(force), toB2(point), true);
}

void Rigidbody2D::AddTorque(float torque, ForceMode2D mode) {
    b2Body* b = body();
    if (!b) return;
    if (mode == ForceMode2D::Impulse)
        b->ApplyAngularImpulse(torque / kArea, true);
    else
        b->ApplyTorque(torque / kArea, true);
}

bool Rigidbody2D::IsAwake() const {
    b2Body* b = body();
    return b && b->IsAwake();
}

void Rigidbody2D::WakeUp() {
    if (b2Body* b = body()) b->SetAwake(true);
}

}  // namespace eng
