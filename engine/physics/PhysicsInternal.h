#pragma once
// Internal to engine/physics: the records the physics world keeps per solver body, per
// simulation and per touching pair. Box2D types are only named here, never included.
#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/Math.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/LayerMatrix.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/PoseCache.h"
#include "engine/physics/QueryIndex.h"
#include "engine/physics/ShapeGeometry.h"
#include "engine/scene/Handle.h"

class b2Body;
class b2Fixture;
class b2World;
class b2ContactFilter;

namespace eng {

class Collider2D;
class GameObject;
class Rigidbody2D;
class Transform;
class RectTransform;

namespace physics_detail {

/// One solver body: a Rigidbody2D's, or the static body of one collider that has none.
struct BodyRecord {
    b2Body* body = nullptr;
    PhysicsSpace space = PhysicsSpace::World;
    /// The transform the body follows and (for moving bodies) writes.
    Transform* driver = nullptr;
    RectTransform* driverRect = nullptr;  // the same, when it is a RectTransform
    Rigidbody2D* rigidbody = nullptr;
    Collider2D* staticOwner = nullptr;
    std::vector<Collider2D*> colliders;
    /// Pose last exchanged with the transform (canvas units, degrees).
    Vec2 lastPos;
    float lastAngle = 0;
    size_t index = 0;         // in Simulation::bodies
    int depth = 0;            // of the driver in its hierarchy, at the last step
    WorldPose pose;           // of the driver when the step began
    bool massListed = false;  // in Impl::massDirty
    Vec2 stepVelocity;        // linear velocity when the step began (canvas units / s)
};

/// One Box2D world: the stage's, or the screen's.
struct Simulation {
    Simulation();
    ~Simulation();
    std::unique_ptr<b2World> world;
    std::vector<std::unique_ptr<BodyRecord>> bodies;
    /// staticEpoch: bumped whenever static shapes appear, vanish, move or change layer (the query
    /// index rebuilds their hierarchy); moverEpoch: whenever moving shapes move (it refits theirs);
    /// moverShapeEpoch: whenever moving shapes change in a way it cannot follow (it rebuilds them).
    /// Moving shapes made or destroyed one by one are told to the index itself (Added, Removed).
    uint64_t staticEpoch = 0, moverEpoch = 0, moverShapeEpoch = 0;
    QueryIndex index;
    /// Records that the shapes of a body changed.
    void Touched(const BodyRecord& rec);
    /// Records that a body moved.
    void Moved(const BodyRecord& rec);
    void TouchedAll() {
        ++staticEpoch;
        ++moverEpoch;
        ++moverShapeEpoch;
    }
};

/// A pair of colliders touching after a step, kept from its first step to its last.
struct PairState {
    Collider2D* a = nullptr;  // a < b by address
    Collider2D* b = nullptr;
    uint64_t serial = 0;
    uint32_t seenStep = 0;
    bool trigger = false;
    /// Whether each side has been told of the enter (a callback can end a pair before its
    /// enter reached both sides; a side that never heard the enter hears no exit).
    bool heardA = false, heardB = false;
    /// Contact points of the step; normals point from b toward a.
    std::vector<ContactPoint2D> points;
    Vec2 velocityA, velocityB;
};

/// Turns what touches after each step into enter, stay and exit callbacks, delivered after the
/// step (never from inside the solver).
class ContactTracker {
public:
    void BeginStep();
    /// Records that a and b touch in this step; the returned pair takes its contact points.
    /// flipped: a and b were swapped to the pair's order.
    PairState& Touch(Collider2D* a, Collider2D* b, bool trigger, bool& isNew, bool& flipped);
    /// Asks the memory of the pair's index entry to be fetched (a Touch for it follows soon).
    void Prefetch(const Collider2D* a, const Collider2D* b) const;
    /// Where the pair of a and b stands (or kNone), asking its record to be fetched.
    uint32_t Locate(const Collider2D* a, const Collider2D* b) const;
    /// Touch for a pair Locate found (or did not find: kNone).
    PairState& Touch(Collider2D* a, Collider2D* b, bool trigger, uint32_t at, bool& isNew, bool& flipped);
    static constexpr uint32_t kNone = ~0u;
    /// Pairs not touched in this step become exits.
    void EndStep();
    /// Calls the components. Safe against anything a callback does (destroy, disable, layer).
    void Deliver();

