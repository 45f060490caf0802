#include "engine/physics/Physics2D.h"

#include <box2d/b2_distance.h>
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

constexpr float kToMeters = 1.0f / kUnitsPerMeter;
b2Vec2 toB2(Vec2 v) { return {v.x * kToMeters, v.y * kToMeters}; }
// Shape casts and overlaps run in canvas units around the query's origin: there the solver's
// skin between polygons (b2_polygonRadius) is a hundredth of a canvas unit, and is corrected.
constexpr float kOverlapSlack = 1e-4f;

struct Query {
    physics_detail::Simulation* sim = nullptr;
    QueryFilter filter;
    uint32_t mask = 0;
    bool triggers = true;
    bool startInside = true;
    const physics_detail::Bvh* trees[64];  // the hierarchies of the mask's layers
    int treeCount = 0;
};

/// Brings the static or the moving hierarchies of the index up to date with their shapes.
void rebuild(physics_detail::Simulation& sim, physics_detail::Bvh (&trees)[32], uint32_t& layers, bool statics) {
    std::vector<physics_detail::QueryItem> items[32];
    for (auto& rec : sim.bodies) {
        const b2Body* body = rec->body;
        if (!body->IsEnabled() || (body->GetType() == b2_staticBody) != statics) continue;
        const b2Transform& xf = body->GetTransform();
        for (const b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) {
            b2AABB box;
            f->GetShape()->ComputeAABB(&box, xf, 0);
            physics_detail::QueryItem it;
            it.fixture = f;
            it.lo = {box.lowerBound.x * kUnitsPerMeter, box.lowerBound.y * kUnitsPerMeter};
            it.hi = {box.upperBound.x * kUnitsPerMeter, box.upperBound.y * kUnitsPerMeter};
            uint32_t layer = f->GetFilterData().categoryBits & 31u;
            it.layerBit = 1u << layer;
            it.sensor = f->IsSensor();
            items[layer].push_back(it);
        }
    }
    layers = 0;
    for (uint32_t l = 0; l < 32; ++l) {
        if (!items[l].empty()) layers |= 1u << l;
        trees[l].Build(std::move(items[l]));
    }
}

bool prepare(const QueryFilter& f, Query& q) {
    PhysicsWorld* w = PhysicsWorld::Current();
    if (!w) return false;
    if (w->settings().autoSyncTransforms) w->SyncTransforms();
    else w->PrepareQueries();
    physics_detail::Simulation& sim = w->impl().spaces[static_cast<int>(f.space)];
    physics_detail::QueryIndex& index = sim.index;
    if (index.staticsBuilt != sim.staticEpoch) {
        rebuild(sim, index.statics, index.staticLayers, true);
        index.staticsBuilt = sim.staticEpoch;
    }
    if (index.moversBuilt != sim.moverEpoch) {
        rebuild(sim, index.movers, index.moverLayers, false);
        index.moversBuilt = sim.moverEpoch;
    }
    q.sim = &sim;
    q.filter = f;
    q.mask = static_cast<uint32_t>(f.layerMask);
    for (uint32_t bits = q.mask & (index.staticLayers | index.moverLayers); bits; bits &= bits - 1) {
        int l = std::countr_zero(bits);
        if ((index.staticLayers >> l) & 1u) q.trees[q.treeCount++] = &index.statics[l];
        if ((index.moverLayers >> l) & 1u) q.trees[q.treeCount++] = &index.movers[l];
    }
    q.triggers = f.triggers == QueryTriggerInteraction::UseGlobal ? w->settings().queriesHitTriggers
                                                                   : f.triggers == QueryTriggerInteraction::Collide;
    q.startInside = w->settings().queriesStartInColliders;
    return true;
}

/// The layer is already checked by the index.
bool accepts(const Query& q, const physics_detail::QueryItem& it) { return q.triggers || !it.sensor; }

