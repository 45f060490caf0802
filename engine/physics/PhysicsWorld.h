#pragma once
// The engine's 2D physics service: owns the solver worlds (the stage's and the screen's), steps
// them in every fixed step, keeps bodies and transforms in step, and delivers the trigger and
// collision callbacks after the step. Reads resources/Settings/Physics.json at start (layer
// names, the 32 x 32 layer matrix, gravity, iterations); without it every layer touches every
// layer. Get it with PhysicsWorld::Current() or Engine::Current().GetSystem<PhysicsWorld>().
#include <functional>
#include <memory>

#include "engine/app/EngineSystem.h"
#include "engine/physics/LayerMatrix.h"
#include "engine/physics/PhysicsTypes.h"

namespace eng {

class Collider2D;
class Engine;
namespace physics_detail {
struct BodyRecord;
}
class GameObject;
class Rigidbody2D;

struct PhysicsSettings {
    /// Canvas units / s^2 (the game looks from above: none by default).
    Vec2 gravity{0, 0};
    int velocityIterations = 8;
    int positionIterations = 3;
    /// Whether queries report triggers when a query does not say.
    bool queriesHitTriggers = true;
    /// Whether rays and casts that start inside a collider report it (at distance 0).
    bool queriesStartInColliders = true;
    /// Whether every query first pushes moved transforms into the bodies (else queries see the
    /// poses of the last step; Physics2D::SyncTransforms does it on demand).
    bool autoSyncTransforms = false;
};

class PhysicsWorld : public EngineSystem {
public:
    explicit PhysicsWorld(Engine& engine);
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    /// The running engine's physics world; null when none runs.
    static PhysicsWorld* Current();

    /// One physics step: transforms that moved go into their bodies, pending shapes are built,
    /// the solver runs, bodies write their poses back, and the callbacks are delivered.
    void FixedStep(float dt) override;
    void Shutdown() override;

    const PhysicsSettings& settings() const;
    void SetGravity(Vec2 gravity);
    void SetQueriesHitTriggers(bool hit);
    void SetQueriesStartInColliders(bool start);
    void SetAutoSyncTransforms(bool sync);

    const LayerMatrix& layers() const;
    /// Changes the matrix at run time; contacts follow from the next step.
    void SetLayerCollision(int layerA, int layerB, bool collide);

    /// Decides whether an object is under a screen-space canvas (its colliders then live in the
    /// screen simulation). The drawing module installs it; without one only the colliders and
    /// bodies marked screenSpace are. Installing a rule (or RefreshScreenSpace after a canvas
    /// changed its mode) moves colliders between the simulations at the next step or query.
    using ScreenSpaceRule = std::function<bool(const GameObject&)>;
    void SetScreenSpaceRule(ScreenSpaceRule rule);
    void RefreshScreenSpace();

    /// Pushes moved transforms into their bodies and builds pending shapes now.
    void SyncTransforms();
    /// Builds pending shapes (queries call it).
    void PrepareQueries();
    /// Runs only the solver of each simulation for dt: no transform exchange and no callbacks.
    /// For measuring this layer's overhead against the solver's own step.
    void SimulateSolverOnly(float dt);

    /// Box2D's own share of the steps, while measuring is on (benchmarks): milliseconds summed over
    /// the solver's Step calls of FixedStep since the last reset.
    void SetMeasureSolver(bool on);
    double solverMs() const;
    void ResetSolverMs();

    size_t bodyCount(PhysicsSpace space = PhysicsSpace::World) const;
    /// Pairs of colliders touching after the last step (both simulations).
    size_t touchingPairCount() const;

    struct Impl;
    Impl& impl() { return *impl_; }

private:
    friend class Collider2D;
    friend class Rigidbody2D;

    void loadSettings();
    // Collider and body life, called by the components.
    void registerCollider(Collider2D& c);
    void unregisterCollider(Collider2D& c);
    void colliderEnabled(Collider2D& c);
    void colliderDisabled(Collider2D& c);
    void colliderChanged(Collider2D& c);
    void registerBody(Rigidbody2D& rb);
    void unregisterBody(Rigidbody2D& rb);
    void bodyEnabled(Rigidbody2D& rb);
    void bodyDisabled(Rigidbody2D& rb);
    void bodyTypeChanged(Rigidbody2D& rb);
    void bodySimulatedChanged(Rigidbody2D& rb);
    void bodyScreenSpaceChanged(Rigidbody2D& rb);
    void layerChanged(GameObject& obj);

    // The pass.
    void queue(Collider2D& c);
    void flushPending();
    void attach(Collider2D& c);
    void detach(Collider2D& c);
    void buildFixtures(Collider2D& c);
    void destroyFixtures(Collider2D& c);
    void syncBodiesFromTransforms();
    void checkColliders(physics_detail::BodyRecord& rec);
    void applyMasses();
    void markMass(physics_detail::BodyRecord& rec);
    void writeBack();
    void collectContacts();
    void senseKinematicTriggers();
    PhysicsSpace resolveSpace(const GameObject& obj, bool flagged) const;
    Rigidbody2D* nearestLiveBody(const GameObject& obj) const;
    void releaseEverything();

    std::unique_ptr<Impl> impl_;
};

}  // namespace eng
