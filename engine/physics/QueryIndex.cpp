/*
 * Builds a four-way box hierarchy over the items and keeps it usable while shapes move or go.
 * Finish lets build reorder the items by recursive median splits, then records their slots so that
 * Strike can blank one directly. Refit recomputes the boxes from the items upward.
 * QueryIndex::Removed finds a solver shape's item through moverPlaces and strikes it. Item numbers
 * taken before Finish do not survive the reordering.
 */
#include "engine/physics/QueryIndex.h"

namespace eng::physics_detail {

void Bvh::Finish() {
    nodes_.clear();
    treeItems_ = items_.size();
    struck_ = 0;
    leafOf_.assign(items_.size(), -1);
    if (items_.empty()) return;
    nodes_.reserve(items_.size() / 2 + 2);
    build(0, static_cast<int>(items_.size()));
    // A negative slot is ~item. Item 5 in slot 3 of node 2 is recorded as 2 * 4 + 3 = 11, which
    // Strike takes apart with / 4 and % 4.
    for (size_t n = 0; n < nodes_.size(); ++n)
        for (int r = 0; r < 4; ++r)
            if (nodes_[n].slot[r] < 0)
                leafOf_[static_cast<size_t>(~nodes_[n].slot[r])] = static_cast<int>(n * 4) + r;
}

void Bvh::Strike(int item) {
    QueryItem& it = items_[static_cast<size_t>(item)];
    // A repeated strike stops here, so struck_ counts an item once.
    if (!it.layerBit) return;
    it.layerBit = 0;
    // Loose items have no leaf, and loose() counts them already.
    if (static_cast<size_t>(item) < treeItems_) {
        ++struck_;
        const int leaf = leafOf_[static_cast<size_t>(item)];
        nodes_[static_cast<size_t>(leaf / 4)].layers[leaf % 4] = 0;  // the query skips the slot
    }
}

void Bvh::Refit() {
    // A node's children come after it: from the last node back, each slot takes its item's box or
    // its child's bounds.
    for (size_t k = nodes_.size(); k-- > 0;) {
        Node& n = nodes_[k];
        for (int r = 0; r < 4; ++r) {
            const int slot = n.slot[r];
            Vec2 lo{kInfinity, kInfinity}, hi{-kInfinity, -kInfinity};
            uint32_t layers = 0;
            // Slot 0 means empty: node 0 is the root, never a child, and item 0 is stored as -1.
            if (slot > 0) {
                bounds(nodes_[static_cast<size_t>(slot)], lo, hi, layers);
            } else if (slot < 0) {
                const QueryItem& it = items_[static_cast<size_t>(~slot)];
                // A struck item keeps the inverted box and no layers, so bounds leaves it out of
                // the ancestors' boxes.
                if (it.layerBit) {
                    lo = it.lo;
                    hi = it.hi;
                    layers = it.layerBit;
                }
            }
            n.lox[r] = lo.x;
            n.loy[r] = lo.y;
            n.hix[r] = hi.x;
            n.hiy[r] = hi.y;
            n.layers[r] = layers;
        }
    }
}

void QueryIndex::Removed(const void* fixture) {
    // The shape may still be waiting in added, without a place in any hierarchy.
    std::erase(added, fixture);
    auto at = moverPlaces.find(fixture);
    if (at == moverPlaces.end()) return;
    // Striking moves no items, so the numbers in the other moverPlaces entries stay valid.
    movers[at->second.layer].Strike(at->second.item);
    moverPlaces.erase(at);
}

int Bvh::split(int first, int count) {
    Vec2 lo{kInfinity, kInfinity}, hi{-kInfinity, -kInfinity};
    for (int i = first; i < first + count; ++i) {
        const QueryItem& it = items_[static_cast<size_t>(i)];
        Vec2 c = (it.lo + it.hi) * 0.5f;
        lo = {std::min(lo.x, c.x), std::min(lo.y, c.y)};
        hi = {std::max(hi.x, c.x), std::max(hi.y, c.y)};
    }
    bool alongY = (hi.y - lo.y) > (hi.x - lo.x);
    int half = count / 2;
    auto begin = items_.begin() + first;
    // lo + hi is twice the centre, which orders the same. The cut is by count, so even identical
    // boxes are divided.
    std::nth_element(begin, begin + half, begin + count, [alongY](const QueryItem& a, const QueryItem& b) {
        return alongY ? a.lo.y + a.hi.y < b.lo.y + b.hi.y : a.lo.x + a.hi.x < b.lo.x + b.hi.x;
    });
    return half;
}

void Bvh::bounds(const Node& n, Vec2& lo, Vec2& hi, uint32_t& layers) {
    lo = {kInfinity, kInfinity};
    hi = {-kInfinity, -kInfinity};
    layers = 0;
    for (int i = 0; i < 4; ++i) {
        if (!n.layers[i]) continue;
        lo = {std::min(lo.x, n.lox[i]), std::min(lo.y, n.loy[i])};
        hi = {std::max(hi.x, n.hix[i]), std::max(hi.y, n.hiy[i])};
        layers |= n.layers[i];
    }
}

int Bvh::build(int first, int count) {
    // Taken before the children are built, so a parent's index is lower than theirs, as Refit's
    // backward pass needs.
    int index = static_cast<int>(nodes_.size());
    nodes_.emplace_back();
    // Four ranges: each item alone when there are at most four, else the halves of each half.
    int starts[4], counts[4], ranges = 0;
    if (count <= 4) {
        for (int i = 0; i < count; ++i) starts[ranges] = first + i, counts[ranges++] = 1;
    } else {
        // Five items give half 2, quarter 1 and last 1: ranges of 1, 1, 1 and 2, the pair becoming
        // a child node. With more than four items no range is empty.
        int half = split(first, count);
        int quarter = split(first, half), last = split(first + half, count - half);
        starts[0] = first, counts[0] = quarter;
        starts[1] = first + quarter, counts[1] = half - quarter;
        starts[2] = first + half, counts[2] = last;
        starts[3] = first + half + last, counts[3] = count - half - last;
        ranges = 4;
    }
    for (int r = 0; r < 4; ++r) {
        Vec2 lo{kInfinity, kInfinity}, hi{-kInfinity, -kInfinity};
        uint32_t layers = 0;
        int slot = 0;
        if (r < ranges && counts[r] == 1) {
            const QueryItem& it = items_[static_cast<size_t>(starts[r])];
            lo = it.lo;
            hi = it.hi;
            layers = it.layerBit;
            slot = ~starts[r];
        } else if (r < ranges) {
            slot = build(starts[r], counts[r]);
            bounds(nodes_[static_cast<size_t>(slot)], lo, hi, layers);
        }
        Node& n = nodes_[static_cast<size_t>(index)];  // the vector may have grown
        n.lox[r] = lo.x;
        n.loy[r] = lo.y;
        n.hix[r] = hi.x;
        n.hiy[r] = hi.y;
        n.layers[r] = layers;
        n.slot[r] = slot;
    }
    return index;
}

}  // namespace eng::physics_detail
