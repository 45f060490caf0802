/*
 * Keeps one Box2D world per PhysicsSpace matched to the scene: transforms drive the bodies before
 * a step, and the solver's poses drive the transforms after it. Colliders that are enabled or
 * changed are only queued; flushPending later attaches them to the nearest live body, or to a
 * static body of their own. A BodyRecord ties the two sides together: its simulation owns it,
 * while components, Box2D user data and the mass list hold plain pointers to it, so teardown has
 * to clear these first. FixedStep runs sync, flush, solver, write-back and contact collection in
 * that order, then calls the contact handlers last.
 */
#include "engine/physics/PhysicsWorld.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <exception>

#include "engine/app/Engine.h"
#include "engine/core/JsonRead.h"
#include "engine/core/Log.h"
#include "engine/device/Device.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsInternal.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/resources/DataError.h"
#include "engine/resources/Resources.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace eng {

using physics_detail::BodyRecord;
using physics_detail::Simulation;

namespace {

// The world constructed last. A destructor clears it only if it still points to that same world,
// so destroying an older world leaves a newer one current.
PhysicsWorld* g_current = nullptr;

// Scales lengths and speeds only, so 250 canvas units become 2.5 m. Angles need kDeg2Rad
// separately.
constexpr float kToMeters = 1.0f / kUnitsPerMeter;
b2Vec2 toB2(Vec2 v) { return {v.x * kToMeters, v.y * kToMeters}; }
Vec2 fromB2(const b2Vec2& v) { return {v.x * kUnitsPerMeter, v.y * kUnitsPerMeter}; }

// The tolerance grows with the larger coordinate of a, because float spacing does too and
// positions make a round trip through metres. Near 0 it is 0.001 units; at 10000 it is 0.001 +
// 0.01 = 0.011. A NaN compares as not near.
bool nearPos(Vec2 a, Vec2 b) {
    float tol = 1e-3f + 1e-6f * std::max(std::fabs(a.x), std::fabs(a.y));
    return std::fabs(a.x - b.x) <= tol && std::fabs(a.y - b.y) <= tol;
}
// Compares plain degrees without wrapping, so 0 and 360 count as different angles.
bool nearAngle(float a, float b) { return std::fabs(a - b) <= 1e-3f; }

// Box2D asserts (and aborts) on a position or size that is not finite. Values from outside data are checked
// before they reach it: a coordinate beyond 10^7 canvas units (100 km) is refused as well, since no stage is
// near it and its square would overflow a float.
constexpr float kMaxCoordinate = 1.0e7f;
bool usable(float v) { return std::fabs(v) <= kMaxCoordinate; }  // false for NaN and infinities
bool usable(Vec2 v) { return usable(v.x) && usable(v.y); }
bool usable(const WorldPose& p) { return usable(p.position) && usable(p.scale) && usable(p.angle); }
// Runs on shapes already placed in the body's space, so it also catches a good size multiplied by
// a huge scale. An empty set passes.
bool usable(const ShapeSet& s) {
    for (auto& c : s.circles)
        if (!usable(c.center) || !usable(c.radius)) return false;
    for (auto& poly : s.polygons)
        for (Vec2 v : poly)
            if (!usable(v)) return false;
    for (auto& seg : s.segments)
        if (!usable(seg[0]) || !usable(seg[1])) return false;
    return true;
}
std::string describePose(const WorldPose& p) {
    return "position (" + std::to_string(p.position.x) + ", " + std::to_string(p.position.y) + "), scale (" +
           std::to_string(p.scale.x) + ", " + std::to_string(p.scale.y) + "), angle " +
           std::to_string(p.angle);
}
// Relative above a scale of 1 and absolute below it: a scale of 200 may differ by 0.002, a scale
// of 0.5 by 0.00001.
bool nearScale(Vec2 a, Vec2 b) {
    return std::fabs(a.x - b.x) <= 1e-5f * std::max(1.0f, std::fabs(a.x)) &&
           std::fabs(a.y - b.y) <= 1e-5f * std::max(1.0f, std::fabs(a.y));
}

// Reads back the pointer that buildFixtures put into the fixture definition.
Collider2D* colliderOf(const b2Fixture* f) {
    return reinterpret_cast<Collider2D*>(const_cast<b2Fixture*>(f)->GetUserData().pointer);
}

/// Layers touch as the project's matrix says; a pair with a trigger also as its bodies-only marks
/// say, and a pair of colliders with roles as the role rules say, so the pairs no one listens to
/// never become contacts. A fixture carries its layer in categoryBits.
bool fixturesPair(const LayerMatrix& m, const b2Fixture* a, const b2Fixture* b) {
    // categoryBits holds the layer's number, not a bit: layer 5 is stored as 5, not 32. The field
    // is 16 bits wide, so one bit per layer would not fit 32 layers.
    int la = a->GetFilterData().categoryBits, lb = b->GetFilterData().categoryBits;
    // One sensor is enough for the trigger matrix to decide; only a pair of two solid fixtures
    // goes by the ordinary layer matrix.
    if (!(a->IsSensor() || b->IsSensor() ? m.TriggersCollide(la, lb) : m.Collides(la, lb))) return false;
    if (!m.HasRoleRules()) return true;
    const Collider2D *ca = colliderOf(a), *cb = colliderOf(b);
    // A fixture without a collider has no roles, so the layer test alone decides for it.
    return !ca || !cb ||
           m.RolesPair(physics_detail::RolesOf(*ca, m), la, physics_detail::RolesOf(*cb, m), lb);
}

// Takes the place of Box2D's own category, mask and group test for both worlds. It holds a
// reference to the matrix, so a changed matrix applies to the next pair judged, and the matrix
// must outlive the filter.
class LayerFilter : public b2ContactFilter {
public:
    explicit LayerFilter(const LayerMatrix& m) : m_(m) {}
    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override { return fixturesPair(m_, a, b); }

private:
    const LayerMatrix& m_;
};

b2BodyType toB2(RigidbodyType2D t) {
    switch (t) {
        case RigidbodyType2D::Kinematic:
            return b2_kinematicBody;
        case RigidbodyType2D::Static:
            return b2_staticBody;
        case RigidbodyType2D::Dynamic:
            break;
    }
    // Dynamic breaks out of the switch to get here, and so would a value outside the enum.
    return b2_dynamicBody;
}

/// Where a collider's local space sits in its body's (the body follows `driver`).
ShapePlacement placementOf(PoseCache& poses, const Transform& collider, const Transform& driver) {
    WorldPose cp = poses.Get(collider);
    // On the body's own object the offset and turn are zero by definition. Only the scale is left,
    // which has to go into the shapes because a Box2D body has none.
    if (&collider == &driver) return {{0, 0}, 0, cp.scale};
    WorldPose dp = poses.Get(driver);
    // Turns the world offset back by the driver's angle. With the driver at (100, 0) turned 90
    // degrees and the collider at (100, 50), d is (0, 50), c is 0 and s is -1, which gives the
    // local position (50, 0).
    float r = -dp.angle * kDeg2Rad, c = std::cos(r), s = std::sin(r);
    Vec2 d = cp.position - dp.position;
    // The scale is the collider's full world scale, not its scale relative to the driver, for the
    // same reason: the body contributes no scale.
    return {{c * d.x - s * d.y, s * d.x + c * d.y}, cp.angle - dp.angle, cp.scale};
}

bool samePlacement(const ShapePlacement& a, const ShapePlacement& b) {
    return nearPos(a.position, b.position) && nearAngle(a.angle, b.angle) && nearScale(a.scale, b.scale);
}

// The record is held by unique_ptr, so its address survives growth and reordering of the vector.
// The user data, Rigidbody2D::record_ and Collider2D::body_ rely on that; only index changes.
BodyRecord* addRecord(Simulation& space, std::unique_ptr<BodyRecord> rec) {
    rec->index = space.bodies.size();
    space.bodies.push_back(std::move(rec));
    return space.bodies.back().get();
}

// Frees the record, so rec dangles on return and the caller must have cleared the pointers to it.
// Touched reads the body's type and therefore comes before DestroyBody.
void removeRecord(Simulation& space, BodyRecord* rec) {
    if (rec->body->GetFixtureList()) space.Touched(*rec);
    space.world->DestroyBody(rec->body);
    // Removes in constant time by swapping with the last record. With 5 records and index 1
    // removed, record 4 moves to slot 1 and its index becomes 1; the order of bodies is not kept.
    size_t i = rec->index, last = space.bodies.size() - 1;
    if (i != last) {
        std::swap(space.bodies[i], space.bodies[last]);
        space.bodies[i]->index = i;
    }
    space.bodies.pop_back();
}

void setBodyPose(Simulation& space, BodyRecord& rec, Vec2 pos, float angle) {
    rec.body->SetTransform(toB2(pos), angle * kDeg2Rad);
    space.Moved(rec);
    // Remembers the pose in canvas units and degrees as it was given, not as read back from Box2D,
    // so the next sync compares like with like and sees no change.
    rec.lastPos = pos;
    rec.lastAngle = angle;
}

// A missing key gives the fallback, but a key of the wrong form throws. loadSettings catches that
// and drops the whole file, not just the one value.
Vec2 vecOr(const nlohmann::json& j, const char* key, Vec2 fallback, const std::string& file) {
    if (!j.contains(key)) return fallback;
    const auto& v = j[key];
    if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number())
        throw DataError(file + ": \"" + key + "\" must be [x, y]");
    return {v[0].get<float>(), v[1].get<float>()};
}
bool boolOr(const nlohmann::json& j, const char* key, bool fallback, const std::string& file) {
    if (!j.contains(key)) return fallback;
    if (!j[key].is_boolean()) throw DataError(file + ": \"" + key + "\" must be true or false");
    return j[key].get<bool>();
}
// Both bounds are inclusive. A number written with a decimal point, such as 8.0, is not an integer
// to the JSON library and is refused.
int intOr(const nlohmann::json& j, const char* key, int fallback, int lo, int hi, const std::string& file) {
    if (!j.contains(key)) return fallback;
    if (!j[key].is_number_integer() || j[key].get<int>() < lo || j[key].get<int>() > hi)
        throw DataError(file + ": \"" + key + "\" must be an integer " + std::to_string(lo) + ".." +
                        std::to_string(hi));
    return j[key].get<int>();
}

