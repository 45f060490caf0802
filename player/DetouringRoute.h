#pragma once
// The route question of the detour waypoints, apart from the physics: which waypoint of one section (and
// floor) a character that cannot see its target should walk to. A depth-first search from the waypoint
// nearest the target that the target sees, through the neighbour lists, to a waypoint from which the asker
// can be reached in a straight line. Every waypoint is expanded at most once per question, so a graph
// with cycles, neighbours that are not in the section or an asker that no waypoint reaches ends the search.
#include <functional>
#include <optional>
#include <vector>

#include "core/OrderedMap.h"
#include "engine/core/Math.h"

struct DetouringNode {
    /// World position of the marker (what the asker walks to) and local position (for neighbour distances).
    eng::Vec2 world;
    eng::Vec2 local;
    /// Sequence numbers of the neighbours in the same section.
    std::vector<int> adjoin;
};

struct DetouringSight {
    /// The target has a clear line from its position to the waypoint at `to` (walls only).
    std::function<bool(eng::Vec2 target, eng::Vec2 to)> targetSees;
    /// The asker can walk straight from the waypoint at `from` to where it stands (walls come first; other
    /// characters of the asker's layer do not block).
    std::function<bool(eng::Vec2 from)> reachesAsker;
};

/// The sequence number of the waypoint to walk to, or none. target and start are world positions of the
/// target and of the asker; tolerance is the asker's arrival distance (world units).
std::optional<int> SearchDetouringRoute(const OrderedMap<int, DetouringNode>& nodes, eng::Vec2 target,
                                        eng::Vec2 start, float tolerance, const DetouringSight& sight);
