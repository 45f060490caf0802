#pragma once
// The index the queries search (internal to engine/physics): bounding-volume hierarchies of the
// solver shapes of one simulation, one per layer, so a query visits only the layers of its
// mask. Static shapes and moving ones are kept apart: the static hierarchies are rebuilt when
// statics change. The moving ones are rebuilt when shapes change in a way the index cannot follow;
// otherwise their boxes are refitted in place after a step moved them (the tree's shape kept), a
// shape that appears goes into a short list searched one by one, and one that goes is struck off,
// until a rebuild folds them in. All of it happens only when a query comes.
#include <algorithm>
#include <bit>
#include <cstdint>
#include <unordered_map>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engine/core/Math.h"
#include "engine/physics/QueryShape.h"

namespace eng {
class Collider2D;
class Rigidbody2D;
class Transform;
}  // namespace eng

namespace eng::physics_detail {

/// One solver shape: whose it is, as a hit names it, and its box.
struct QueryItem {
    Collider2D* collider = nullptr;
    Rigidbody2D* rigidbody = nullptr;  // the collider's attached body
    Transform* transform = nullptr;    // the body's, or the collider's own without one
    const void* fixture = nullptr;     // the solver shape
    Vec2 lo, hi;                       // canvas units
    uint32_t layerBit = 0;             // 0 once struck off
    bool sensor = false;
    int shape = 0;  // in the hierarchy's outlines

    bool BoxTouches(Vec2 boxLo, Vec2 boxHi) const {
        return lo.x <= boxHi.x && hi.x >= boxLo.x && lo.y <= boxHi.y && hi.y >= boxLo.y;
    }
};

/// A hierarchy of four-way nodes: each slot of a node holds a child node or one item, and a
/// node's four slots are tested against a query at once.
class Bvh {
public:
    /// Filled anew (keeping its memory): Clear, Add each shape, Finish.
    void Clear() {
        items_.clear();
        shapes_.clear();
        nodes_.clear();
        leafOf_.clear();
        treeItems_ = 0;
        struck_ = 0;
    }
    void Add(QueryItem item, const QueryShape& shape) {
        item.shape = static_cast<int>(shapes_.size());
        items_.push_back(item);
        shapes_.push_back(shape);
    }
    void Finish();
    bool empty() const { return items_.empty(); }

    /// After Finish: a shape outside the tree, searched one by one until the next rebuild; its place.
    int Append(QueryItem item, const QueryShape& shape) {
        Add(item, shape);
        return static_cast<int>(items_.size()) - 1;
    }
    /// Strikes an item off (its shape is gone): no query meets it again.
    void Strike(int item);
    /// The items and their outlines, for refitting: set each live item's box and outline, then Refit.
    std::vector<QueryItem>& items() { return items_; }
    QueryShape& shapeOf(const QueryItem& item) { return shapes_[static_cast<size_t>(item.shape)]; }
    /// The nodes' boxes made to hold their items' boxes again (the tree's shape kept).
    void Refit();
    /// Items outside the tree and items struck off: a rebuild is due when they grow many.
    size_t loose() const { return items_.size() - treeItems_ + struck_; }
    size_t size() const { return items_.size(); }

    /// Calls f(item, shape) for every item whose box overlaps [lo, hi] and whose layer is in mask.
    template <class F>
    void Overlapping(Vec2 lo, Vec2 hi, uint32_t mask, F&& f) const {
        int stack[kStackSize];
        int top = 0;
        if (!nodes_.empty()) stack[top++] = 0;
        while (top) {
            const Node& n = nodes_[static_cast<size_t>(stack[--top])];
            for (unsigned hits = overlappingSlots(n, lo, hi, mask); hits; hits &= hits - 1) {
                int slot = n.slot[std::countr_zero(hits)];
                if (slot >= 0)
                    stack[top++] = slot;
                else
                    visit(~slot, f);
            }
        }
        for (size_t i = treeItems_; i < items_.size(); ++i) {
            const QueryItem& it = items_[i];
            if ((it.layerBit & mask) && it.BoxTouches(lo, hi)) visit(static_cast<int>(i), f);
        }
    }

