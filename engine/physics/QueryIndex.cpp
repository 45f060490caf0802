#include "engine/physics/QueryIndex.h"

namespace eng::physics_detail {

namespace {
constexpr int kLeafSize = 4;
}

void Bvh::Build(std::vector<QueryItem>&& items) {
    items_ = std::move(items);
    nodes_.clear();
    if (items_.empty()) return;
    nodes_.reserve(items_.size() / 2 + 2);
    nodes_.emplace_back();
    build(0, 0, static_cast<int>(items_.size()));
}

int Bvh::build(int index, int first, int count) {
    Vec2 lo{kInfinity, kInfinity}, hi{-kInfinity, -kInfinity}, clo = lo, chi = hi;
    uint32_t layers = 0;
    for (int i = first; i < first + count; ++i) {
        const QueryItem& it = items_[static_cast<size_t>(i)];
        lo = {std::min(lo.x, it.lo.x), std::min(lo.y, it.lo.y)};
        hi = {std::max(hi.x, it.hi.x), std::max(hi.y, it.hi.y)};
        Vec2 c = (it.lo + it.hi) * 0.5f;
        clo = {std::min(clo.x, c.x), std::min(clo.y, c.y)};
        chi = {std::max(chi.x, c.x), std::max(chi.y, c.y)};
        layers |= it.layerBit;
    }
    {
        Node& n = nodes_[static_cast<size_t>(index)];
        n.lo = lo;
        n.hi = hi;
        n.layers = layers;
    }
    if (count <= kLeafSize) {
        Node& n = nodes_[static_cast<size_t>(index)];
        n.first = first;
        n.count = count;
        return index;
    }
    // Split at the median centre along the longer spread: the tree stays balanced.
    bool alongY = (chi.y - clo.y) > (chi.x - clo.x);
    int half = count / 2;
    auto begin = items_.begin() + first;
    std::nth_element(begin, begin + half, begin + count, [alongY](const QueryItem& a, const QueryItem& b) {
        return alongY ? a.lo.y + a.hi.y < b.lo.y + b.hi.y : a.lo.x + a.hi.x < b.lo.x + b.hi.x;
    });
    int left = static_cast<int>(nodes_.size());
    nodes_.emplace_back();
    nodes_.emplace_back();
    nodes_[static_cast<size_t>(index)].left = left;
    build(left, first, half);
    build(left + 1, first + half, count - half);
    return index;
}

}  // namespace eng::physics_detail