// The registration happens as a side effect of initialising this constant; its value is not used
// for anything else.
const bool kRegistered =
    EngineSystems::Register("physics", 10, [](Engine& e) { return std::make_unique<PhysicsWorld>(e); });

}  // namespace

namespace physics_detail {
// Gravity starts at zero until PhysicsWorld sets it from the settings. Sleeping is off because
// Box2D stops updating contacts between bodies that are asleep, and contacts are read after each
// full step.
Simulation::Simulation() : world(std::make_unique<b2World>(b2Vec2(0, 0))) { world->SetAllowSleeping(false); }
Simulation::~Simulation() = default;
// For a change of shapes. Static bodies have a single counter, while movers have two, so that a
// reader can tell new shapes from mere motion.
void Simulation::Touched(const BodyRecord& rec) {
    if (rec.body->GetType() == b2_staticBody) {
        ++staticEpoch;
    } else {
        ++moverEpoch;
        ++moverShapeEpoch;
    }
}
// For a change of pose. A mover leaves moverShapeEpoch alone here; a static body counts a move
// exactly like a change of shape.
void Simulation::Moved(const BodyRecord& rec) {
    if (rec.body->GetType() == b2_staticBody)
        ++staticEpoch;
    else
        ++moverEpoch;
}
// Walks the components once and keeps the bits in the collider. Components added later, or another
// matrix, count only after rolesKnown_ has been cleared.
uint32_t RolesOf(const Collider2D& c, const LayerMatrix& m) {
    if (!c.rolesKnown_) {
        c.rolesKnown_ = true;
        c.roles_ = 0;
        for (const auto& comp : c.gameObject().components()) c.roles_ |= m.RoleBit(comp->GetTypeName());
    }
    return c.roles_;
}
}  // namespace physics_detail

// ---- life ----

PhysicsWorld::PhysicsWorld(Engine& engine) : impl_(std::make_unique<Impl>()) {
    (void)kRegistered;
    impl_->engine = &engine;
    // Must come before the loop below, which reads the gravity found in the file.
    loadSettings();
    impl_->filter = std::make_unique<LayerFilter>(impl_->layers);
    for (Simulation& s : impl_->spaces) {
        s.world->SetContactFilter(impl_->filter.get());
        s.world->SetGravity(toB2(impl_->settings.gravity));
    }
    // Registered with this as its owner, so the destructor can take the handler off again. The
    // lambda holds a plain this and must not outlive the world.
    impl_->layerListener = GameObject::LayerChanged().Add([this](GameObject& o) { layerChanged(o); }, this);
    g_current = this;
}

// The layer handler goes first, so no layer change can reach a world that is half released.
PhysicsWorld::~PhysicsWorld() {
    GameObject::LayerChanged().RemoveOwner(this);
    releaseEverything();
    if (g_current == this) g_current = nullptr;
}

PhysicsWorld* PhysicsWorld::Current() { return g_current; }

// Nothing to do here: the destructor releases the bodies and cuts the components loose.
void PhysicsWorld::Shutdown() {}

// Cuts components loose without deleting them. Their back pointers become null, so a later detach
// or bodyDisabled on one of them returns at once, and enabling it again registers it afresh.
void PhysicsWorld::releaseEverything() {
    Impl& m = *impl_;
    m.contacts.Clear();
    // Resets the fields directly instead of calling unregisterCollider, which would reorder the
    // list being walked.
    for (Collider2D* c : m.colliders) {
        c->world_ = nullptr;
        c->registryIndex_ = static_cast<size_t>(-1);
        c->body_ = nullptr;
        c->rigidbody_ = nullptr;
        c->bodyObject_ = nullptr;
        // Only forgets the pointers; DestroyBody further down frees the fixtures along with their
        // bodies.
        c->fixtures_.clear();
        c->pending_ = false;
        c->pairCount_ = 0;
    }
    for (Rigidbody2D* rb : m.rigidbodies) {
        rb->world_ = nullptr;
        rb->registryIndex_ = static_cast<size_t>(-1);
        rb->record_ = nullptr;
    }
    m.colliders.clear();
    m.rigidbodies.clear();
    m.pending.clear();
    m.massDirty.clear();
    for (Simulation& s : m.spaces) {
        for (auto& rec : s.bodies) s.world->DestroyBody(rec->body);
        s.bodies.clear();
        s.TouchedAll();
    }
}