    /// Sweeps the box [origin + lo, origin + hi] along dir (unit) from 0 to maxT; calls
    /// f(item, shape) for each item it may meet, nearer nodes first. f returns the distance to
    /// keep searching (maxT, or less to stop at a hit found). A zero box is a ray.
    template <class F>
    void Swept(Vec2 origin, Vec2 lo, Vec2 hi, Vec2 dir, float maxT, uint32_t mask, F&& f) const {
        const Sweep sweep = sweepOf(origin, lo, hi, dir);
        for (size_t i = treeItems_; i < items_.size(); ++i) {
            const QueryItem& it = items_[i];
            if ((it.layerBit & mask) && sweptEntry(sweep, it.lo, it.hi, maxT))
                maxT = std::min(maxT, visit(static_cast<int>(i), f));
        }
        if (nodes_.empty()) return;
        struct Entry {
            int node;
            float t;
        };
        Entry stack[kStackSize];
        int top = 0;
        stack[top++] = {0, 0};
        while (top) {
            Entry e = stack[--top];
            if (e.t > maxT) continue;
            const Node& n = nodes_[static_cast<size_t>(e.node)];
            float t[4];
            const int base = top;
            for (unsigned hits = sweptSlots(n, sweep, maxT, mask, t); hits; hits &= hits - 1) {
                int i = std::countr_zero(hits);
                int slot = n.slot[i];
                if (slot >= 0) {
                    // The node's children go on the stack farthest first: the nearest is searched first.
                    int k = top++;
                    for (; k > base && stack[k - 1].t < t[i]; --k) stack[k] = stack[k - 1];
                    stack[k] = {slot, t[i]};
                } else if (t[i] <= maxT) {
                    maxT = std::min(maxT, visit(~slot, f));
                }
            }
        }
    }

private:
    // Balanced by median splits: the depth stays under 16 levels of four for any count that
    // fits in memory, and the stack holds at most three waiting slots a level.
    static constexpr int kStackSize = 64;
    static constexpr float kInfinity = 3.4e38f;

    struct alignas(16) Node {
        float lox[4], loy[4], hix[4], hiy[4];
        uint32_t layers[4];  // 0 for an empty slot
        int slot[4];         // a child node's index, or ~index of an item
    };
    /// A sweep's constants: the origin less the probe's far and near sides, and the inverted
    /// direction (a zero component is a huge one, so that its slab needs no branch).
    struct Sweep {
        float nearX, nearY, farX, farY, invX, invY;
    };
    static Sweep sweepOf(Vec2 origin, Vec2 lo, Vec2 hi, Vec2 dir) {
        auto inverse = [](float c) { return c != 0 ? 1.0f / c : 1e30f; };
        return {origin.x + hi.x, origin.y + hi.y, origin.x + lo.x,
                origin.y + lo.y, inverse(dir.x),  inverse(dir.y)};
    }
    /// The slots whose boxes the sweep enters within [0, maxT] (bit i for slot i), with their
    /// entry distances.
    static unsigned sweptSlots(const Node& n, const Sweep& s, float maxT, uint32_t mask, float (&t)[4]);
    static unsigned overlappingSlots(const Node& n, Vec2 lo, Vec2 hi, uint32_t mask);
    /// Whether the sweep enters the box [lo, hi] within [0, maxT].
    static bool sweptEntry(const Sweep& s, Vec2 lo, Vec2 hi, float maxT) {
        float x1 = (lo.x - s.nearX) * s.invX, x2 = (hi.x - s.farX) * s.invX;
        float y1 = (lo.y - s.nearY) * s.invY, y2 = (hi.y - s.farY) * s.invY;
        float enter = std::max(std::max(std::min(x1, x2), std::min(y1, y2)), 0.0f);
        return enter <= std::min(std::min(std::max(x1, x2), std::max(y1, y2)), maxT);
    }

    template <class F>
    decltype(auto) visit(int item, F& f) const {
        const QueryItem& it = items_[static_cast<size_t>(item)];
        return f(it, shapes_[static_cast<size_t>(it.shape)]);
    }
    int build(int first, int count);
    /// Splits the items [first, first + count) at the median of their centres along the longer spread.
    int split(int first, int count);
    static void bounds(const Node& n, Vec2& lo, Vec2& hi, uint32_t& layers);

