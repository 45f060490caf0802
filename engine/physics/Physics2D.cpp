/*
 * Answers ray, shape-cast and overlap queries from per-layer bounding hierarchies kept beside the
 * Box2D world, with positions and lengths in canvas units. A query first goes through prepare,
 * which settles pending colliders, brings the chosen simulation's index up to date and lists the
 * hierarchies to search. Boxes then narrow the candidates and query_geometry decides each one
 * exactly. Casts gather their hits in a HitSink, which orders them and drops repeats, while
 * overlaps gather colliders and sort them. The index is shared by the queries of a simulation, and
 * its epoch counters tell whether it must be rebuilt, refitted or left as it is.
 */
#include "engine/physics/Physics2D.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <bit>
#include <cmath>

#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsInternal.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/scene/Transform.h"

namespace eng {

namespace {

using physics_detail::QueryItem;
using physics_detail::QueryProbe;
using physics_detail::QueryShape;
using physics_detail::ShapeHit;
namespace query_geometry = physics_detail::query_geometry;

constexpr float kToMeters = 1.0f / kUnitsPerMeter;

// What prepare works out once for a query, so that the walks need not read the world's settings
// again.
struct Query {
    uint32_t mask = 0;
    bool triggers = true;
    bool startInside = true;
    // Room for a static and a moving hierarchy on each of 32 layers. The array starts unset: only
    // the first treeCount entries may be read.
    const physics_detail::Bvh* trees[64];  // the hierarchies of the mask's layers
    int treeCount = 0;
};

/// A solver shape's outline in canvas units.
QueryShape outlineOf(const b2Fixture* f, const b2Transform& xf) {
    // A shape type without a case below leaves the outline as constructed; itemOf takes a vertex
    // count of 0 to mean that queries skip the shape.
    QueryShape q;
    auto at = [&](const b2Vec2& local) {
        b2Vec2 w = b2Mul(xf, local);
        return Vec2{w.x * kUnitsPerMeter, w.y * kUnitsPerMeter};
    };
    const b2Shape* s = f->GetShape();
    switch (s->GetType()) {
        case b2Shape::e_circle: {
            auto* c = static_cast<const b2CircleShape*>(s);
            q.kind = QueryShape::Kind::Circle;
            q.count = 1;
            q.v[0] = at(c->m_p);
            q.radius = c->m_radius * kUnitsPerMeter;
            break;
        }
        case b2Shape::e_polygon: {
            auto* p = static_cast<const b2PolygonShape*>(s);
            q.kind = QueryShape::Kind::Polygon;
            q.count = std::min(p->m_count, QueryShape::kMaxVertices);
            for (int i = 0; i < q.count; ++i) {
                q.v[i] = at(p->m_vertices[i]);
                // Normals are only rotated, neither moved nor scaled, so they keep unit length in
                // canvas units.
                b2Vec2 n = b2Mul(xf.q, p->m_normals[i]);
                q.n[i] = {n.x, n.y};
            }
            q.FindUpright();
            break;
        }
        case b2Shape::e_edge: {
            auto* e = static_cast<const b2EdgeShape*>(s);
            q.kind = QueryShape::Kind::Segment;
            q.count = 2;
            q.v[0] = at(e->m_vertex1);
            q.v[1] = at(e->m_vertex2);
            Vec2 along = q.v[1] - q.v[0];
            // The normal is the edge turned a quarter clockwise (y up): an edge from (0, 0) to
            // (10, 0) gives (0, -1).
            q.n[0] = Vec2{along.y, -along.x}.normalized();
            break;
        }
        default:
            break;
    }
    return q;
}

/// A solver shape's item and outline where its body now stands; false for a shape the queries do not see.
bool itemOf(const b2Fixture* f, QueryItem& it, QueryShape& outline) {
    // Fills everything in the item except its place among the tree's shapes, which belongs to the
    // tree. On false the item is left untouched and must not be added.
    outline = outlineOf(f, f->GetBody()->GetTransform());
    if (outline.count == 0) return false;
    it.fixture = f;
    it.collider = reinterpret_cast<Collider2D*>(const_cast<b2Fixture*>(f)->GetUserData().pointer);
    it.rigidbody = it.collider->attachedRigidbody();
    // Hits report the transform of the body when there is one, so a collider on a child object
    // yields its rigidbody's transform.
    it.transform = it.rigidbody ? &it.rigidbody->transform() : &it.collider->transform();
    // The box starts inside out, so the first vertex sets both corners.
    it.lo = {kInfinity, kInfinity};
    it.hi = {-kInfinity, -kInfinity};
    for (int i = 0; i < outline.count; ++i) {
        it.lo = {std::min(it.lo.x, outline.v[i].x), std::min(it.lo.y, outline.v[i].y)};
        it.hi = {std::max(it.hi.x, outline.v[i].x), std::max(it.hi.y, outline.v[i].y)};
    }
    // A circle has one vertex, its centre, so the radius has to widen the box. The slack keeps
    // shapes that the exact overlap test would still accept from being lost at the box test.
    float pad = outline.radius + query_geometry::kOverlapSlack;
    it.lo -= Vec2{pad, pad};
    it.hi += Vec2{pad, pad};
    // The filter's category holds a layer number here, not Box2D's usual bit mask: layer 5 becomes
    // the bit 1 << 5 = 32.
    it.layerBit = 1u << (f->GetFilterData().categoryBits & 31u);
    it.sensor = f->IsSensor();
    return true;
}

/// Rebuilds the static or the moving hierarchies of the index from their shapes.
void rebuild(physics_detail::Simulation& sim, bool statics) {
    physics_detail::QueryIndex& index = sim.index;
    physics_detail::Bvh(&trees)[32] = statics ? index.statics : index.movers;
    // All 32 trees are emptied first, so a layer that lost its last shape does not keep old items.
    for (auto& tree : trees) tree.Clear();
    if (!statics) {
        // The walk below meets every live moving shape, including those waiting in added, so both
        // records start afresh; keeping added would enter its shapes twice.
        index.moverPlaces.clear();
        index.added.clear();
    }
    for (auto& rec : sim.bodies) {
        if (!statics && !rec->rigidbody) continue;  // a collider without a body is a static one
        const b2Body* body = rec->body;
        // A Rigidbody2D whose body is static goes with the statics; kinematic and dynamic bodies
        // count as movers. Disabled bodies are in neither set.
        if (!body->IsEnabled() || (body->GetType() == b2_staticBody) != statics) continue;
        for (const b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) {
            QueryItem it;
            QueryShape outline;
            if (!itemOf(f, it, outline)) continue;
            trees[std::countr_zero(it.layerBit)].Add(it, outline);
        }
    }
    uint32_t& layers = statics ? index.staticLayers : index.moverLayers;
    layers = 0;
    for (uint32_t l = 0; l < 32; ++l) {
        if (!trees[l].empty()) layers |= 1u << l;
        trees[l].Finish();
        if (statics) continue;
        // Places are noted after Finish, so that they match the final order of the items.
        auto& items = trees[l].items();
        for (size_t i = 0; i < items.size(); ++i)
            index.moverPlaces[items[i].fixture] = {l, static_cast<int>(i)};
    }
}

/// The moving shapes made since the movers were built join their layers' loose lists.
void addMovers(physics_detail::QueryIndex& index) {
    for (const void* key : index.added) {
        const auto* f = static_cast<const b2Fixture*>(key);
        const b2Body* body = f->GetBody();
        // The body may have been disabled or made static since its shape was queued, so this is
        // asked again now.
        if (!body->IsEnabled() || body->GetType() == b2_staticBody) continue;
        QueryItem it;
        QueryShape outline;
        if (!itemOf(f, it, outline)) continue;
        const uint32_t l = static_cast<uint32_t>(std::countr_zero(it.layerBit));
        index.moverPlaces[f] = {l, index.movers[l].Append(it, outline)};
        // Without this bit, a layer that had no movers at the last rebuild would be passed over by
        // prepare and refit.
        index.moverLayers |= it.layerBit;
    }
    index.added.clear();
}

/// The moving hierarchies follow their shapes where the last steps put them.
void refit(physics_detail::QueryIndex& index) {
    // Clearing the lowest set bit each round visits only occupied layers: for 0b10100 it takes
    // layer 2, then layer 4.
    for (uint32_t bits = index.moverLayers; bits; bits &= bits - 1) {
        physics_detail::Bvh& tree = index.movers[std::countr_zero(bits)];
        for (QueryItem& it : tree.items()) {
            // This test has to come before itemOf, which follows the fixture pointer and would
            // write a layer bit back into the item.
            if (!it.layerBit) continue;  // struck off
            QueryShape& outline = tree.shapeOf(it);
            const int shape = it.shape;
            itemOf(static_cast<const b2Fixture*>(it.fixture), it, outline);
            it.shape = shape;
        }
        tree.Refit();
    }
}

/// Brings the hierarchies of the index up to date with their shapes: the moving ones refitted (and the
/// shapes made since added loose) unless a rebuild is due.
void update(physics_detail::Simulation& sim) {
    physics_detail::QueryIndex& index = sim.index;
    // Statics are never refitted: a change of the static epoch rebuilds all of them, and an equal
    // epoch costs nothing.
    if (index.staticsBuilt != sim.staticEpoch) {
        rebuild(sim, true);
        index.staticsBuilt = sim.staticEpoch;
    }
    // A refitted tree loosens as its shapes wander: rebuilt after this many refits, or once the loose
    // and struck-off items grow to an eighth of it.
    constexpr int kRefitsPerRebuild = 30;
    // Counts the shapes still waiting as well as the loose items already in the trees. With 80
    // items the limit is 8 + 80 / 8 = 18, so the 19th loose one brings a rebuild; the 8 spares
    // small scenes constant rebuilding.
    size_t loose = index.added.size(), items = 0;
    for (uint32_t bits = index.moverLayers; bits; bits &= bits - 1) {
        const physics_detail::Bvh& tree = index.movers[std::countr_zero(bits)];
        loose += tree.loose();
        items += tree.size();
    }
    const bool moved = index.moversFitted != sim.moverEpoch;
    // The refit limit counts only when something moved, so a scene at rest is not rebuilt however
    // often it is queried.
    if (index.moversBuilt != sim.moverShapeEpoch || loose > 8 + items / 8 ||
        (moved && index.refits >= kRefitsPerRebuild)) {
        rebuild(sim, false);
        index.moversBuilt = sim.moverShapeEpoch;
        index.moversFitted = sim.moverEpoch;
        index.refits = 0;
        // The rebuild has read current poses and taken in the waiting shapes, so neither step
        // below is needed.
        return;
    }
    // Waiting shapes join even when nothing has moved, since a collider can be made between two
    // steps.
    if (!index.added.empty()) addMovers(index);
    if (moved) {
        refit(index);
        index.moversFitted = sim.moverEpoch;
        ++index.refits;
    }
}

// False means there is no current world, and callers then report no hits. On success q points into
// the index, so it holds only until the index next changes.
bool prepare(const QueryFilter& f, Query& q) {
    PhysicsWorld* w = PhysicsWorld::Current();
    if (!w) return false;
    if (w->settings().autoSyncTransforms)
        w->SyncTransforms();
    else
        w->PrepareQueries();
    // The index is updated only after the world has synced or prepared, because that work can
    // change the shapes and epochs which update compares.
    physics_detail::Simulation& sim = w->impl().spaces[static_cast<int>(f.space)];
    update(sim);
    physics_detail::QueryIndex& index = sim.index;
    q.mask = static_cast<uint32_t>(f.layerMask);
    // Layers outside the mask or without shapes add no tree. Each remaining layer adds one or two,
    // so treeCount cannot pass 64.
    for (uint32_t bits = q.mask & (index.staticLayers | index.moverLayers); bits; bits &= bits - 1) {
        int l = std::countr_zero(bits);
        if ((index.staticLayers >> l) & 1u) q.trees[q.treeCount++] = &index.statics[l];
        if ((index.moverLayers >> l) & 1u) q.trees[q.treeCount++] = &index.movers[l];
    }
    q.triggers = f.triggers == QueryTriggerInteraction::UseGlobal
                     ? w->settings().queriesHitTriggers
                     : f.triggers == QueryTriggerInteraction::Collide;
    q.startInside = w->settings().queriesStartInColliders;
    return true;
}

/// The layer is already checked by the index.
bool accepts(const Query& q, const QueryItem& it) { return q.triggers || !it.sensor; }

// Calls f for the shapes whose boxes meet lo..hi. This is only the coarse test: callers still
// check the outline, and may meet the same collider more than once.
template <class F>
void overlapping(const Query& q, Vec2 lo, Vec2 hi, F&& f) {
    for (int i = 0; i < q.treeCount; ++i)
        q.trees[i]->Overlapping(lo, hi, q.mask, [&](const QueryItem& it, const QueryShape& s) {
            if (accepts(q, it)) f(it, s);
        });
}

/// Lower z first, then the older collider: the order of single overlap answers.
bool before(const Collider2D* a, const Collider2D* b) {
    // The instance id breaks ties in z, which makes the order repeatable and brings repeats of one
    // collider next to each other.
    float za = a->transform().position().z, zb = b->transform().position().z;
    if (za != zb) return za < zb;
    return a->GetInstanceID() < b->GetInstanceID();
}

/// Collects the hits of one cast: all of them, or only the nearest (equal distances: the older
/// collider). A hit is kept small while the cast runs and made whole when it is handed out.
class HitSink {
public:
    // The length serves only to work out fractions, so it must be the same clamped length that the
    // cast sweeps.
    HitSink(bool all, float length) : all_(all), length_(length) {}