// Falls back to the built-in defaults when the file is missing or bad. Neither case stops the
// game: the first logs a warning, the second an error.
void PhysicsWorld::loadSettings() {
    auto file = Resources::FindFile("Settings/Physics", {".json"});
    if (!file) {
        LogWarning("no Settings/Physics.json in ", Resources::Instance().root().string(),
                   ": every physics layer touches every layer");
        return;
    }
    std::string name = file->string();
    try {
        auto text = Device::ReadFile(*file);
        if (!text) throw DataError(name + ": cannot be read");
        nlohmann::json j;
        try {
            j = ParseJson(*text);
        } catch (const std::exception& e) {
            throw DataError(name + ": not valid JSON: " + e.what());
        }
        LayerMatrix layers = LayerMatrix::FromJson(j, name);
        // Starts from the default settings and passes each default as the fallback, so a file may
        // name just the keys it wants to change.
        PhysicsSettings s;
        s.gravity = vecOr(j, "gravity", s.gravity, name);
        s.velocityIterations = intOr(j, "velocityIterations", s.velocityIterations, 1, 100, name);
        s.positionIterations = intOr(j, "positionIterations", s.positionIterations, 1, 100, name);
        s.queriesHitTriggers = boolOr(j, "queriesHitTriggers", s.queriesHitTriggers, name);
        s.queriesStartInColliders = boolOr(j, "queriesStartInColliders", s.queriesStartInColliders, name);
        s.autoSyncTransforms = boolOr(j, "autoSyncTransforms", s.autoSyncTransforms, name);
        // Stored only after every key has been read. A mistake in the last key therefore leaves
        // layers and settings both at their defaults rather than half loaded.
        impl_->layers = layers;
        impl_->settings = s;
    } catch (const std::exception& e) {
        LogError(e.what(), "; every physics layer touches every layer");
    }
}

// ---- settings ----

const PhysicsSettings& PhysicsWorld::settings() const { return impl_->settings; }
const LayerMatrix& PhysicsWorld::layers() const { return impl_->layers; }

// The settings keep canvas units and the solver gets metres: (0, -981) here reaches Box2D as (0,
// -9.81).
void PhysicsWorld::SetGravity(Vec2 g) {
    impl_->settings.gravity = g;
    for (Simulation& s : impl_->spaces) s.world->SetGravity(toB2(g));
}
void PhysicsWorld::SetQueriesHitTriggers(bool hit) { impl_->settings.queriesHitTriggers = hit; }
void PhysicsWorld::SetQueriesStartInColliders(bool start) { impl_->settings.queriesStartInColliders = start; }
void PhysicsWorld::SetAutoSyncTransforms(bool sync) { impl_->settings.autoSyncTransforms = sync; }

void PhysicsWorld::SetLayerCollision(int a, int b, bool collide) {
    if (impl_->layers.Collides(a, b) == collide) return;
    impl_->layers.SetCollides(a, b, collide);
    for (Collider2D* c : impl_->colliders) {
        int l = c->gameObject().layer();
        if (l != a && l != b) continue;
        // Makes Box2D judge the existing contacts of this fixture again, so a pair that may no
        // longer touch is dropped.
        for (b2Fixture* f : c->fixtures_) f->Refilter();
        // Tells the next FixedStep to look for new pairs before it solves; otherwise layers that
        // were just allowed to touch would miss that step.
        impl_->refiltered = true;
    }
}

void PhysicsWorld::SetScreenSpaceRule(ScreenSpaceRule rule) {
    impl_->screenRule = std::move(rule);
    RefreshScreenSpace();
}

// Moves whatever now resolves to the other space. A Box2D body cannot change worlds, so bodies are
// torn down and built again.
void PhysicsWorld::RefreshScreenSpace() {
    Impl& m = *impl_;
    // Walks a copy, so the loop does not depend on the list staying as it is while bodies are
    // rebuilt and the screen rule runs.
    std::vector<Rigidbody2D*> bodies = m.rigidbodies;
    for (Rigidbody2D* rb : bodies)
        if (rb->record_ && resolveSpace(rb->gameObject(), rb->screenSpace_) != rb->record_->space) {
            // bodyDisabled saves the velocities and bodyEnabled starts from them, so the body
            // keeps its motion. Its active colliders are queued to follow.
            bodyDisabled(*rb);
            bodyEnabled(*rb);
        }
    // Only colliders with a static body of their own need this, since the others take the space of
    // their rigidbody. The queued attach resolves the space again; until then they stay in the old
    // one.
    for (Collider2D* c : m.colliders)
        if (c->body_ && c->body_->staticOwner == c &&
            resolveSpace(c->gameObject(), c->screenSpace_) != c->space_)
            queue(*c);
}

// The component's own flag wins and the rule is not even asked. A rule that throws is logged and
// counts as a no, which puts the object in the world space.
PhysicsSpace PhysicsWorld::resolveSpace(const GameObject& obj, bool flagged) const {
    if (flagged) return PhysicsSpace::Screen;
    if (impl_->screenRule) {
        try {
            if (impl_->screenRule(obj)) return PhysicsSpace::Screen;
        } catch (const std::exception& e) {
            LogError("screen-space rule failed for ", obj.GetPath(), ": ", e.what());
        }
    }
    return PhysicsSpace::World;
}

void PhysicsWorld::SetMeasureSolver(bool on) { impl_->measureSolver = on; }
// A running total over the steps and both spaces since the last reset, filled only while measuring
// is on.
double PhysicsWorld::solverMs() const { return impl_->solverMs; }
void PhysicsWorld::ResetSolverMs() { impl_->solverMs = 0; }

size_t PhysicsWorld::bodyCount(PhysicsSpace space) const {
    return impl_->spaces[static_cast<int>(space)].bodies.size();
}
size_t PhysicsWorld::touchingPairCount() const { return impl_->contacts.pairCount(); }

// ---- colliders ----

void PhysicsWorld::registerCollider(Collider2D& c) {
    c.world_ = this;
    c.registryIndex_ = impl_->colliders.size();
    impl_->colliders.push_back(&c);
}

// Drops the collider's pairs without delivering exits, unlike colliderDisabled. It has to leave
// the pending list too, because flushPending would otherwise use a stale pointer.
void PhysicsWorld::unregisterCollider(Collider2D& c) {
    Impl& m = *impl_;
    if (c.pending_) {
        std::erase(m.pending, &c);
        c.pending_ = false;
    }
    m.contacts.TakePairsOf(c, false);
    detach(c);
    // On an empty list last wraps to the largest size_t, but the bounds test below then fails and
    // last is not used. That test also turns away a registryIndex_ of -1.
    size_t i = c.registryIndex_, last = m.colliders.size() - 1;
    if (i < m.colliders.size() && m.colliders[i] == &c) {
        m.colliders[i] = m.colliders[last];
        m.colliders[i]->registryIndex_ = i;
        m.colliders.pop_back();
    }
    c.world_ = nullptr;
    c.registryIndex_ = static_cast<size_t>(-1);
}

// The pending_ flag keeps a collider in the list at most once, however many changes arrive before
// the next flush.
void PhysicsWorld::queue(Collider2D& c) {
    if (c.pending_) return;
    c.pending_ = true;
    impl_->pending.push_back(&c);
}

// Creates no fixtures yet. The collider takes part from the next flush, which a step, a query or
// SyncTransforms brings about.
void PhysicsWorld::colliderEnabled(Collider2D& c) {
    if (!c.world_) registerCollider(c);
    queue(c);
}