template <class F>
void overlapping(const Query& q, Vec2 lo, Vec2 hi, F&& f) {
    for (int i = 0; i < q.treeCount; ++i)
        q.trees[i]->Overlapping(lo, hi, q.mask, [&](const physics_detail::QueryItem& it) {
            if (accepts(q, it)) f(it.fixture);
        });
}

Collider2D* colliderOf(const b2Fixture* f) { return reinterpret_cast<Collider2D*>(const_cast<b2Fixture*>(f)->GetUserData().pointer); }

/// Lower z first, then the older collider: the order of single overlap answers.
bool before(const Collider2D* a, const Collider2D* b) {
    float za = a->transform().position().z, zb = b->transform().position().z;
    if (za != zb) return za < zb;
    return a->GetInstanceID() < b->GetInstanceID();
}

/// Collects the hits of one cast: all of them, or only the nearest (equal distances: the older
/// collider). The body and transform are looked up for the hits that are kept.
class HitSink {
public:
    HitSink(bool all, float length) : all_(all), length_(length) {
        if (all_) list_.reserve(kUsualHits);  // one allocation for what a cast usually meets
    }

    void Add(Collider2D* c, Vec2 point, Vec2 normal, float distance, Vec2 centroid) {
        RaycastHit2D h;
        h.collider = c;
        h.point = point;
        h.normal = normal;
        h.distance = distance;
        h.centroid = centroid;
        if (all_) {
            list_.push_back(h);
        } else if (!best_.collider || distance < best_.distance ||
                   (distance == best_.distance && c->GetInstanceID() < best_.collider->GetInstanceID())) {
            best_ = h;
        }
    }
    bool found() const { return all_ ? !list_.empty() : best_.collider != nullptr; }
    bool all() const { return all_; }
    /// The nearest distance found so far (for stopping a first-hit search early).
    float reach(float current) const { return !all_ && best_.collider ? std::min(current, best_.distance) : current; }

    RaycastHit2D First() {
        finish(best_);
        return best_;
    }
    /// Nearest first, one hit per collider (a polygon may be several solver shapes).
    std::vector<RaycastHit2D> All() {
        std::sort(list_.begin(), list_.end(), [](const RaycastHit2D& a, const RaycastHit2D& b) {
            if (a.distance != b.distance) return a.distance < b.distance;
            return a.collider->GetInstanceID() < b.collider->GetInstanceID();
        });
        size_t w = 0;
        for (size_t i = 0; i < list_.size(); ++i) {
            bool seen = false;
            for (size_t k = 0; k < w && !seen; ++k) seen = list_[k].collider == list_[i].collider;
            if (seen) continue;
            list_[w] = list_[i];
            finish(list_[w++]);
        }
        list_.resize(w);
        return std::move(list_);
    }

private:
    static constexpr size_t kUsualHits = 16;
    void finish(RaycastHit2D& h) const {
        if (!h.collider) return;
        h.rigidbody = h.collider->attachedRigidbody();
        h.transform = h.rigidbody ? &h.rigidbody->transform() : &h.collider->transform();
        h.fraction = length_ > 0 ? h.distance / length_ : 0;
    }
    bool all_;
    float length_;
    RaycastHit2D best_;
    std::vector<RaycastHit2D> list_;
};

void uniqueColliders(std::vector<Collider2D*>& cs) {
    std::sort(cs.begin(), cs.end(), before);
    cs.erase(std::unique(cs.begin(), cs.end()), cs.end());
}

/// A fixture's outline in canvas units relative to `origin`, as a distance proxy.
struct Outline {
    b2Vec2 v[ShapeSet::kMaxPolygonVertices];
    b2DistanceProxy proxy;
    Vec2 lo, hi;

