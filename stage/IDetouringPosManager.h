#pragma once
// What the play controller, the followers and the chasing enemies ask of the stage's detour waypoints:
// the markers of each section as it is built, and the waypoint a character that cannot see its target
// should walk to. Implemented by DetouringPosManager (player/); the play controller creates it at the start
// of a play as IStage::Detours.
#include <optional>

#include "engine/core/Math.h"

namespace eng {
class Transform;
}

class IDetouringPosManager {
public:
    virtual ~IDetouringPosManager() = default;

    /// Places the waypoints of one section (master-data rows of the current area, stage and layout pattern)
    /// under container. Once per section; a repeated call is ignored.
    virtual void SetDetouringPos(eng::Transform& container, int sceneId, int patternId) = 0;
    /// Whether the section's waypoints were placed.
    virtual bool IsBuilt(int sceneId) const = 0;
    /// Whether the section was built and has a waypoint on that floor.
    virtual bool IsDetouringPos(int sceneId, int floorId) const = 0;
    /// The waypoint (world position) the asker should walk to, or none. targetPos: where it wants to go;
    /// startPos: where it stands; rigidBodyTransform: its moving object; layerMask1: the walls; layerMask2:
    /// the walls and the asker's own layer, targetLayer; errorTolerance: its arrival distance; size: its
    /// collider's size (the box of every cast). Only waypoints of the asker's floor count.
    virtual std::optional<eng::Vec3> GetDetouringPos(int sceneId, int floorId, eng::Vec3 targetPos,
                                                     eng::Vec3 startPos,
                                                     const eng::Transform* rigidBodyTransform, int layerMask1,
                                                     int layerMask2, int targetLayer, float errorTolerance,
                                                     eng::Vec2 size) = 0;
};