void PhysicsWorld::colliderDisabled(Collider2D& c) {
    Impl& m = *impl_;
    if (c.pending_) {
        std::erase(m.pending, &c);
        c.pending_ = false;
    }
    // The pairs are taken while the collider is still attached, and the exits delivered only once
    // it is out of the simulation. Handlers therefore run on finished state and may change physics
    // themselves.
    auto exits = m.contacts.TakePairsOf(c, true);
    detach(c);
    m.contacts.DeliverExits(exits);
}

void PhysicsWorld::colliderChanged(Collider2D& c) {
    // A change to an inactive collider needs no work: enabling it queues it, and buildFixtures
    // reads the values current at that time.
    if (c.isActiveAndEnabled()) queue(c);
}

// The layer lives in the filter data, so the fixtures are updated in place and not rebuilt.
// Colliders without fixtures are skipped, because buildFixtures reads the layer when it makes
// them.
void PhysicsWorld::layerChanged(GameObject& obj) {
    for (auto& comp : obj.components()) {
        auto* c = component_cast::Cast<Collider2D>(comp.get());
        if (!c || c->fixtures_.empty()) continue;
        for (b2Fixture* f : c->fixtures_) {
            b2Filter filter = f->GetFilterData();
            filter.categoryBits = static_cast<uint16>(obj.layer());
            f->SetFilterData(filter);
        }
        impl_->refiltered = true;
        impl_->spaces[static_cast<int>(c->space_)].TouchedAll();
    }
}

// Climbs from the object itself to the root. A body without a record, such as a disabled one, is
// passed over, so the collider joins a live body further up. Null means it gets a static body of
// its own.
Rigidbody2D* PhysicsWorld::nearestLiveBody(const GameObject& obj) const {
    for (const GameObject* g = &obj; g; g = g->parent())
        for (auto& comp : g->components())
            if (auto* rb = component_cast::Cast<Rigidbody2D>(comp.get()); rb && rb->record_) return rb;
    return nullptr;
}

// Brings in queued colliders only. Transforms that moved without queueing anything are not picked
// up here; that takes SyncTransforms. The pose cache is cleared because transforms may have
// changed since it was filled.
void PhysicsWorld::PrepareQueries() {
    if (impl_->pending.empty()) return;
    impl_->poses.Clear();
    flushPending();
}

void PhysicsWorld::SyncTransforms() {
    impl_->poses.Clear();
    // Comes before the flush because it queues re-parented colliders, which the flush then
    // attaches in the same call.
    syncBodiesFromTransforms();
    flushPending();
    applyMasses();
}

void PhysicsWorld::flushPending() {
    Impl& m = *impl_;
    // Attaching may queue more colliders, so it repeats, but at most four times to rule out an
    // endless loop. What is left stays in the list for the next flush.
    for (int round = 0; !m.pending.empty() && round < 4; ++round) {
        std::vector<Collider2D*> list;
        list.swap(m.pending);
        // The flags are cleared for the whole list before the first attach. A collider queued
        // again meanwhile then lands in the new list instead of being ignored as already pending.
        for (Collider2D* c : list) c->pending_ = false;
        for (Collider2D* c : list)
            if (c->isActiveAndEnabled()) attach(*c);
    }
    applyMasses();
}

// Puts a collider on its body and builds its fixtures. It detaches first, so it serves equally for
// a new collider and for one whose body, space or shape has changed.
void PhysicsWorld::attach(Collider2D& c) {
    Impl& m = *impl_;
    detach(c);
    GameObject& go = c.gameObject();
    // A refused collider stays without a body, and checkColliders looks only at attached ones. It
    // is tried again when something queues it.
    if (const WorldPose& own = m.poses.Get(c.transform()); !usable(own)) {
        LogError("physics: the collider of ", go.GetPath(), " is left out: its ", describePose(own),
                 " is not finite or beyond ", kMaxCoordinate);
        return;
    }
    BodyRecord* rec;
    if (Rigidbody2D* rb = nearestLiveBody(go)) {
        rec = rb->record_;
        WorldPose p = m.poses.Get(*rec->driver);
        if (!usable(p)) {
            LogError("physics: the collider of ", go.GetPath(), " is left out: its body's ", describePose(p),
                     " is not finite or beyond ", kMaxCoordinate);
            return;
        }
        // The driver may have moved since the last sync. The placement below is measured from its
        // present pose, so the body must stand there too, or the shapes would end up off by the
        // distance moved.
        if (!nearPos(p.position, rec->lastPos) || !nearAngle(p.angle, rec->lastAngle))
            setBodyPose(m.spaces[static_cast<int>(rec->space)], *rec, p.position, p.angle);
        markMass(*rec);
    } else {
        PhysicsSpace space = resolveSpace(go, c.screenSpace_);
        auto r = std::make_unique<BodyRecord>();
        r->space = space;
        r->driver = &c.transform();
        // Marks the body as belonging to this collider alone; detach destroys it along with the
        // collider's fixtures.
        r->staticOwner = &c;
        WorldPose p = m.poses.Get(*r->driver);
        b2BodyDef def;
        def.type = b2_staticBody;
        def.position = toB2(p.position);
        def.angle = p.angle * kDeg2Rad;
        // collectContacts gets from a fixture's body back to its record through this pointer.
        def.userData.pointer = reinterpret_cast<uintptr_t>(r.get());
        r->body = m.spaces[static_cast<int>(space)].world->CreateBody(&def);
        r->lastPos = p.position;
        r->lastAngle = p.angle;
        r->depth = p.depth;
        rec = addRecord(m.spaces[static_cast<int>(space)], std::move(r));
    }
    c.body_ = rec;
    c.rigidbody_ = rec->rigidbody;
    // Set only when the body sits on another object; null for a collider on the body's own object
    // or without a body.
    c.bodyObject_ = rec->rigidbody && &rec->rigidbody->gameObject() != &c.gameObject()
                        ? &rec->rigidbody->gameObject()
                        : nullptr;
    c.bodySlot_ = rec->colliders.size();
    rec->colliders.push_back(&c);
    c.space_ = rec->space;
    // Remembers the parent chain and placement the fixtures are built for. checkColliders compares
    // against both to find re-parenting and moves relative to the body.
    c.chain_ = m.poses.Get(c.transform()).chain;
    c.placed_ = placementOf(m.poses, c.transform(), *rec->driver);
    buildFixtures(c);
}

void PhysicsWorld::detach(Collider2D& c) {
    BodyRecord* rec = c.body_;
    if (!rec) return;
    // Needs c.body_, so it must run before that pointer is cleared below.
    destroyFixtures(c);
    size_t i = c.bodySlot_, last = rec->colliders.size() - 1;
    if (i < rec->colliders.size() && rec->colliders[i] == &c) {
        rec->colliders[i] = rec->colliders[last];
        rec->colliders[i]->bodySlot_ = i;
        rec->colliders.pop_back();
    }
    c.body_ = nullptr;
    c.rigidbody_ = nullptr;
    c.bodyObject_ = nullptr;
    // Removing the record frees it, so rec must not be used afterwards. A shared body stays and
    // only has its mass worked out again without these shapes.
    if (rec->staticOwner == &c)
        removeRecord(impl_->spaces[static_cast<int>(rec->space)], rec);
    else
        markMass(*rec);
}