    /// The exit callbacks owed to both sides of a pair that ended outside a step.
    struct ExitNote {
        Handle<Collider2D> self, other;
        Handle<GameObject> receivers[2];
        Handle<Rigidbody2D> selfBody, otherBody;
        bool trigger = false;
        /// The pair ended because an object is being destroyed: objects being destroyed with
        /// it hear nothing more.
        bool teardown = false;
    };
    /// Ends every pair of the collider now (it is disabled, destroyed or leaves the
    /// simulation); with notes, returns the exits to deliver once its shapes are gone.
    std::vector<ExitNote> TakePairsOf(Collider2D& c, bool notes);
    void DeliverExits(std::vector<ExitNote>& notes);
    bool IsTouching(const Collider2D& x, const Collider2D& y) const;
    bool IsTouchingLayers(const Collider2D& c, int layerMask) const;
    size_t pairCount() const { return pairs_.size(); }
    void Clear();

private:
    struct Key {
        const Collider2D* a;
        const Collider2D* b;
        bool operator==(const Key& o) const { return a == o.a && b == o.b; }
    };
    struct KeyHash {
        size_t operator()(const Key& k) const;
    };
    enum class Phase { Enter, Stay, Exit };
    struct Event {
        Phase phase;
        Key key;
        uint64_t serial;
        uint32_t hint;  // where the pair stood when the event was made; for exits, in exits_
        bool trigger;
    };
    /// What an exit needs once its pair is gone (the colliders may be too).
    struct ExitEvent {
        Handle<Collider2D> ha, hb;
        bool heardA, heardB;
        Vec2 relVelocity;
    };

    /// Key -> place in pairs_: open addressing, deletions by backward shift (no tombstones).
    class PairIndex {
    public:
        static constexpr uint32_t kNone = ~0u;
        uint32_t Find(const Key& k) const;
        void Set(const Key& k, uint32_t value);  // inserts or replaces
        void Erase(const Key& k);
        void Clear();
        size_t size() const { return used_; }

    private:
        struct Slot {
            Key key{nullptr, nullptr};
            uint32_t value = kNone;
        };
        size_t home(const Key& k) const { return KeyHash{}(k) & (slots_.size() - 1); }

    public:
        void Prefetch(const Key& k) const {
            if (!slots_.empty()) __builtin_prefetch(&slots_[home(k)]);
        }

    private:
        void grow();
        std::vector<Slot> slots_;
        size_t used_ = 0;
    };

    /// The objects that hear about a collider's contacts: its own, and its body's when that
    /// differs.
    static int receiversOf(Collider2D& c, GameObject* out[2]);
    void removeAt(size_t index);
    PairState* find(const Key& k);
    /// The pair of the event, if it still exists as it was.
    PairState* live(const Event& e);
    void deliverSide(Phase phase, bool trigger, Collider2D& self, Collider2D& other, const PairState* pair,
                     bool selfIsA, Vec2 relVelocity, const Event* e, const ExitEvent* x);
    void pushExit(const PairState& p, const Key& key);

    std::vector<PairState> pairs_;
    PairIndex index_;
    std::vector<Event> events_;
    std::vector<ExitEvent> exits_;
    uint32_t step_ = 0;
    uint64_t nextSerial_ = 1;
    Collision2D scratch_;
};

}  // namespace physics_detail

struct PhysicsWorld::Impl {
    Engine* engine = nullptr;
    PhysicsSettings settings;
    LayerMatrix layers;
    physics_detail::Simulation spaces[kPhysicsSpaceCount];
    physics_detail::ContactTracker contacts;
    std::unique_ptr<b2ContactFilter> filter;
    PoseCache poses;
    ScreenSpaceRule screenRule;
    std::vector<Collider2D*> colliders;     // every collider that registered
    std::vector<Rigidbody2D*> rigidbodies;  // every body that registered
    std::vector<Collider2D*> pending;       // colliders to (re)build before the next step or query
    std::vector<physics_detail::BodyRecord*> massDirty;              // bodies whose mass to recompute
    std::vector<std::pair<int, physics_detail::BodyRecord*>> moved;  // scratch of the write-back
    ShapeSet scratchLocal, scratchPlaced;
    struct Touching {
        void* contact;  // b2Contact
        Collider2D* a;
        Collider2D* b;
        uint32_t at;  // the pair's place, once located
    };
    std::vector<Touching> touching;  // scratch of the contact collection
    int layerListener = 0;
    bool stepping = false;
    bool refiltered = false;  // new pairs may exist: look for them before the next step
    bool measureSolver = false;
    double solverMs = 0;  // Box2D's own Step, summed while measureSolver
};

}  // namespace eng