    Outline(const b2Fixture* f, Vec2 origin) {
        const b2Transform& xf = f->GetBody()->GetTransform();
        const b2Shape* s = f->GetShape();
        auto put = [&](int i, const b2Vec2& local) {
            b2Vec2 w = b2Mul(xf, local);
            v[i] = {w.x * kUnitsPerMeter - origin.x, w.y * kUnitsPerMeter - origin.y};
        };
        int n = 0;
        float r = 0;
        switch (s->GetType()) {
            case b2Shape::e_circle: {
                auto* c = static_cast<const b2CircleShape*>(s);
                put(0, c->m_p);
                n = 1;
                r = c->m_radius * kUnitsPerMeter;
                break;
            }
            case b2Shape::e_polygon: {
                auto* p = static_cast<const b2PolygonShape*>(s);
                n = p->m_count;
                for (int i = 0; i < n; ++i) put(i, p->m_vertices[i]);
                break;
            }
            case b2Shape::e_edge: {
                auto* e = static_cast<const b2EdgeShape*>(s);
                put(0, e->m_vertex1);
                put(1, e->m_vertex2);
                n = 2;
                break;
            }
            default: break;
        }
        proxy.m_vertices = v;
        proxy.m_count = n;
        proxy.m_radius = r;
        lo = {kInfinity, kInfinity};
        hi = {-kInfinity, -kInfinity};
        for (int i = 0; i < n; ++i) {
            lo = {std::min(lo.x, v[i].x - r), std::min(lo.y, v[i].y - r)};
            hi = {std::max(hi.x, v[i].x + r), std::max(hi.y, v[i].y + r)};
        }
    }
};

/// The cast or overlap shape, centred on the query's origin.
struct Probe {
    b2Vec2 v[4];
    b2DistanceProxy proxy;
    Vec2 lo, hi;  // bounds around the origin

    static Probe Box(Vec2 size, float angle) {
        Probe p;
        float hx = std::fabs(size.x) * 0.5f, hy = std::fabs(size.y) * 0.5f;
        float r = angle * kDeg2Rad, c = std::cos(r), s = std::sin(r);
        Vec2 corners[4] = {{-hx, -hy}, {hx, -hy}, {hx, hy}, {-hx, hy}};
        p.lo = {kInfinity, kInfinity};
        p.hi = {-kInfinity, -kInfinity};
        for (int i = 0; i < 4; ++i) {
            Vec2 q{c * corners[i].x - s * corners[i].y, s * corners[i].x + c * corners[i].y};
            p.v[i] = {q.x, q.y};
            p.lo = {std::min(p.lo.x, q.x), std::min(p.lo.y, q.y)};
            p.hi = {std::max(p.hi.x, q.x), std::max(p.hi.y, q.y)};
        }
        p.proxy.m_vertices = p.v;
        p.proxy.m_count = 4;
        p.proxy.m_radius = 0;
        return p;
    }
    static Probe Circle(float radius) {
        Probe p;
        float r = std::fabs(radius);
        p.v[0] = {0, 0};
        p.proxy.m_vertices = p.v;
        p.proxy.m_count = 1;
        p.proxy.m_radius = r;
        p.lo = {-r, -r};
        p.hi = {r, r};
        return p;
    }
};

bool boxesOverlap(Vec2 alo, Vec2 ahi, Vec2 blo, Vec2 bhi) {
    return alo.x <= bhi.x && blo.x <= ahi.x && alo.y <= bhi.y && blo.y <= ahi.y;
}

float castLength(float distance) {
    if (!(distance >= 0)) return 0;  // negative or NaN
    return std::min(distance, kMaxCastDistance);
}