// Expects body_ and placed_ to be set. The scratch sets are shared by all colliders and
// overwritten on each call, so nothing may keep a reference to them.
void PhysicsWorld::buildFixtures(Collider2D& c) {
    Impl& m = *impl_;
    c.GetLocalShapes(m.scratchLocal);
    shape_geometry::Place(m.scratchLocal, c.placed_, m.scratchPlaced);
    // The collider stays attached, only without fixtures. checkColliders therefore still watches
    // it and builds it once its scale or placement changes.
    if (!usable(m.scratchPlaced)) {
        LogError("physics: the collider of ", c.gameObject().GetPath(),
                 " has no shape: its size or scale makes a point that is not finite or beyond ",
                 kMaxCoordinate);
        return;
    }
    b2Body* body = c.body_->body;
    b2FixtureDef fd;
    fd.isSensor = c.isTrigger_;
    // Triggers add no mass: a wide sensing circle must not make its owner heavy.
    fd.density = c.isTrigger_ ? 0.0f : std::max(0.0f, c.density_);
    // Negative friction, bounciness or density is raised to 0 before it reaches the solver.
    fd.friction = std::max(0.0f, c.friction_);
    fd.restitution = std::max(0.0f, c.bounciness_);
    fd.filter.categoryBits = static_cast<uint16>(c.gameObject().layer());
    // Left wide open, since LayerFilter alone decides which fixtures pair up.
    fd.filter.maskBits = 0xFFFF;
    fd.filter.groupIndex = 0;
    fd.userData.pointer = reinterpret_cast<uintptr_t>(&c);
    const ShapeSet& s = m.scratchPlaced;
    Simulation& space = m.spaces[static_cast<int>(c.body_->space)];
    // A moving body's new shapes join the query index one by one; a static body's rebuild it.
    const bool moving = body->GetType() != b2_staticBody;
    if (!s.empty() && !moving) space.Touched(*c.body_);
    // Remembers where this call's fixtures begin, so that only the new ones are added to the query
    // index at the end.
    const size_t first = c.fixtures_.size();
    c.fixtures_.reserve(s.pieceCount());
    for (auto& circle : s.circles) {
        // CreateFixture clones the shape, so one on the stack that ends with the loop pass is
        // enough. The same goes for the polygons and edges below.
        b2CircleShape shape;
        shape.m_p = toB2(circle.center);
        shape.m_radius = circle.radius * kToMeters;
        fd.shape = &shape;
        c.fixtures_.push_back(body->CreateFixture(&fd));
    }
    for (auto& poly : s.polygons) {
        b2Vec2 v[ShapeSet::kMaxPolygonVertices];
        // Capped to the room in v; points beyond kMaxPolygonVertices are not passed on.
        int n = std::min(static_cast<int>(poly.size()), ShapeSet::kMaxPolygonVertices);
        for (int i = 0; i < n; ++i) v[i] = toB2(poly[static_cast<size_t>(i)]);
        b2PolygonShape shape;
        shape.Set(v, n);
        fd.shape = &shape;
        c.fixtures_.push_back(body->CreateFixture(&fd));
    }
    for (auto& seg : s.segments) {
        b2EdgeShape shape;
        // Two-sided, so a segment stops bodies coming from either side, whatever the order of its
        // end points.
        shape.SetTwoSided(toB2(seg[0]), toB2(seg[1]));
        fd.shape = &shape;
        c.fixtures_.push_back(body->CreateFixture(&fd));
    }
    if (moving)
        for (size_t i = first; i < c.fixtures_.size(); ++i) space.index.Added(c.fixtures_[i]);
}

void PhysicsWorld::destroyFixtures(Collider2D& c) {
    if (!c.body_) return;
    Simulation& space = impl_->spaces[static_cast<int>(c.body_->space)];
    if (!c.fixtures_.empty() && c.body_->body->GetType() == b2_staticBody) space.Touched(*c.body_);
    for (b2Fixture* f : c.fixtures_) {
        // The index must let go of the fixture before DestroyFixture frees it.
        space.index.Removed(f);
        c.body_->body->DestroyFixture(f);
    }
    c.fixtures_.clear();
}

// ---- bodies ----

void PhysicsWorld::registerBody(Rigidbody2D& rb) {
    rb.world_ = this;
    rb.registryIndex_ = impl_->rigidbodies.size();
    impl_->rigidbodies.push_back(&rb);
}

// Goes through bodyDisabled first, so the colliders are detached and the record is gone before the
// component leaves the list. The removal swaps with the last entry, as for colliders.
void PhysicsWorld::unregisterBody(Rigidbody2D& rb) {
    Impl& m = *impl_;
    bodyDisabled(rb);
    size_t i = rb.registryIndex_, last = m.rigidbodies.size() - 1;
    if (i < m.rigidbodies.size() && m.rigidbodies[i] == &rb) {
        m.rigidbodies[i] = m.rigidbodies[last];
        m.rigidbodies[i]->registryIndex_ = i;
        m.rigidbodies.pop_back();
    }
    rb.world_ = nullptr;
    rb.registryIndex_ = static_cast<size_t>(-1);
}

// Creates the Box2D body and takes over the colliders beneath it. Calling it for a body that
// already has a record changes nothing.
void PhysicsWorld::bodyEnabled(Rigidbody2D& rb) {
    Impl& m = *impl_;
    if (!rb.world_) registerBody(rb);
    if (rb.record_) return;
    m.poses.Clear();
    PhysicsSpace space = resolveSpace(rb.gameObject(), rb.screenSpace_);
    auto r = std::make_unique<BodyRecord>();
    r->space = space;
    r->driver = &rb.transform();
    r->driverRect = rb.gameObject().rectTransform();
    r->rigidbody = &rb;
    WorldPose p = m.poses.Get(*r->driver);
    // A refused body keeps record_ null, so nearestLiveBody passes over it and its colliders
    // behave as if it were not there.
    if (!usable(p) || !usable(rb.velocity_) || !usable(rb.angularVelocity_)) {
        LogError("physics: the body of ", rb.gameObject().GetPath(), " is left out: its ", describePose(p),
                 " or velocity is not finite or beyond ", kMaxCoordinate);
        return;
    }
    b2BodyDef def;
    def.type = toB2(rb.bodyType_);
    def.position = toB2(p.position);
    def.angle = p.angle * kDeg2Rad;
    def.linearVelocity = toB2(rb.velocity_);
    // Frozen rotation starts without spin, whatever velocity was saved on the component.
    def.angularVelocity = rb.freezeRotation_ ? 0.0f : rb.angularVelocity_ * kDeg2Rad;
    def.linearDamping = std::max(0.0f, rb.linearDrag_);
    def.angularDamping = std::max(0.0f, rb.angularDrag_);
    def.gravityScale = rb.gravityScale_;
    def.fixedRotation = rb.freezeRotation_;
    // One enabled bullet body is enough for FixedStep to turn on the continuous pass for its whole
    // simulation.
    def.bullet = rb.continuous_;
    def.enabled = rb.simulated_;
    def.userData.pointer = reinterpret_cast<uintptr_t>(r.get());
    r->body = m.spaces[static_cast<int>(space)].world->CreateBody(&def);
    r->lastPos = p.position;
    r->lastAngle = p.angle;
    r->depth = p.depth;
    // Lists the record by address before addRecord takes ownership. That is fine because moving a
    // unique_ptr does not move the record.
    markMass(*r);
    rb.record_ = addRecord(m.spaces[static_cast<int>(space)], std::move(r));

    // Colliders from here down to the next body now move with this one.
    std::vector<Collider2D*> found;
    std::vector<const GameObject*> stack{&rb.gameObject()};
    while (!stack.empty()) {
        const GameObject* g = stack.back();
        stack.pop_back();
        for (auto& comp : g->components())
            if (auto* c = component_cast::Cast<Collider2D>(comp.get()); c && (c->body_ || c->pending_))
                found.push_back(c);
        // A child with a live body keeps its own subtree, so the walk stops there. A child whose
        // body has no record is walked like a plain object.
        for (auto& ch : g->children()) {
            bool ownBody = false;
            for (auto& comp : ch->components())
                if (auto* other = component_cast::Cast<Rigidbody2D>(comp.get()); other && other->record_)
                    ownBody = true;
            if (!ownBody) stack.push_back(ch.get());
        }
    }
    for (Collider2D* c : found) {
        // Takes the collider off its former body, destroying it if it was the collider's own
        // static one. The next flush then finds this body, whose record_ is already set.
        detach(*c);
        queue(*c);
    }
}

