/*
 * Turns the touches reported during a physics step into enter, stay and exit callbacks. A step
 * runs BeginStep, then Touch for each contact, then EndStep, which ends the pairs not touched, and
 * finally Deliver, which sends the queued events. Live pairs sit unordered in pairs_, and index_
 * maps each address-ordered collider pair to its position there. Positions shift as pairs end, so
 * events also carry a serial that identifies one lifetime of a pair. Pairs that end outside this
 * cycle go through TakePairsOf, whose notes DeliverExits sends.
 */
#include <exception>

#include "engine/core/Log.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsInternal.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/scene/GameObject.h"

namespace eng::physics_detail {

namespace {
enum class Callback { TriggerEnter, TriggerStay, TriggerExit, CollisionEnter, CollisionStay, CollisionExit };

const char* callbackName(Callback c) {
    switch (c) {
        case Callback::TriggerEnter:
            return "OnTriggerEnter2D";
        case Callback::TriggerStay:
            return "OnTriggerStay2D";
        case Callback::TriggerExit:
            return "OnTriggerExit2D";
        case Callback::CollisionEnter:
            return "OnCollisionEnter2D";
        case Callback::CollisionStay:
            return "OnCollisionStay2D";
        case Callback::CollisionExit:
            return "OnCollisionExit2D";
    }
    return "?";
}

/// Calls one callback on every component of an active object, each inside its own guard.
void callObject(GameObject& receiver, Callback cb, Collider2D& other, Collision2D& collision) {
    const auto& comps = receiver.components();
    // Component 0 is the object's Transform, which listens to nothing.
    // A callback goes only to the types that listen for it (see Component::OnTriggerStay2D).
    static constexpr uint8_t kDeaf[] = {component_cast::kTriggerEnter,  component_cast::kTriggerStay,
                                        component_cast::kTriggerExit,   component_cast::kCollisionEnter,
                                        component_cast::kCollisionStay, component_cast::kCollisionExit};
    // The table is indexed by the enum value, so its entries must stay in the order in which
    // Callback declares them.
    const uint8_t deaf = kDeaf[static_cast<int>(cb)];
    // Size and active state are read again on every round, because a callback may add components
    // or deactivate the object; deactivation stops the remaining calls.
    for (size_t i = 1; i < comps.size() && receiver.activeInHierarchy(); ++i) {
        Component* c = comps[i].get();
        if (component_cast::CallbackDeaf::Known(c->typeSlot(), deaf)) continue;
        try {
            switch (cb) {
                case Callback::TriggerEnter:
                    c->OnTriggerEnter2D(other);
                    break;
                case Callback::TriggerStay:
                    c->OnTriggerStay2D(other);
                    break;
                case Callback::TriggerExit:
                    c->OnTriggerExit2D(other);
                    break;
                case Callback::CollisionEnter:
                    c->OnCollisionEnter2D(collision);
                    break;
                case Callback::CollisionStay:
                    c->OnCollisionStay2D(collision);
                    break;
                case Callback::CollisionExit:
                    c->OnCollisionExit2D(collision);
                    break;
            }
        } catch (const std::exception& ex) {
            LogError("exception in ", receiver.GetPath(), " ", c->GetTypeName(), ".", callbackName(cb), ": ",
                     ex.what());
        } catch (...) {
            LogError("unknown exception in ", receiver.GetPath(), " ", c->GetTypeName(), ".",
                     callbackName(cb));
        }
    }
}

}  // namespace

/// The objects that hear about a collider's contacts: its own, and its body's when that differs.
int ContactTracker::receiversOf(Collider2D& c, GameObject* out[2]) {
    // The caller's array needs room for two. With one receiver the second entry is left untouched,
    // so callers preset it to null.
    int n = 0;
    out[n++] = &c.gameObject();
    if (c.body_) {
        if (c.bodyObject_) out[n++] = c.bodyObject_;
    } else if (Rigidbody2D* rb = c.attachedRigidbody()) {
        if (&rb->gameObject() != out[0]) out[n++] = &rb->gameObject();
    }
    return n;
}
size_t ContactTracker::KeyHash::operator()(const Key& k) const {
    auto a = reinterpret_cast<uintptr_t>(k.a), b = reinterpret_cast<uintptr_t>(k.b);
    // Folds both addresses into one value; the shift below then mixes high bits into the low ones.
    // Key order matters to the result, which is why callers put the lower address first.
    uint64_t h = a * 0x9E3779B97F4A7C15ULL ^ (b + 0x632BE59BD9B4E019ULL + (a << 6) + (a >> 2));
    h ^= h >> 29;
    return static_cast<size_t>(h);
}

uint32_t ContactTracker::PairIndex::Find(const Key& k) const {
    if (slots_.empty()) return kNone;
    // Linear probing that wraps with a mask, so the slot count must be a power of two. The first
    // empty slot proves the key absent, and since Set keeps at least half the slots empty, the
    // loop ends.
    for (size_t i = home(k);; i = (i + 1) & (slots_.size() - 1)) {
        const Slot& s = slots_[i];
        if (s.value == kNone) return kNone;
        if (s.key == k) return s.value;
    }
}

void ContactTracker::PairIndex::Set(const Key& k, uint32_t value) {
    // Keeps the table at most half full. With 64 slots, the 32nd entry still fits (64 > 64 is
    // false), while the 33rd needs 66 and doubles the table to 128.
    if ((used_ + 1) * 2 > slots_.size()) grow();
    for (size_t i = home(k);; i = (i + 1) & (slots_.size() - 1)) {
        Slot& s = slots_[i];
        if (s.value == kNone) {
            s = {k, value};
            ++used_;
            return;
        }
        if (s.key == k) {
            s.value = value;
            return;
        }
    }
}

// Removes a key without leaving a marker behind. Simply emptying its slot would cut the probe run,
// and Find would miss entries stored after it.
void ContactTracker::PairIndex::Erase(const Key& k) {
    if (slots_.empty()) return;
    size_t mask = slots_.size() - 1, i = home(k);
    while (slots_[i].value != kNone && !(slots_[i].key == k)) i = (i + 1) & mask;
    if (slots_[i].value == kNone) return;
    // Pull later entries of the probe run back into the hole.
    for (size_t j = (i + 1) & mask; slots_[j].value != kNone; j = (j + 1) & mask) {
        size_t h = home(slots_[j].key);
        // An entry at j may fill the hole at i unless its home lies cyclically after i and up to
        // j. With i = 5 and j = 7, home 5 moves but home 6 stays, since a search from 6 would
        // never look at 5. The second form covers runs that wrap: with i = 63 and j = 1, home 62
        // moves and home 0 stays.
        bool movable = i <= j ? (h <= i || h > j) : (h <= i && h > j);
        if (movable) {
            slots_[i] = slots_[j];
            i = j;
        }
    }
    slots_[i] = Slot{};
    --used_;
}

void ContactTracker::PairIndex::Clear() {
    for (Slot& s : slots_) s = Slot{};
    used_ = 0;
}

void ContactTracker::PairIndex::grow() {
    std::vector<Slot> old;
    old.swap(slots_);
    // Starts at 64 slots and doubles, which keeps the size a power of two. Every entry is inserted
    // afresh because its home depends on the size; the doubled table has room, so Set does not
    // grow again here.
    slots_.assign(std::max<size_t>(64, old.size() * 2), Slot{});
    used_ = 0;
    for (const Slot& s : old)
        if (s.value != kNone) Set(s.key, s.value);
}

void ContactTracker::Prefetch(const Collider2D* x, const Collider2D* y) const {
    index_.Prefetch(x < y ? Key{x, y} : Key{y, x});
}

void ContactTracker::BeginStep() {
    // Advancing the step makes every pair count as unseen until Touch stamps it. Events left
    // undelivered from before are dropped.
    ++step_;
    events_.clear();
    exits_.clear();
}

// Copies what the exit needs, since the pair may be removed or restarted right after. For an exit
// event the hint is a position in exits_, not in pairs_.
void ContactTracker::pushExit(const PairState& p, const Key& key) {
    events_.push_back({Phase::Exit, key, p.serial, static_cast<uint32_t>(exits_.size()), p.trigger});
    exits_.push_back(
        {Handle<Collider2D>(p.a), Handle<Collider2D>(p.b), p.heardA, p.heardB, p.velocityB - p.velocityA});
}

PairState* ContactTracker::find(const Key& k) {
    uint32_t i = index_.Find(k);
    return i == PairIndex::kNone ? nullptr : &pairs_[i];
}

PairState* ContactTracker::live(const Event& e) {
    // Serials are unique: a pair at the hinted place with the event's serial is the event's.
    if (e.hint < pairs_.size() && pairs_[e.hint].serial == e.serial) return &pairs_[e.hint];
    // The hint goes stale when removeAt moves a pair, so fall back to the index. The serial check
    // rejects a newer pair of the same two colliders.
    PairState* p = find(e.key);
    return p && p->serial == e.serial ? p : nullptr;
}

// Returns a position that can be passed to Touch later. It is only a hint: Touch checks it against
// the colliders and searches again if the pair has moved.
uint32_t ContactTracker::Locate(const Collider2D* x, const Collider2D* y) const {
    uint32_t at = index_.Find(x < y ? Key{x, y} : Key{y, x});
    if (at != PairIndex::kNone) __builtin_prefetch(&pairs_[at]);
    return at;
}

PairState& ContactTracker::Touch(Collider2D* x, Collider2D* y, bool trigger, bool& isNew, bool& flipped) {
    return Touch(x, y, trigger, Locate(x, y), isNew, flipped);
}

// Records one contact and queues at most one enter or stay per pair and step. The reference points
// into pairs_, so it holds only until a pair is added or removed.
PairState& ContactTracker::Touch(Collider2D* x, Collider2D* y, bool trigger, uint32_t at, bool& isNew,
                                 bool& flipped) {
    // Pairs are stored with the lower address as a. When flipped is set, x became b, and the
    // caller must read directed values such as normals and velocities accordingly.
    flipped = y < x;
    Collider2D* a = flipped ? y : x;
    Collider2D* b = flipped ? x : y;
    Key key{a, b};
    if (at == PairIndex::kNone || at >= pairs_.size() || pairs_[at].a != a || pairs_[at].b != b)
        at = index_.Find(key);
    if (at == PairIndex::kNone) {
        index_.Set(key, static_cast<uint32_t>(pairs_.size()));
        pairs_.emplace_back();
        PairState& p = pairs_.back();
        p.a = a;
        p.b = b;
        p.serial = nextSerial_++;
        p.seenStep = step_;
        p.trigger = trigger;
        // These counts let TakePairsOf and IsTouchingLayers return at once for a collider without
        // contacts; removeAt and Clear must keep them in balance.
        ++a->pairCount_;
        ++b->pairCount_;
        events_.push_back({Phase::Enter, key, p.serial, static_cast<uint32_t>(pairs_.size() - 1), trigger});
        isNew = true;
        return p;
    }
    PairState& p = pairs_[at];
    isNew = false;
    // The first call of a step decides the event and the kind of contact. Later ones report isNew
    // as false, even when the pair began in this same step, and keep the points gathered so far.
    if (p.seenStep == step_) return p;  // another solver contact of the same two colliders
    p.seenStep = step_;
    p.points.clear();
    if (p.trigger != trigger) {
        // One of them changed between trigger and solid: the old kind of contact ends.
        pushExit(p, key);
        // The exit above has already copied the old kind and the heard flags, so both can be reset
        // now. The new serial makes this a separate contact, whose sides have heard nothing yet.
        p.trigger = trigger;
        p.serial = nextSerial_++;
        p.heardA = p.heardB = false;
        events_.push_back({Phase::Enter, key, p.serial, at, trigger});
        isNew = true;
    } else {
        events_.push_back({Phase::Stay, key, p.serial, at, trigger});
    }
    return p;
}

// Fills the gap with the last pair, so removal needs no shifting but changes the order. Removing
// position 1 of 5 moves the pair at 4 to 1 and updates its index entry.
void ContactTracker::removeAt(size_t i) {
    PairState& p = pairs_[i];
    --p.a->pairCount_;
    --p.b->pairCount_;
    // Must come before the move below, which overwrites the colliders that form the key.
    index_.Erase(Key{p.a, p.b});
    size_t last = pairs_.size() - 1;
    if (i != last) {
        pairs_[i] = std::move(pairs_[last]);
        index_.Set(Key{pairs_[i].a, pairs_[i].b}, static_cast<uint32_t>(i));
    }
    pairs_.pop_back();
}

void ContactTracker::EndStep() {
    for (size_t i = 0; i < pairs_.size();) {
        PairState& p = pairs_[i];
        if (p.seenStep == step_) {
            ++i;
            continue;
        }
        pushExit(p, Key{p.a, p.b});
        // The index does not advance, because the pair moved into this place has not been checked
        // yet.
        removeAt(i);
    }
}

// Tells one side of a pair, first the collider's own object and then its body's object. The
// Collision2D is filled once and shared by both receivers; trigger callbacks do not use it.
void ContactTracker::deliverSide(Phase phase, bool trigger, Collider2D& self, Collider2D& other,
                                 const PairState* pair, bool selfIsA, Vec2 relVelocity, const Event* e,
                                 const ExitEvent* x) {
    Callback cb;
    if (trigger)
        cb = phase == Phase::Enter  ? Callback::TriggerEnter
             : phase == Phase::Stay ? Callback::TriggerStay
                                    : Callback::TriggerExit;
    else
        cb = phase == Phase::Enter  ? Callback::CollisionEnter
             : phase == Phase::Stay ? Callback::CollisionStay
                                    : Callback::CollisionExit;
    GameObject* receivers[2] = {nullptr, nullptr};
    int n = receiversOf(self, receivers);
    Collision2D& col = scratch_;
    col.contacts.clear();
    if (!trigger) {
        col.collider = &other;
        col.rigidbody = other.attachedRigidbody();
        col.otherCollider = &self;
        col.otherRigidbody = self.attachedRigidbody();
        // relVelocity is b's velocity minus a's. With 3 for a and 5 for b, side a sees the other
        // at +2 and side b at -2; the normals are turned for b in the same way.
        col.relativeVelocity = selfIsA ? relVelocity : -relVelocity;
        if (pair) {
            // The points are copied before any callback runs, since a callback may remove the pair
            // they belong to.
            for (const ContactPoint2D& cp : pair->points) {
                col.contacts.push_back(cp);
                if (!selfIsA) col.contacts.back().normal = -cp.normal;
            }
        }
    }
    callObject(*receivers[0], cb, other, col);
    if (n < 2) return;
    // A callback may have ended the pair (disabled or destroyed a collider): the body's object
    // hears of it only while the pair stands, or, for an exit, while both colliders exist.
    if (x ? !(x->ha && x->hb) : (e && !live(*e))) return;
    callObject(*receivers[1], cb, other, col);
}

void ContactTracker::Deliver() {
    // Works on local lists, so a callback that leads to new or cleared events cannot disturb this
    // loop.
    std::vector<Event> events;
    std::vector<ExitEvent> exits;
    events.swap(events_);
    exits.swap(exits_);
    for (size_t k = 0; k < events.size(); ++k) {
        Event& e = events[k];
        // The colliders of an event a little ahead, and the objects of one nearer.
        if (k + 4 < events.size()) {
            __builtin_prefetch(events[k + 4].key.a);
            __builtin_prefetch(events[k + 4].key.b);
        }
        if (k + 2 < events.size()) {
            __builtin_prefetch(&events[k + 2].key.a->gameObject());
            __builtin_prefetch(&events[k + 2].key.b->gameObject());
        }
        if (k + 1 < events.size()) {
            // The components the next event's objects will call.
            for (const Collider2D* c : {events[k + 1].key.a, events[k + 1].key.b}) {
                const auto& comps = c->gameObject().components();
                for (size_t i = 1; i < comps.size() && i < 5; ++i) __builtin_prefetch(comps[i].get());
            }
        }
        if (e.phase == Phase::Exit) {
            const ExitEvent& x = exits[e.hint];
            Collider2D* a = x.ha.Get();
            Collider2D* b = x.hb.Get();
            if (!a || !b) continue;
            // Only a side that was told of the contact hears its end. The handles are resolved
            // again for the second side, because the first callback may have destroyed a collider.
            if (x.heardA) deliverSide(Phase::Exit, e.trigger, *a, *b, nullptr, true, x.relVelocity, &e, &x);
            if (x.heardB && (a = x.ha.Get()) && (b = x.hb.Get()))
                deliverSide(Phase::Exit, e.trigger, *b, *a, nullptr, false, x.relVelocity, &e, &x);
            continue;
        }
        PairState* p = live(e);
        if (!p) continue;  // ended meanwhile (a collider was disabled)
        Vec2 rel = p->velocityB - p->velocityA;
        // Set before the call, so that a callback which ends the pair still leaves this side due
        // an exit. If that happens, b has heard no enter and gets no exit either.
        p->heardA = true;
        deliverSide(e.phase, e.trigger, *p->a, *p->b, p, true, rel, &e, nullptr);
        // Looked up again because the callback may have removed, moved or reallocated pairs, which
        // would leave p dangling.
        p = live(e);
        if (!p) continue;
        p->heardB = true;
        deliverSide(e.phase, e.trigger, *p->b, *p->a, p, false, rel, &e, nullptr);
    }
    events.clear();
    exits.clear();
    if (events_.empty()) events_.swap(events);  // keep the capacity
    if (exits_.empty()) exits_.swap(exits);
}

// Removes every pair of c at once and returns one note for each side that had heard of its
// contact; without notes the pairs vanish silently. Events still queued for these pairs no longer
// match a live serial, so Deliver skips them.
std::vector<ContactTracker::ExitNote> ContactTracker::TakePairsOf(Collider2D& c, bool notes) {
    std::vector<ExitNote> out;
    if (c.pairCount_ == 0) return out;
    bool teardown = c.gameObject().isDestroyRequested();
    auto note = [&](Collider2D& self, Collider2D& other, bool trigger) {
        GameObject* r[2] = {nullptr, nullptr};
        receiversOf(self, r);
        ExitNote n;
        n.self = Handle<Collider2D>(&self);
        n.other = Handle<Collider2D>(&other);
        n.receivers[0] = Handle<GameObject>(r[0]);
        n.receivers[1] = Handle<GameObject>(r[1]);
        n.selfBody = Handle<Rigidbody2D>(self.attachedRigidbody());
        n.otherBody = Handle<Rigidbody2D>(other.attachedRigidbody());
        n.trigger = trigger;
        // Remembers whether c's object was already being destroyed, in which case DeliverExits
        // passes over receivers that are being destroyed too.
        n.teardown = teardown;
        out.push_back(std::move(n));
    };
    for (size_t i = 0; i < pairs_.size();) {
        PairState& p = pairs_[i];
        if (p.a != &c && p.b != &c) {
            ++i;
            continue;
        }
        if (notes) {
            if (p.heardA) note(*p.a, *p.b, p.trigger);
            if (p.heardB) note(*p.b, *p.a, p.trigger);
        }
        removeAt(i);
    }
    return out;
}

void ContactTracker::DeliverExits(std::vector<ExitNote>& notes) {
    for (ExitNote& n : notes) {
        Callback cb = n.trigger ? Callback::TriggerExit : Callback::CollisionExit;
        Collision2D col;
        // Everything is resolved anew for each receiver, as an earlier callback may have destroyed
        // any of it. The collision carries no contacts, and its relative velocity keeps the
        // default.
        for (auto& r : n.receivers) {
            GameObject* g = r.Get();
            Collider2D* self = n.self.Get();
            Collider2D* other = n.other.Get();
            if (!g || !self || !other || (n.teardown && g->isDestroyRequested())) continue;
            if (!n.trigger) {
                col.collider = other;
                col.rigidbody = n.otherBody.Get();
                col.otherCollider = self;
                col.otherRigidbody = n.selfBody.Get();
            }
            callObject(*g, cb, *other, col);
        }
    }
}

bool ContactTracker::IsTouching(const Collider2D& x, const Collider2D& y) const {
    const Collider2D* a = &x < &y ? &x : &y;
    const Collider2D* b = &x < &y ? &y : &x;
    return index_.Find(Key{a, b}) != PairIndex::kNone;
}

bool ContactTracker::IsTouchingLayers(const Collider2D& c, int layerMask) const {
    if (c.pairCount_ == 0) return false;
    // Unsigned, so layer 31 is an ordinary bit. A mask of 16 matches layer 4: 16 >> 4 is 1.
    auto mask = static_cast<uint32_t>(layerMask);
    for (const PairState& p : pairs_) {
        const Collider2D* other = p.a == &c ? p.b : p.b == &c ? p.a : nullptr;
        if (other && ((mask >> other->gameObject().layer()) & 1u)) return true;
    }
    return false;
}

// Forgets all contacts without any exit callbacks. It writes to the colliders of every pair, so
// they must still exist. The step and serial counters run on, so old serials are not reused.
void ContactTracker::Clear() {
    for (PairState& p : pairs_) {
        p.a->pairCount_ = 0;
        p.b->pairCount_ = 0;
    }
    pairs_.clear();
    index_.Clear();
    events_.clear();
    exits_.clear();
}

}  // namespace eng::physics_detail