void rayHits(Vec2 origin, Vec2 direction, float distance, const QueryFilter& filter, HitSink& sink) {
    Query q;
    if (!prepare(filter, q)) return;
    float len = castLength(distance);
    Vec2 d = direction.normalized();
    const bool moving = d.sqrMagnitude() != 0 && len * kToMeters > 1e-6f;
    const b2Vec2 start = toB2(origin);
    auto inside = [&](const b2Fixture* f) {
        if (f->TestPoint(start)) sink.Add(colliderOf(f), origin, -d, 0, origin);
    };
    // Every hit is kept: the colliders around the origin are met by the sweep itself (their boxes hold the
    // origin), so one walk of the hierarchies finds both kinds. A first-hit cast looks around the origin
    // first, since a collider there ends it.
    const bool insideOnTheWay = sink.all() && moving && q.startInside;
    if (q.startInside && !insideOnTheWay) {
        overlapping(q, origin, origin, inside);
        if (sink.reach(len) <= 0) return;  // nothing is nearer than where it starts
    }
    if (!moving) return;
    b2RayCastInput in;
    in.p1 = start;
    in.p2 = toB2(origin + d * len);
    in.maxFraction = 1;
    for (int i = 0; i < q.treeCount; ++i)
        q.trees[i]->Swept(origin, {}, {}, d, sink.reach(len), q.mask, [&](const physics_detail::QueryItem& it, float) {
            if (accepts(q, it)) {
                if (insideOnTheWay && it.lo.x <= origin.x && it.hi.x >= origin.x && it.lo.y <= origin.y &&
                    it.hi.y >= origin.y)
                    inside(it.fixture);
                b2RayCastOutput out;
                if (it.fixture->RayCast(&out, in, 0)) {
                    float dist = out.fraction * len;
                    Vec2 p = origin + d * dist;
                    sink.Add(colliderOf(it.fixture), p, {out.normal.x, out.normal.y}, dist, p);
                }
            }
            return sink.reach(len);
        });
}

void shapeHits(Vec2 origin, const Probe& probe, Vec2 direction, float distance, const QueryFilter& filter,
               HitSink& sink) {
    Query q;
    if (!prepare(filter, q)) return;
    float len = castLength(distance);
    Vec2 d = direction.normalized();
    bool moving = d.sqrMagnitude() > 0 && len > 0;
    Vec2 travel = moving ? d * len : Vec2{};
    // The swept probe lies in a band along d of half-width w across it: a cheap reject.
    Vec2 across{-d.y, d.x};
    float halfWidth = 0;
    for (int i = 0; i < probe.proxy.m_count; ++i)
        halfWidth = std::max(halfWidth, std::fabs(across.x * probe.v[i].x + across.y * probe.v[i].y));
    halfWidth += probe.proxy.m_radius;
    const float skin = b2_polygonRadius;
    auto test = [&](const b2Fixture* f) {
        Outline a(f, origin);
        if (moving) {
            float mn = kInfinity, mx = -kInfinity;
            for (int i = 0; i < a.proxy.m_count; ++i) {
                float t = across.x * a.v[i].x + across.y * a.v[i].y;
                mn = std::min(mn, t - a.proxy.m_radius);
                mx = std::max(mx, t + a.proxy.m_radius);
            }
            if (mn > halfWidth || mx < -halfWidth) return;
        }
        if (q.startInside && boxesOverlap(a.lo, a.hi, probe.lo, probe.hi)) {
            b2DistanceInput in;
            in.proxyA = a.proxy;
            in.proxyB = probe.proxy;
            in.transformA.SetIdentity();
            in.transformB.SetIdentity();
            in.useRadii = true;
            b2SimplexCache cache;
            cache.count = 0;
            b2DistanceOutput out;
            b2Distance(&out, &cache, &in);
            if (out.distance <= kOverlapSlack) {
                sink.Add(colliderOf(f), {out.pointA.x + origin.x, out.pointA.y + origin.y}, -d, 0, origin);
                return;
            }
        }
        if (!moving) return;
        b2ShapeCastInput in;
        in.proxyA = a.proxy;
        in.proxyB = probe.proxy;
        in.transformA.SetIdentity();
        in.transformB.SetIdentity();
        in.translationB = {travel.x, travel.y};
        b2ShapeCastOutput out;
        if (!b2ShapeCast(&out, &in)) return;
        // The cast stops `sigma` apart; the true surfaces touch at rA + rB.
        float rA = a.proxy.m_radius, rB = probe.proxy.m_radius;
        float rA2 = std::max(rA, skin), rB2 = std::max(rB, skin);
        float sigma = std::max(skin, rA2 + rB2 - skin);
        Vec2 n{out.normal.x, out.normal.y};
        float dist = out.lambda * len;
        float cosine = std::fabs(Vec2::Dot(n, d));
        if (cosine > 0.2f) dist += (sigma - rA - rB) / cosine;
        dist = std::clamp(dist, 0.0f, len);
        Vec2 p{out.point.x + (rA - rA2) * n.x + origin.x, out.point.y + (rA - rA2) * n.y + origin.y};
        sink.Add(colliderOf(f), p, n, dist, origin + d * dist);
    };
    for (int i = 0; i < q.treeCount; ++i) {
        float reach = moving ? sink.reach(len) : 0;
        if (moving && reach <= 0) break;
        q.trees[i]->Swept(origin, probe.lo, probe.hi, moving ? d : Vec2{1, 0}, reach, q.mask,
                          [&](const physics_detail::QueryItem& it, float) {
                              if (accepts(q, it)) test(it.fixture);
                              return moving ? sink.reach(len) : 0.0f;
                          });
    }
}