void PhysicsWorld::bodyDisabled(Rigidbody2D& rb) {
    Impl& m = *impl_;
    BodyRecord* rec = rb.record_;
    if (!rec) return;
    // Saved in canvas units and degrees so that bodyEnabled can start from the same motion.
    rb.velocity_ = fromB2(rec->body->GetLinearVelocity());
    rb.angularVelocity_ = rec->body->GetAngularVelocity() * kRad2Deg;
    // A copy, because detach reorders and shrinks rec->colliders during the loop.
    std::vector<Collider2D*> cols = rec->colliders;
    for (Collider2D* c : cols) {
        detach(*c);
        if (c->isActiveAndEnabled()) queue(*c);  // stays, without this body
    }
    rb.record_ = nullptr;
    rb.hasMove_ = rb.hasTurn_ = false;
    // Must follow the detach loop, which may itself list the record through markMass. An entry
    // left behind would point to a freed record.
    if (rec->massListed) std::erase(m.massDirty, rec);
    removeRecord(m.spaces[static_cast<int>(rec->space)], rec);
}

void PhysicsWorld::bodyTypeChanged(Rigidbody2D& rb) {
    if (!rb.record_) return;
    // The body may pass between the static and the moving set, so both kinds of counters are
    // bumped, not just the one for its present type.
    impl_->spaces[static_cast<int>(rb.record_->space)].TouchedAll();
    rb.record_->body->SetType(toB2(rb.bodyType_));
    // SetType makes Box2D work out the mass from the fixtures again, so the component's own mass
    // is applied right after.
    markMass(*rb.record_);
    applyMasses();
}

void PhysicsWorld::bodySimulatedChanged(Rigidbody2D& rb) {
    BodyRecord* rec = rb.record_;
    // Box2D already agrees with the flag, so there are no pairs to end.
    if (!rec || rec->body->IsEnabled() == rb.simulated_) return;
    impl_->spaces[static_cast<int>(rec->space)].TouchedAll();
    if (rb.simulated_) {
        rec->body->SetEnabled(true);
        return;
    }
    // Exits are gathered while the pairs still exist and delivered only after the body is
    // disabled, so that handlers find it already out of the simulation.
    std::vector<std::vector<physics_detail::ContactTracker::ExitNote>> exits;
    for (Collider2D* c : rec->colliders) exits.push_back(impl_->contacts.TakePairsOf(*c, true));
    rec->body->SetEnabled(false);
    for (auto& e : exits) impl_->contacts.DeliverExits(e);
}

void PhysicsWorld::bodyScreenSpaceChanged(Rigidbody2D& rb) {
    if (rb.record_ && resolveSpace(rb.gameObject(), rb.screenSpace_) != rb.record_->space) {
        bodyDisabled(rb);
        bodyEnabled(rb);
    }
}

// A collider's own static body has no rigidbody and needs no mass. The flag keeps a record in the
// list once, so a body with ten changed colliders is worked out a single time.
void PhysicsWorld::markMass(BodyRecord& rec) {
    if (!rec.rigidbody || rec.massListed) return;
    rec.massListed = true;
    impl_->massDirty.push_back(&rec);
}

void PhysicsWorld::applyMasses() {
    Impl& m = *impl_;
    for (BodyRecord* rec : m.massDirty) {
        rec->massListed = false;
        rec->rigidbody->applyMass();
    }
    m.massDirty.clear();
}

// ---- the step ----

void PhysicsWorld::syncBodiesFromTransforms() {
    Impl& m = *impl_;
    for (Simulation& s : m.spaces)
        for (size_t i = 0; i < s.bodies.size(); ++i) {
            // Bodies and transforms lie all over memory: ask for those a little ahead.
            if (i + 8 < s.bodies.size()) __builtin_prefetch(s.bodies[i + 8].get());
            if (i + 4 < s.bodies.size()) {
                BodyRecord& ahead = *s.bodies[i + 4];
                __builtin_prefetch(ahead.driver);
                // Reaches 64 bytes further, a common cache line size. A prefetch is only a hint
                // and does not fault.
                __builtin_prefetch(reinterpret_cast<const char*>(ahead.driver) + 64);
                if (!ahead.colliders.empty()) __builtin_prefetch(ahead.colliders.front());
            }
            if (i + 2 < s.bodies.size()) __builtin_prefetch(&s.bodies[i + 2]->driver->gameObject());
            BodyRecord& rec = *s.bodies[i];
            // Kept in the record so that checkColliders can use it without another lookup.
            rec.pose = m.poses.Peek(*rec.driver);
            const WorldPose& p = rec.pose;
            // Re-parenting changes the depth, and writeBack sorts by it, so it is refreshed on
            // every sync.
            rec.depth = p.depth;
            // Compares with the pose at which body and transform last agreed, so only a transform
            // moved from outside pushes the body. One still standing where the last write-back put
            // it is left alone.
            if (!nearPos(p.position, rec.lastPos) || !nearAngle(p.angle, rec.lastAngle))
                setBodyPose(s, rec, p.position, p.angle);
            checkColliders(rec);
        }
}

void PhysicsWorld::checkColliders(BodyRecord& rec) {
    Impl& m = *impl_;
    for (Collider2D* c : rec.colliders) {
        // Already queued, so attach will measure and build it anew anyway.
        if (c->pending_) continue;
        bool own = &c->transform() == rec.driver;
        const WorldPose& cp = own ? rec.pose : m.poses.Get(c->transform());
        if (cp.chain != c->chain_) {
            queue(*c);  // re-parented: its body (or simulation) may have changed
            continue;
        }
        // The offset and turn are zero here, so only a new scale can matter. This spares most of
        // the work for a collider on the body's object.
        if (own && nearScale(cp.scale, c->placed_.scale)) continue;  // on the body's own object
        ShapePlacement pl = placementOf(m.poses, c->transform(), *rec.driver);
        // A child carried along by its body keeps the same placement: both move by 300 and the
        // offset is still (50, 0). Only a move relative to the body, or a new scale, costs a
        // rebuild.
        if (samePlacement(pl, c->placed_)) continue;
        c->placed_ = pl;
        destroyFixtures(*c);
        buildFixtures(*c);
        if (rec.rigidbody) markMass(rec);
    }
}