    /// Where the cast starts and its unit direction: a hit's centroid lies on that line.
    void Aim(Vec2 origin, Vec2 direction) {
        origin_ = origin;
        direction_ = direction;
    }
    void Add(const QueryItem& it, Vec2 point, Vec2 normal, float distance) {
        // The hit keeps a pointer to the item inside the index, so First or All must be called
        // before another query can rebuild the trees.
        Found h{&it, point, normal, distance};
        if (all_) {
            if (count_ < kInline)
                inline_[count_] = h;
            else
                more_.push_back(h);
            ++count_;
        } else if (!best_.item || nearer(h, best_)) {
            best_ = h;
        }
    }
    bool all() const { return all_; }
    /// The nearest distance found so far (for stopping a first-hit search early).
    float reach(float current) const {
        // When all hits are wanted the reach never shrinks, since farther ones still count. For a
        // first hit at 40 on a cast of 100, the rest of the search needs to look no farther than
        // 40.
        return !all_ && best_.item ? std::min(current, best_.distance) : current;
    }

    RaycastHit2D First() const { return best_.item ? whole(best_) : RaycastHit2D{}; }
    /// Nearest first, one hit per collider (a polygon may be several solver shapes).
    std::vector<RaycastHit2D> All() {
        std::vector<RaycastHit2D> out;
        out.reserve(count_);
        // Hits arrive here nearest first, so the one kept for a collider is its nearest. This also
        // drops the far-side hit of a collider that already counted as containing the origin.
        auto keep = [&](const Found& h) {
            for (const RaycastHit2D& kept : out)
                if (kept.collider == h.item->collider) return;
            out.push_back(whole(h));
        };
        if (count_ > kInline) {
            // more_ holds only the hits from the 17th on, so the inline ones must join it before
            // sorting.
            more_.insert(more_.begin(), inline_, inline_ + kInline);
            std::sort(more_.begin(), more_.end(), nearer);
            for (const Found& h : more_) keep(h);
            return out;
        }
        // A few hits: sorted as keys of the distance's bits (which order as the distances do, for
        // distances >= 0) over the index; equal distances then go by the older collider.
        uint64_t keys[kInline];
        auto at = [&](uint64_t key) -> const Found& { return inline_[key & 0xffffffffu]; };
        for (size_t i = 0; i < count_; ++i) {
            // Added zero matters because the bits of -0 are 0x80000000, which would sort after
            // every positive distance.
            uint32_t bits = std::bit_cast<uint32_t>(inline_[i].distance + 0.0f);  // -0 as 0
            // Distance bits fill the upper half and the index the lower: distance 1.0 at index 3
            // gives 0x3f80000000000003.
            uint64_t key = uint64_t{bits} << 32 | i;
            // An insertion sort, cheap for at most 16 keys.
            size_t k = i;
            for (; k > 0 && keys[k - 1] > key; --k) keys[k] = keys[k - 1];
            keys[k] = key;
        }
        for (size_t i = 0; i < count_;) {
            // Finds the run of keys with equal distance; until now those stand in the order they
            // were found, which depends on the tree walk.
            size_t end = i + 1;
            while (end < count_ && keys[end] >> 32 == keys[i] >> 32) ++end;
            if (end - i > 1)
                std::sort(keys + i, keys + end, [&](uint64_t a, uint64_t b) { return nearer(at(a), at(b)); });
            for (; i < end; ++i) keep(at(keys[i]));
        }
        return out;
    }

private:
    struct Found {  // left unset in the inline store until a hit fills it
        const QueryItem* item;
        Vec2 point, normal;
        float distance;
    };
    static constexpr size_t kInline = 16;  // more than a cast usually meets