std::vector<Collider2D*> overlapShape(Vec2 origin, const Probe& probe, const QueryFilter& filter) {
    std::vector<Collider2D*> out;
    Query q;
    if (!prepare(filter, q)) return out;
    overlapping(q, origin + probe.lo, origin + probe.hi, [&](const b2Fixture* f) {
        Outline a(f, origin);
        if (!boxesOverlap(a.lo, a.hi, probe.lo, probe.hi)) return;
        b2DistanceInput in;
        in.proxyA = a.proxy;
        in.proxyB = probe.proxy;
        in.transformA.SetIdentity();
        in.transformB.SetIdentity();
        in.useRadii = true;
        b2SimplexCache cache;
        cache.count = 0;
        b2DistanceOutput o;
        b2Distance(&o, &cache, &in);
        if (o.distance <= kOverlapSlack) out.push_back(colliderOf(f));
    });
    uniqueColliders(out);
    return out;
}

std::vector<Collider2D*> overlapPoint(Vec2 point, const QueryFilter& filter) {
    std::vector<Collider2D*> out;
    Query q;
    if (!prepare(filter, q)) return out;
    b2Vec2 p = toB2(point);
    overlapping(q, point, point, [&](const b2Fixture* f) {
        if (f->TestPoint(p)) out.push_back(colliderOf(f));
    });
    uniqueColliders(out);
    return out;
}

Collider2D* first(const std::vector<Collider2D*>& cs) { return cs.empty() ? nullptr : cs.front(); }

PhysicsWorld* world() { return PhysicsWorld::Current(); }

}  // namespace

RaycastHit2D Physics2D::Raycast(Vec2 origin, Vec2 direction, float distance, const QueryFilter& filter) {
    HitSink sink(false, castLength(distance));
    rayHits(origin, direction, distance, filter, sink);
    return sink.First();
}

std::vector<RaycastHit2D> Physics2D::RaycastAll(Vec2 origin, Vec2 direction, float distance, const QueryFilter& filter) {
    HitSink sink(true, castLength(distance));
    rayHits(origin, direction, distance, filter, sink);
    return sink.All();
}

RaycastHit2D Physics2D::Linecast(Vec2 start, Vec2 end, const QueryFilter& filter) {
    return Raycast(start, end - start, (end - start).magnitude(), filter);
}

std::vector<RaycastHit2D> Physics2D::LinecastAll(Vec2 start, Vec2 end, const QueryFilter& filter) {
    return RaycastAll(start, end - start, (end - start).magnitude(), filter);
}