// Carries the solver's poses back to the transforms of moving bodies. Static bodies, disabled ones
// and colliders without a rigidbody are left out, as the solver does not move them.
void PhysicsWorld::writeBack() {
    Impl& m = *impl_;
    m.poses.Clear();
    m.moved.clear();
    // Depths of the moved bodies. If all are 3, none can be another's ancestor, so the sort and
    // the ancestor search are skipped; 2 and 5 may be nested.
    int minDepth = 1 << 30, maxDepth = -1;
    for (Simulation& s : m.spaces)
        for (auto& rec : s.bodies) {
            if (!rec->rigidbody || rec->body->GetType() == b2_staticBody || !rec->body->IsEnabled()) continue;
            Vec2 p = fromB2(rec->body->GetPosition());
            float a = rec->body->GetAngle() * kRad2Deg;
            // Leaves the transform untouched, so a resting body does not drift through repeated
            // rounding.
            if (nearPos(p, rec->lastPos) && nearAngle(a, rec->lastAngle)) continue;
            s.Moved(*rec);  // the query index looks again only where something moved
            m.moved.push_back({rec->depth, rec.get()});
            minDepth = std::min(minDepth, rec->depth);
            maxDepth = std::max(maxDepth, rec->depth);
        }
    // Parents before children, so a nested body is placed under its parent's new pose.
    bool nested = minDepth != maxDepth;
    std::vector<const Transform*> movedDrivers;
    if (nested) {
        std::stable_sort(m.moved.begin(), m.moved.end(), [](auto& x, auto& y) { return x.first < y.first; });
        for (auto& entry : m.moved) movedDrivers.push_back(entry.second->driver);
        // Sorted by address purely for the binary search below; the depth order stays in m.moved.
        std::sort(movedDrivers.begin(), movedDrivers.end());
    }
    // Climbs the whole chain, since the moved body may be several levels up with plain objects in
    // between.
    auto ancestorMoved = [&](const Transform& t) {
        for (const Transform* a = t.parent(); a; a = a->parent())
            if (std::binary_search(movedDrivers.begin(), movedDrivers.end(), a)) return true;
        return false;
    };
    for (size_t k = 0; k < m.moved.size(); ++k) {
        if (k + 4 < m.moved.size()) {
            __builtin_prefetch(m.moved[k + 4].second->driver);
            __builtin_prefetch(reinterpret_cast<const char*>(m.moved[k + 4].second->driver) + 64);
        }
        BodyRecord* rec = m.moved[k].second;
        Transform& t = *rec->driver;
        Vec2 p = fromB2(rec->body->GetPosition());
        float a = rec->body->GetAngle() * kRad2Deg;
        float parentAngle = 0;
        Matrix2D inv;
        if (const Transform* parent = t.parent()) {
            const WorldPose& pp = m.poses.Get(*parent);
            inv = pp.world.Inverse();
            parentAngle = pp.angle;
        }
        // Take a parent body moving from (0, 0) to (10, 0) and a child body falling from (20, 0)
        // to (20, -5). The child's local position must become (10, -5); adding its own
        // displacement to the old one would give (20, -5), which is (30, -5) in the world.
        if (nested && ancestorMoved(t)) {
            // Under a body that has just moved: place it anew under the parent's new pose.
            Vec2 l = inv.MultiplyPoint(p);
            if (RectTransform* rt = rec->driverRect) {
                rt->SetLocalPosition({l.x, l.y, rt->posZ});
            } else {
                Vec3 lp = t.localPosition();
                t.SetLocalPosition({l.x, l.y, lp.z});
            }
        } else {
            // The transform stood at lastPos when the step began (the step pushed it there if it
            // had moved): move it by the step's displacement, in its parent's space.
            Vec2 d = inv.MultiplyVector(p - rec->lastPos);
            // Under a parent scaled by 2, a step of 10 world units adds 5 to the local position.
            // Adding to anchoredPosition leaves the anchors as they are.
            if (RectTransform* rt = rec->driverRect) {
                rt->anchoredPosition += d;
            } else {
                Vec3 lp = t.localPosition();
                t.SetLocalPosition({lp.x + d.x, lp.y + d.y, lp.z});
            }
        }
        if (!nearAngle(a, rec->lastAngle)) {
            Vec3 le = t.localEulerAngles();
            // The solver's angle is a world angle: 50 degrees under a parent at 20 becomes 30
            // locally. The tilt about x and y is kept.
            t.SetLocalEulerAngles({le.x, le.y, a - parentAngle});
        }
        // From here on both sides agree again, so the next sync does not mistake this move for one
        // made from outside.
        rec->lastPos = p;
        rec->lastAngle = a;
    }
}

void PhysicsWorld::collectContacts() {
    Impl& m = *impl_;
    physics_detail::ContactTracker& tracker = m.contacts;
    for (Simulation& s : m.spaces) {
        // First the touching contacts and their colliders, asking for each pair's index entry
        // on the way; then the pairs, whose entries have arrived by then.
        m.touching.clear();
        for (b2Contact* ct = s.world->GetContactList(); ct; ct = ct->GetNext()) {
            // The list also holds pairs whose boxes merely overlap; those are not contacts yet.
            if (!ct->IsTouching() || !ct->IsEnabled()) continue;
            Collider2D* a = colliderOf(ct->GetFixtureA());
            Collider2D* b = colliderOf(ct->GetFixtureB());
            tracker.Prefetch(a, b);
            m.touching.push_back({ct, a, b, physics_detail::ContactTracker::kNone});
        }
        for (Impl::Touching& t : m.touching) t.at = tracker.Locate(t.a, t.b);
        for (const Impl::Touching& t : m.touching) {
            auto* ct = static_cast<b2Contact*>(t.contact);
            b2Fixture* fa = ct->GetFixtureA();
            b2Fixture* fb = ct->GetFixtureB();
            bool trigger = fa->IsSensor() || fb->IsSensor();
            bool isNew = false, flipped = false;
            // The tracker may hold the pair the other way round, which flipped reports. Velocities
            // and normal below are swapped to match the pair's own order.
            physics_detail::PairState& pair = tracker.Touch(t.a, t.b, trigger, t.at, isNew, flipped);
            // A trigger pair is only recorded as touching; it has no contact points or impulses.
            if (trigger) continue;
            // Velocities as the step began: what met, before the solver pushed them apart.
            auto recordOf = [](b2Fixture* f) {
                return reinterpret_cast<BodyRecord*>(f->GetBody()->GetUserData().pointer);
            };
            pair.velocityA = recordOf(flipped ? fb : fa)->stepVelocity;
            pair.velocityB = recordOf(flipped ? fa : fb)->stepVelocity;
            b2WorldManifold wm;
            ct->GetWorldManifold(&wm);
            const b2Manifold* man = ct->GetManifold();
            // Box2D's normal points from fixture A to B; ours from the pair's b toward its a.
            Vec2 n = flipped ? Vec2{wm.normal.x, wm.normal.y} : Vec2{-wm.normal.x, -wm.normal.y};
            // Appends instead of replacing: two colliders made of several fixtures meet in several
            // contacts, and all their points gather in the one pair.
            for (int i = 0; i < man->pointCount; ++i) {
                ContactPoint2D cp;
                cp.point = fromB2(wm.points[i]);
                cp.normal = n;
                // Metres to canvas units: an overlap of 1 cm, -0.01 in Box2D, becomes -1.
                cp.separation = wm.separations[i] * kUnitsPerMeter;
                cp.normalImpulse = man->points[i].normalImpulse * kUnitsPerMeter;
                cp.tangentImpulse = man->points[i].tangentImpulse * kUnitsPerMeter;
                pair.points.push_back(cp);
            }
        }
    }
}