    std::vector<Node> nodes_;
    std::vector<QueryItem> items_;
    std::vector<QueryShape> shapes_;
    std::vector<int> leafOf_;  // per tree item: its node * 4 + slot
    size_t treeItems_ = 0;     // items [0, treeItems_) are in the tree, the rest loose
    size_t struck_ = 0;
};

#if defined(__SSE2__)
inline unsigned Bvh::sweptSlots(const Node& n, const Sweep& s, float maxT, uint32_t mask, float (&t)[4]) {
    __m128 invX = _mm_set1_ps(s.invX), invY = _mm_set1_ps(s.invY);
    __m128 x1 = _mm_mul_ps(_mm_sub_ps(_mm_load_ps(n.lox), _mm_set1_ps(s.nearX)), invX);
    __m128 x2 = _mm_mul_ps(_mm_sub_ps(_mm_load_ps(n.hix), _mm_set1_ps(s.farX)), invX);
    __m128 y1 = _mm_mul_ps(_mm_sub_ps(_mm_load_ps(n.loy), _mm_set1_ps(s.nearY)), invY);
    __m128 y2 = _mm_mul_ps(_mm_sub_ps(_mm_load_ps(n.hiy), _mm_set1_ps(s.farY)), invY);
    __m128 enter = _mm_max_ps(_mm_max_ps(_mm_min_ps(x1, x2), _mm_min_ps(y1, y2)), _mm_setzero_ps());
    __m128 leave = _mm_min_ps(_mm_min_ps(_mm_max_ps(x1, x2), _mm_max_ps(y1, y2)), _mm_set1_ps(maxT));
    _mm_storeu_ps(t, enter);
    __m128i layers = _mm_and_si128(_mm_load_si128(reinterpret_cast<const __m128i*>(n.layers)),
                                   _mm_set1_epi32(static_cast<int>(mask)));
    unsigned none = static_cast<unsigned>(
        _mm_movemask_ps(_mm_castsi128_ps(_mm_cmpeq_epi32(layers, _mm_setzero_si128()))));
    return static_cast<unsigned>(_mm_movemask_ps(_mm_cmple_ps(enter, leave))) & ~none & 15u;
}

inline unsigned Bvh::overlappingSlots(const Node& n, Vec2 lo, Vec2 hi, uint32_t mask) {
    __m128 apart = _mm_or_ps(_mm_or_ps(_mm_cmpgt_ps(_mm_load_ps(n.lox), _mm_set1_ps(hi.x)),
                                       _mm_cmplt_ps(_mm_load_ps(n.hix), _mm_set1_ps(lo.x))),
                             _mm_or_ps(_mm_cmpgt_ps(_mm_load_ps(n.loy), _mm_set1_ps(hi.y)),
                                       _mm_cmplt_ps(_mm_load_ps(n.hiy), _mm_set1_ps(lo.y))));
    __m128i layers = _mm_and_si128(_mm_load_si128(reinterpret_cast<const __m128i*>(n.layers)),
                                   _mm_set1_epi32(static_cast<int>(mask)));
    unsigned none = static_cast<unsigned>(
        _mm_movemask_ps(_mm_castsi128_ps(_mm_cmpeq_epi32(layers, _mm_setzero_si128()))));
    return ~static_cast<unsigned>(_mm_movemask_ps(apart)) & ~none & 15u;
}
#else
inline unsigned Bvh::sweptSlots(const Node& n, const Sweep& s, float maxT, uint32_t mask, float (&t)[4]) {
    unsigned hits = 0;
    for (int i = 0; i < 4; ++i) {
        float x1 = (n.lox[i] - s.nearX) * s.invX, x2 = (n.hix[i] - s.farX) * s.invX;
        float y1 = (n.loy[i] - s.nearY) * s.invY, y2 = (n.hiy[i] - s.farY) * s.invY;
        t[i] = std::max(std::max(std::min(x1, x2), std::min(y1, y2)), 0.0f);
        float leave = std::min(std::min(std::max(x1, x2), std::max(y1, y2)), maxT);
        if ((n.layers[i] & mask) && t[i] <= leave) hits |= 1u << i;
    }
    return hits;
}

inline unsigned Bvh::overlappingSlots(const Node& n, Vec2 lo, Vec2 hi, uint32_t mask) {
    unsigned hits = 0;
    for (int i = 0; i < 4; ++i)
        if ((n.layers[i] & mask) && n.lox[i] <= hi.x && n.hix[i] >= lo.x && n.loy[i] <= hi.y &&
            n.hiy[i] >= lo.y)
            hits |= 1u << i;
    return hits;
}
#endif

/// The hierarchies of one simulation and the change counts they were built at.
struct QueryIndex {
    Bvh statics[32], movers[32];
    uint32_t staticLayers = 0, moverLayers = 0;  // layers that have shapes
    uint64_t staticsBuilt = ~0ull, moversBuilt = ~0ull, moversFitted = ~0ull;
    int refits = 0;  // since the movers were last rebuilt
    /// Where each moving solver shape stands: its layer's hierarchy and its item there.
    struct Place {
        uint32_t layer;
        int item;
    };
    std::unordered_map<const void*, Place> moverPlaces;
    /// Moving solver shapes made since the movers were built, to be added when a query comes.
    std::vector<const void*> added;

    /// A moving solver shape was made (the index adds it when a query comes).
    void Added(const void* fixture) { added.push_back(fixture); }
    /// A solver shape is about to go: the index forgets it now.
    void Removed(const void* fixture);
};

}  // namespace eng::physics_detail