RaycastHit2D Physics2D::BoxCast(Vec2 origin, Vec2 size, float angle, Vec2 direction, float distance,
                                const QueryFilter& filter) {
    HitSink sink(false, castLength(distance));
    shapeHits(origin, Probe::Box(size, angle), direction, distance, filter, sink);
    return sink.First();
}

std::vector<RaycastHit2D> Physics2D::BoxCastAll(Vec2 origin, Vec2 size, float angle, Vec2 direction, float distance,
                                                const QueryFilter& filter) {
    HitSink sink(true, castLength(distance));
    shapeHits(origin, Probe::Box(size, angle), direction, distance, filter, sink);
    return sink.All();
}

RaycastHit2D Physics2D::CircleCast(Vec2 origin, float radius, Vec2 direction, float distance, const QueryFilter& filter) {
    HitSink sink(false, castLength(distance));
    shapeHits(origin, Probe::Circle(radius), direction, distance, filter, sink);
    return sink.First();
}

std::vector<RaycastHit2D> Physics2D::CircleCastAll(Vec2 origin, float radius, Vec2 direction, float distance,
                                                   const QueryFilter& filter) {
    HitSink sink(true, castLength(distance));
    shapeHits(origin, Probe::Circle(radius), direction, distance, filter, sink);
    return sink.All();
}

Collider2D* Physics2D::OverlapPoint(Vec2 point, const QueryFilter& filter) { return first(overlapPoint(point, filter)); }

std::vector<Collider2D*> Physics2D::OverlapPointAll(Vec2 point, const QueryFilter& filter) {
    return overlapPoint(point, filter);
}

Collider2D* Physics2D::OverlapBox(Vec2 point, Vec2 size, float angle, const QueryFilter& filter) {
    return first(overlapShape(point, Probe::Box(size, angle), filter));
}

std::vector<Collider2D*> Physics2D::OverlapBoxAll(Vec2 point, Vec2 size, float angle, const QueryFilter& filter) {
    return overlapShape(point, Probe::Box(size, angle), filter);
}

Collider2D* Physics2D::OverlapCircle(Vec2 point, float radius, const QueryFilter& filter) {
    return first(overlapShape(point, Probe::Circle(radius), filter));
}

std::vector<Collider2D*> Physics2D::OverlapCircleAll(Vec2 point, float radius, const QueryFilter& filter) {
    return overlapShape(point, Probe::Circle(radius), filter);
}

Vec2 Physics2D::gravity() { return world() ? world()->settings().gravity : Vec2{}; }
void Physics2D::SetGravity(Vec2 g) {
    if (world()) world()->SetGravity(g);
}
bool Physics2D::queriesHitTriggers() { return world() ? world()->settings().queriesHitTriggers : true; }
void Physics2D::SetQueriesHitTriggers(bool hit) {
    if (world()) world()->SetQueriesHitTriggers(hit);
}
bool Physics2D::queriesStartInColliders() { return world() ? world()->settings().queriesStartInColliders : true; }
void Physics2D::SetQueriesStartInColliders(bool start) {
    if (world()) world()->SetQueriesStartInColliders(start);
}
bool Physics2D::autoSyncTransforms() { return world() && world()->settings().autoSyncTransforms; }
void Physics2D::SetAutoSyncTransforms(bool sync) {
    if (world()) world()->SetAutoSyncTransforms(sync);
}
void Physics2D::IgnoreLayerCollision(int a, int b, bool ignore) {
    if (world()) world()->SetLayerCollision(a, b, !ignore);
}
bool Physics2D::GetIgnoreLayerCollision(int a, int b) { return world() && !world()->layers().Collides(a, b); }
int Physics2D::GetLayerCollisionMask(int layer) {
    return world() ? static_cast<int>(world()->layers().CollisionMask(layer)) : kAllLayers;
}
void Physics2D::SyncTransforms() {
    if (world()) world()->SyncTransforms();
}

}  // namespace eng
