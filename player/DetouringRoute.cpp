/*
 * Searches the waypoint graph from the target's end back towards the asker. SearchDetouringRoute
 * takes starting points in order of distance from the target, and each one the target sees begins
 * a depth-first walk in Search::from. The blocked list is shared by these walks, so a later one
 * does not enter what an earlier one has used up.
 */
#include "player/DetouringRoute.h"

#include <algorithm>
#include <limits>

namespace {
struct Search {
    const OrderedMap<int, DetouringNode>& nodes;
    eng::Vec2 start;
    float tolerance;
    const DetouringSight& sight;
    /// Waypoints already expanded (or being expanded) in this question.
    std::vector<int> blocked;

    bool isBlocked(int seq) const { return std::find(blocked.begin(), blocked.end(), seq) != blocked.end(); }

    // seq must be a key of nodes and already in blocked; otherwise a cycle could lead back into
    // it.
    std::optional<int> from(int seq) {
        const DetouringNode& w = nodes.At(seq);
        if (eng::Vec2::Distance(start, w.world) < tolerance) return std::nullopt;  // the asker stands there
        if (sight.reachesAsker(w.world)) return seq;
        // Neighbours at distances 5, 2 and 9 are tried as 2, 5, 9. The nearest is picked afresh
        // each round because the walk below may have blocked others meanwhile.
        for (size_t round = 0; round < w.adjoin.size(); ++round) {
            std::optional<int> next;
            float best = std::numeric_limits<float>::infinity();
            for (int n : w.adjoin) {
                const DetouringNode* node = nodes.Find(n);
                if (!node || isBlocked(n)) continue;
                const float d = eng::Vec2::Distance(node->local, w.local);
                if (d < best) {
                    best = d;
                    next = n;
                }
            }
            if (!next) return std::nullopt;
            blocked.push_back(*next);
            if (auto found = from(*next)) return found;
        }
        return std::nullopt;
    }
};
}  // namespace

std::optional<int> SearchDetouringRoute(const OrderedMap<int, DetouringNode>& nodes, eng::Vec2 target,
                                        eng::Vec2 start, float tolerance, const DetouringSight& sight) {
    Search search{nodes, start, tolerance, sight, {}};
    std::vector<int> tried;
    // Every round that goes on adds one number to tried, so the node count is enough rounds to
    // offer each waypoint once.
    for (size_t round = 0; round < nodes.size(); ++round) {
        std::optional<int> nearest;
        float best = std::numeric_limits<float>::infinity();
        for (const auto& [seq, node] : nodes) {
            if (std::find(tried.begin(), tried.end(), seq) != tried.end()) continue;
            const float d = eng::Vec2::Distance(target, node.world);
            if (d < best) {
                best = d;
                nearest = seq;
            }
        }
        if (!nearest) break;
        // A waypoint expanded already in this question cannot lead anywhere new.
        if (search.isBlocked(*nearest)) {
            tried.push_back(*nearest);
            continue;
        }
        // A waypoint the target cannot see is not blocked, so a walk may still pass through it as
        // a neighbour.
        if (sight.targetSees(target, nodes.At(*nearest).world)) {
            search.blocked.push_back(*nearest);
            if (auto found = search.from(*nearest))
                if (eng::Vec2::Distance(nodes.At(*found).world, start) >= tolerance) return found;
        }
        tried.push_back(*nearest);
    }
    return std::nullopt;
}