    static bool nearer(const Found& a, const Found& b) {
        if (a.distance != b.distance) return a.distance < b.distance;
        return a.item->collider->GetInstanceID() < b.item->collider->GetInstanceID();
    }
    RaycastHit2D whole(const Found& f) const {
        RaycastHit2D h;
        h.collider = f.item->collider;
        h.rigidbody = f.item->rigidbody;
        h.transform = f.item->transform;
        h.point = f.point;
        h.normal = f.normal;
        h.distance = f.distance;
        // An unlimited cast has its length clamped beforehand, so the division stays finite. A hit
        // at 25 on a cast of 100 gives 0.25, and a cast of zero length gives 0.
        h.fraction = length_ > 0 ? f.distance / length_ : 0;
        h.centroid = origin_ + direction_ * f.distance;
        return h;
    }

    bool all_;
    float length_;
    Vec2 origin_, direction_;
    // A null item means that nothing has been hit yet.
    Found best_{nullptr, {}, {}, 0};
    Found inline_[kInline];
    size_t count_ = 0;
    std::vector<Found> more_;
};

void uniqueColliders(std::vector<Collider2D*>& cs) {
    std::sort(cs.begin(), cs.end(), before);
    // std::unique removes only neighbours, so it relies on the sort just above.
    cs.erase(std::unique(cs.begin(), cs.end()), cs.end());
}

float castLength(float distance) {
    // Written as a negated comparison because every comparison with NaN is false.
    if (!(distance >= 0)) return 0;  // negative or NaN
    return std::min(distance, kMaxCastDistance);
}

void rayHits(Vec2 origin, Vec2 direction, float distance, const QueryFilter& filter, HitSink& sink) {
    Query q;
    if (!prepare(filter, q)) return;
    float len = castLength(distance);
    Vec2 d = direction.normalized();
    sink.Aim(origin, d);
    // A zero direction or a length of at most a millionth of a metre makes this a point test: only
    // colliders holding the origin can be hit.
    const bool moving = d.sqrMagnitude() != 0 && len * kToMeters > 1e-6f;
    auto inside = [&](const QueryItem& it, const QueryShape& s) {
        // A collider around the origin is hit at distance 0, with the normal facing back along the
        // ray.
        if (query_geometry::Contains(s, origin)) sink.Add(it, origin, -d, 0);
    };
    // Every hit is kept: the colliders around the origin are met by the sweep itself (their boxes hold the
    // origin), so one walk of the hierarchies finds both kinds. A first-hit cast looks around the origin
    // first, since a collider there ends it.
    const bool insideOnTheWay = sink.all() && moving && q.startInside;
    if (q.startInside && !insideOnTheWay) {
        overlapping(q, origin, origin, inside);
        // A first-hit cast that starts inside a collider ends here. A cast for all hits gets this
        // far only when it is not moving.
        if (sink.reach(len) <= 0) return;  // nothing is nearer than where it starts
    }
    if (!moving) return;
    // Each tree starts with the reach left by those before it, so a near hit on one layer shortens
    // the search of the others.
    for (int i = 0; i < q.treeCount; ++i)
        q.trees[i]->Swept(origin, {}, {}, d, sink.reach(len), q.mask,
                          [&](const QueryItem& it, const QueryShape& s) {
                              if (accepts(q, it)) {
                                  if (insideOnTheWay && it.BoxTouches(origin, origin)) inside(it, s);
                                  ShapeHit hit;
                                  // The exact test runs over the full length; a hit beyond the
                                  // best one is dropped by the sink.
                                  if (query_geometry::Ray(s, origin, d, len, hit))
                                      sink.Add(it, hit.point, hit.normal, hit.distance);
                              }
                              // Hands the walk the shortened reach after each candidate.
                              return sink.reach(len);
                          });
}

void shapeHits(Vec2 origin, const QueryProbe& probe, Vec2 direction, float distance,
               const QueryFilter& filter, HitSink& sink) {
    Query q;
    if (!prepare(filter, q)) return;
    float len = castLength(distance);
    Vec2 d = direction.normalized();
    sink.Aim(origin, d);
    bool moving = d.sqrMagnitude() > 0 && len > 0;
    auto test = [&](const QueryItem& it, const QueryShape& s) {
        // A shape already touching at the start counts as one hit at distance 0 and is not swept.
        // The box check comes first because it is much cheaper than the outlines.
        if (q.startInside && it.BoxTouches(origin + probe.lo, origin + probe.hi) &&
            query_geometry::Overlaps(s, probe, origin)) {
            sink.Add(it, origin, -d, 0);
            return;
        }
        ShapeHit hit;
        if (moving && query_geometry::Sweep(s, probe, origin, d, len, hit))
            sink.Add(it, hit.point, hit.normal, hit.distance);
    };
    for (int i = 0; i < q.treeCount; ++i) {
        float reach = moving ? sink.reach(len) : 0;
        // A first hit at distance 0 cannot be beaten, so the remaining trees are skipped.
        if (moving && reach <= 0) break;
        // A still probe has reach 0, so the direction (1, 0) carries it nowhere; it only gives the
        // walk a unit vector, and the candidates are those at the starting box.
        q.trees[i]->Swept(origin, probe.lo, probe.hi, moving ? d : Vec2{1, 0}, reach, q.mask,
                          [&](const QueryItem& it, const QueryShape& s) {
                              if (accepts(q, it)) test(it, s);
                              return moving ? sink.reach(len) : 0.0f;
                          });
    }
}

std::vector<Collider2D*> overlapShape(Vec2 origin, const QueryProbe& probe, const QueryFilter& filter) {
    std::vector<Collider2D*> out;
    Query q;
    if (!prepare(filter, q)) return out;
    overlapping(q, origin + probe.lo, origin + probe.hi, [&](const QueryItem& it, const QueryShape& s) {
        if (query_geometry::Overlaps(s, probe, origin)) out.push_back(it.collider);
    });
    // A collider made of several solver shapes may have been added once for each of them.
    uniqueColliders(out);
    return out;
}

std::vector<Collider2D*> overlapPoint(Vec2 point, const QueryFilter& filter) {
    std::vector<Collider2D*> out;
    Query q;
    if (!prepare(filter, q)) return out;
    overlapping(q, point, point, [&](const QueryItem& it, const QueryShape& s) {
        if (query_geometry::Contains(s, point)) out.push_back(it.collider);
    });
    uniqueColliders(out);
    return out;
}

// Relies on the list being sorted by before, so the front is the lowest z, then the oldest.
Collider2D* first(const std::vector<Collider2D*>& cs) { return cs.empty() ? nullptr : cs.front(); }

PhysicsWorld* world() { return PhysicsWorld::Current(); }

}  // namespace

RaycastHit2D Physics2D::Raycast(Vec2 origin, Vec2 direction, float distance, const QueryFilter& filter) {
    // The sink and rayHits clamp the same distance separately; the two must agree for the fraction
    // to be right.
    HitSink sink(false, castLength(distance));
    rayHits(origin, direction, distance, filter, sink);
    return sink.First();
}

std::vector<RaycastHit2D> Physics2D::RaycastAll(Vec2 origin, Vec2 direction, float distance,
                                                const QueryFilter& filter) {
    HitSink sink(true, castLength(distance));
    rayHits(origin, direction, distance, filter, sink);
    return sink.All();
}

RaycastHit2D Physics2D::Linecast(Vec2 start, Vec2 end, const QueryFilter& filter) {
    // From (0, 0) to (30, 40) this casts 50 units. Equal ends give a zero direction, which leaves
    // only the test for colliders around the start.
    return Raycast(start, end - start, (end - start).magnitude(), filter);
}

std::vector<RaycastHit2D> Physics2D::LinecastAll(Vec2 start, Vec2 end, const QueryFilter& filter) {
    return RaycastAll(start, end - start, (end - start).magnitude(), filter);
}

RaycastHit2D Physics2D::BoxCast(Vec2 origin, Vec2 size, float angle, Vec2 direction, float distance,
                                const QueryFilter& filter) {
    HitSink sink(false, castLength(distance));
    shapeHits(origin, QueryProbe::Box(size, angle), direction, distance, filter, sink);
    return sink.First();
}

std::vector<RaycastHit2D> Physics2D::BoxCastAll(Vec2 origin, Vec2 size, float angle, Vec2 direction,
                                                float distance, const QueryFilter& filter) {
    HitSink sink(true, castLength(distance));
    shapeHits(origin, QueryProbe::Box(size, angle), direction, distance, filter, sink);
    return sink.All();
}

RaycastHit2D Physics2D::CircleCast(Vec2 origin, float radius, Vec2 direction, float distance,
                                   const QueryFilter& filter) {
    HitSink sink(false, castLength(distance));
    // The probe is described around its own centre, and shapeHits places it at the origin, so hit
    // distances measure the centre's travel.
    shapeHits(origin, QueryProbe::Circle(radius), direction, distance, filter, sink);
    return sink.First();
}

std::vector<RaycastHit2D> Physics2D::CircleCastAll(Vec2 origin, float radius, Vec2 direction, float distance,
                                                   const QueryFilter& filter) {
    HitSink sink(true, castLength(distance));
    shapeHits(origin, QueryProbe::Circle(radius), direction, distance, filter, sink);
    return sink.All();
}

Collider2D* Physics2D::OverlapPoint(Vec2 point, const QueryFilter& filter) {
    // All matches are gathered and sorted to find this one, so the single form costs as much as
    // the full list.
    return first(overlapPoint(point, filter));
}

std::vector<Collider2D*> Physics2D::OverlapPointAll(Vec2 point, const QueryFilter& filter) {
    return overlapPoint(point, filter);
}

Collider2D* Physics2D::OverlapBox(Vec2 point, Vec2 size, float angle, const QueryFilter& filter) {
    return first(overlapShape(point, QueryProbe::Box(size, angle), filter));
}

std::vector<Collider2D*> Physics2D::OverlapBoxAll(Vec2 point, Vec2 size, float angle,
                                                  const QueryFilter& filter) {
    return overlapShape(point, QueryProbe::Box(size, angle), filter);
}

Collider2D* Physics2D::OverlapCircle(Vec2 point, float radius, const QueryFilter& filter) {
    return first(overlapShape(point, QueryProbe::Circle(radius), filter));
}

std::vector<Collider2D*> Physics2D::OverlapCircleAll(Vec2 point, float radius, const QueryFilter& filter) {
    return overlapShape(point, QueryProbe::Circle(radius), filter);
}

// Without a running world the getters fall back to fixed answers and the setters do nothing, so a
// value set before the world exists is lost.
Vec2 Physics2D::gravity() { return world() ? world()->settings().gravity : Vec2{}; }
void Physics2D::SetGravity(Vec2 g) {
    if (world()) world()->SetGravity(g);
}
bool Physics2D::queriesHitTriggers() { return world() ? world()->settings().queriesHitTriggers : true; }
void Physics2D::SetQueriesHitTriggers(bool hit) {
    if (world()) world()->SetQueriesHitTriggers(hit);
}
bool Physics2D::queriesStartInColliders() {
    return world() ? world()->settings().queriesStartInColliders : true;
}
void Physics2D::SetQueriesStartInColliders(bool start) {
    if (world()) world()->SetQueriesStartInColliders(start);
}
bool Physics2D::autoSyncTransforms() { return world() && world()->settings().autoSyncTransforms; }
void Physics2D::SetAutoSyncTransforms(bool sync) {
    if (world()) world()->SetAutoSyncTransforms(sync);
}
// The flag is turned round: the matrix stores which layers touch, not which are ignored.
void Physics2D::IgnoreLayerCollision(int a, int b, bool ignore) {
    if (world()) world()->SetLayerCollision(a, b, !ignore);
}
// A layer outside 0..31 touches nothing, so it is reported as ignored while a world is running.
bool Physics2D::GetIgnoreLayerCollision(int a, int b) { return world() && !world()->layers().Collides(a, b); }
// Gives all layers without a world, but 0 for a layer out of range.
int Physics2D::GetLayerCollisionMask(int layer) {
    return world() ? static_cast<int>(world()->layers().CollisionMask(layer)) : kAllLayers;
}
bool Collider2D::OverlapBox(Vec2 point, Vec2 size, float angle) const {
    // Comes before fixtures_ and body_ are read, since settling pending colliders can replace
    // them.
    if (world_) world_->PrepareQueries();
    if (fixtures_.empty() || !body_ || !body_->body->IsEnabled()) return false;
    const QueryProbe probe = QueryProbe::Box(size, angle);
    const b2Transform& xf = body_->body->GetTransform();
    // Tests this collider's own shapes directly, without the index, so neither a layer mask nor
    // the trigger setting applies. One overlapping shape is enough.
    for (const b2Fixture* f : fixtures_) {
        QueryShape outline = outlineOf(f, xf);
        if (outline.count > 0 && query_geometry::Overlaps(outline, probe, point)) return true;
    }
    return false;
}

void Physics2D::SyncTransforms() {
    if (world()) world()->SyncTransforms();
}

}  // namespace eng