void PhysicsWorld::senseKinematicTriggers() {
    Impl& m = *impl_;
    physics_detail::ContactTracker& tracker = m.contacts;
    for (Simulation& s : m.spaces) {
        // Box2D makes no contacts between two bodies that are not dynamic; the kinematic ones
        // still sense static and kinematic triggers here.
        for (auto& rec : s.bodies) {
            b2Body* body = rec->body;
            if (body->GetType() != b2_kinematicBody || !body->IsEnabled()) continue;
            for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) {
                struct Query : b2QueryCallback {
                    b2Fixture* self;
                    b2Body* body;
                    const LayerMatrix* layers;
                    physics_detail::ContactTracker* tracker;
                    // Returning true tells Box2D to go on with the query, so each early return
                    // only skips the one fixture.
                    bool ReportFixture(b2Fixture* g) override {
                        b2Body* gb = g->GetBody();
                        if (gb == body || gb->GetType() == b2_dynamicBody) return true;
                        // Two kinematic bodies would find each other twice. Comparing addresses
                        // keeps only the find made from the body with the lower one.
                        if (gb->GetType() == b2_kinematicBody && gb < body)
                            return true;  // seen from gb's side
                        if (!self->IsSensor() && !g->IsSensor()) return true;
                        if (!fixturesPair(*layers, self, g)) return true;
                        // The query compares boxes, which may overlap while the shapes do not, so
                        // the shapes are tested exactly. The child index is 0 because circles,
                        // polygons and edges have a single child.
                        if (!b2TestOverlap(self->GetShape(), 0, g->GetShape(), 0, body->GetTransform(),
                                           gb->GetTransform()))
                            return true;
                        bool isNew = false, flipped = false;
                        tracker->Touch(colliderOf(self), colliderOf(g), true, isNew, flipped);
                        return true;
                    }
                } q;
                q.self = f;
                q.body = body;
                q.layers = &m.layers;
                q.tracker = &tracker;
                b2AABB box;
                f->GetShape()->ComputeAABB(&box, body->GetTransform(), 0);
                s.world->QueryAABB(&q, box);
            }
        }
    }
}

void PhysicsWorld::FixedStep(float dt) {
    Impl& m = *impl_;
    // Stepping again halfway would clear the pose cache and contact state still in use, so the
    // inner call is dropped.
    if (m.stepping) {
        LogWarning("a physics step was asked for from inside a physics step; ignored");
        return;
    }
    m.stepping = true;
    // Transforms into bodies (and colliders whose placement changed rebuilt), then the colliders
    // enabled or re-parented since.
    m.poses.Clear();
    syncBodiesFromTransforms();
    flushPending();
    applyMasses();

    // Moves asked for with MovePosition / MoveRotation.
    struct Saved {
        b2Body* body;
        b2Vec2 v;
        float w;
    };
    std::vector<Saved> saved;
    for (Rigidbody2D* rb : m.rigidbodies) {
        if (!rb->record_ || (!rb->hasMove_ && !rb->hasTurn_)) continue;
        b2Body* b = rb->record_->body;
        // A move without a turn keeps the current angle, and a turn without a move keeps the
        // position.
        b2Vec2 target = rb->hasMove_ ? toB2(rb->movePosition_) : b->GetPosition();
        float angle = rb->hasTurn_ ? rb->moveRotation_ * kDeg2Rad : b->GetAngle();
        // A kinematic body gets the velocity that takes it to the target within this step, so it
        // can push what it meets. For 0.1 m in 0.02 s that is 5 m/s. With dt at 0 the division is
        // impossible, so the body is placed directly.
        if (b->GetType() == b2_kinematicBody && dt > 0) {
            saved.push_back({b, b->GetLinearVelocity(), b->GetAngularVelocity()});
            b->SetLinearVelocity((1.0f / dt) * (target - b->GetPosition()));
            b->SetAngularVelocity((angle - b->GetAngle()) / dt);
        } else {
            // lastPos is left alone on purpose of the write-back: it then sees the difference and
            // carries the new pose to the transform.
            b->SetTransform(target, angle);
            m.spaces[static_cast<int>(rb->record_->space)].Moved(*rb->record_);
        }
        // A request counts for one step only.
        rb->hasMove_ = rb->hasTurn_ = false;
    }

    // The solver judges contacts at the poses the step starts from; the kinematic triggers are
    // judged at the same moment.
    m.contacts.BeginStep();
    senseKinematicTriggers();
    for (Simulation& s : m.spaces) {
        if (s.bodies.empty()) continue;
        // Continuous collision (the time-of-impact pass) only while a body asks for it
        // (Rigidbody2D::continuous: the thrown player): it walks every contact once per impact
        // found, the dearest part of a crowded step. While it runs, every moving body sweeps
        // against the walls, as Box2D does.
        bool continuous = false;
        for (auto& rec : s.bodies) {
            // Read before the solver changes it, and after the kinematic moves above were set, so
            // contacts report those speeds too. The loop cannot stop at the first bullet, because
            // every record needs its value.
            rec->stepVelocity = fromB2(rec->body->GetLinearVelocity());
            continuous = continuous || (rec->body->IsBullet() && rec->body->IsEnabled());
        }
        s.world->SetContinuousPhysics(continuous);
        // After a filter change, pairs that are newly allowed must exist before the solver runs.
        // Box2D would otherwise look for them only after solving.
        if (m.refiltered) const_cast<b2ContactManager&>(s.world->GetContactManager()).FindNewContacts();
        if (m.measureSolver) {
            auto t0 = std::chrono::steady_clock::now();
            s.world->Step(dt, m.settings.velocityIterations, m.settings.positionIterations);
            m.solverMs +=
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        } else {
            s.world->Step(dt, m.settings.velocityIterations, m.settings.positionIterations);
        }
    }
    // Cleared after the loop, since the one flag serves both simulations.
    m.refiltered = false;
    // Puts back the velocities the kinematic bodies had before their move, so the speed borrowed
    // for one step does not carry them on.
    for (Saved& sv : saved) {
        sv.body->SetLinearVelocity(sv.v);
        sv.body->SetAngularVelocity(sv.w);
    }

    // Transforms are updated before the contacts are delivered, so handlers see objects where the
    // step left them.
    writeBack();
    collectContacts();
    m.contacts.EndStep();
    // Cleared before Deliver, so a handler that asks for a step gets one instead of the warning.
    m.stepping = false;
    m.contacts.Deliver();
}

// Runs the solver alone: no transforms are read or written and no contacts delivered. lastPos
// stays as it was, so the motion reaches the transforms with the write-back of the next full step.
void PhysicsWorld::SimulateSolverOnly(float dt) {
    for (Simulation& s : impl_->spaces) {
        if (s.bodies.empty()) continue;
        s.world->Step(dt, impl_->settings.velocityIterations, impl_->settings.positionIterations);
        // Counted once for the whole simulation, because nothing here checks which bodies moved.
        ++s.moverEpoch;  // moved
    }
}

}  // namespace eng
