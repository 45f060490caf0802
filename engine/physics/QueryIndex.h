#pragma once
// The index the queries search (internal to engine/physics): bounding-volume hierarchies of the
// solver shapes of one simulation, one per layer, so a query visits only the layers of its
// mask. Static shapes and moving ones are kept apart: the static hierarchies are rebuilt when
// statics change, the moving ones at most once per step, both only when a query comes.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"

class b2Fixture;

namespace eng::physics_detail {

struct QueryItem {
    const b2Fixture* fixture = nullptr;
    Vec2 lo, hi;  // canvas units
    uint32_t layerBit = 0;
    bool sensor = false;
};

class Bvh {
public:
    void Build(std::vector<QueryItem>&& items);
    bool empty() const { return items_.empty(); }

    /// Calls f(item) for every item whose box overlaps [lo, hi] and whose layer is in mask.
    template <class F> void Overlapping(Vec2 lo, Vec2 hi, uint32_t mask, F&& f) const {
        if (nodes_.empty() || !(nodes_[0].layers & mask)) return;
        int stack[64];
        int top = 0;
        stack[top++] = 0;
        while (top) {
            const Node& n = nodes_[static_cast<size_t>(stack[--top])];
            if (!(n.layers & mask) || n.lo.x > hi.x || n.hi.x < lo.x || n.lo.y > hi.y || n.hi.y < lo.y) continue;
            if (n.count) {
                for (int i = n.first; i < n.first + n.count; ++i) {
                    const QueryItem& it = items_[static_cast<size_t>(i)];
                    if ((it.layerBit & mask) && it.lo.x <= hi.x && it.hi.x >= lo.x && it.lo.y <= hi.y && it.hi.y >= lo.y) f(it);
                }
            } else {
                stack[top++] = n.left;
                stack[top++] = n.left + 1;
            }
        }
    }

    /// Sweeps the box [origin + lo, origin + hi] along dir (unit) from 0 to maxT; calls
    /// f(item, entry) for each item it may meet, nearest boxes first. f returns the distance to
    /// keep searching (maxT, or less to stop at a hit found). A zero box is a ray.
    template <class F> void Swept(Vec2 origin, Vec2 lo, Vec2 hi, Vec2 dir, float maxT, uint32_t mask, F&& f) const {
        if (nodes_.empty() || !(nodes_[0].layers & mask)) return;
        Vec2 inv{dir.x != 0 ? 1.0f / dir.x : kInfinity, dir.y != 0 ? 1.0f / dir.y : kInfinity};
        struct Entry {
            int node;
            float t;
        };
        Entry stack[64];
        int top = 0;
        float t0;
        if (!slab(nodes_[0], origin, lo, hi, dir, inv, maxT, t0)) return;
        stack[top++] = {0, t0};
        while (top) {
            Entry e = stack[--top];
            if (e.t > maxT) continue;
            const Node& n = nodes_[static_cast<size_t>(e.node)];
            if (n.count) {
                for (int i = n.first; i < n.first + n.count; ++i) {
                    const QueryItem& it = items_[static_cast<size_t>(i)];
                    if (!(it.layerBit & mask)) continue;
                    float t;
                    if (slabItem(it, origin, lo, hi, dir, inv, maxT, t)) maxT = std::min(maxT, f(it, t));
                }
                continue;
            }
            float ta, tb;
            const Node& a = nodes_[static_cast<size_t>(n.left)];
            const Node& b = nodes_[static_cast<size_t>(n.left + 1)];
            bool ha = (a.layers & mask) && slab(a, origin, lo, hi, dir, inv, maxT, ta);
            bool hb = (b.layers & mask) && slab(b, origin, lo, hi, dir, inv, maxT, tb);
            // Push the farther first so the nearer is searched first.
            if (ha && hb) {
                if (ta <= tb) {
                    stack[top++] = {n.left + 1, tb};
                    stack[top++] = {n.left, ta};
                } else {
                    stack[top++] = {n.left, ta};
                    stack[top++] = {n.left + 1, tb};
                }
            } else if (ha) {
                stack[top++] = {n.left, ta};
            } else if (hb) {
                stack[top++] = {n.left + 1, tb};
            }
        }
    }

private:
    static constexpr float kInfinity = 3.4e38f;
    struct Node {
        Vec2 lo, hi;
        uint32_t layers = 0;
        int left = -1;  // children at left and left + 1
        int first = 0, count = 0;
    };
    int build(int index, int first, int count);
    /// Entry distance of the swept box into the item's or node's box grown by it, if within
    /// [0, maxT]. The direction's zero components are tested as slabs the sweep stays in.
    static bool slabBox(Vec2 blo, Vec2 bhi, Vec2 o, Vec2 lo, Vec2 hi, Vec2 dir, Vec2 inv, float maxT, float& t) {
        float tmin = 0, tmax = maxT;
        float lx = blo.x - hi.x - o.x, hx = bhi.x - lo.x - o.x;
        if (dir.x != 0) {
            float t1 = lx * inv.x, t2 = hx * inv.x;
            tmin = std::max(tmin, std::min(t1, t2));
            tmax = std::min(tmax, std::max(t1, t2));
        } else if (lx > 0 || hx < 0) {
            return false;
        }
        float ly = blo.y - hi.y - o.y, hy = bhi.y - lo.y - o.y;
        if (dir.y != 0) {
            float t1 = ly * inv.y, t2 = hy * inv.y;
            tmin = std::max(tmin, std::min(t1, t2));
            tmax = std::min(tmax, std::max(t1, t2));
        } else if (ly > 0 || hy < 0) {
            return false;
        }
        t = tmin;
        return tmin <= tmax;
    }
    static bool slab(const Node& n, Vec2 o, Vec2 lo, Vec2 hi, Vec2 dir, Vec2 inv, float maxT, float& t) {
        return slabBox(n.lo, n.hi, o, lo, hi, dir, inv, maxT, t);
    }
    static bool slabItem(const QueryItem& it, Vec2 o, Vec2 lo, Vec2 hi, Vec2 dir, Vec2 inv, float maxT, float& t) {
        return slabBox(it.lo, it.hi, o, lo, hi, dir, inv, maxT, t);
    }

    std::vector<Node> nodes_;
    std::vector<QueryItem> items_;
};

/// The hierarchies of one simulation and the change counts they were built at.
struct QueryIndex {
    Bvh statics[32], movers[32];
    uint32_t staticLayers = 0, moverLayers = 0;  // layers that have shapes
    uint64_t staticsBuilt = ~0ull, moversBuilt = ~0ull;
};

}  // namespace eng::physics_detail
