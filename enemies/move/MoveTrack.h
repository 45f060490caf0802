#pragma once
// Chase with detours: straight for the target while a box swept from the body sees it, else along the detour
// waypoints of the section (when it has any), else straight. The waypoints come from the followers' routing
// (DetouringPosManager); a play without it has none, and the chase is straight.
#include <functional>

#include "enemies/move/IEnemyMove.h"
#include "engine/physics/Collider2D.h"
#include "engine/scene/Handle.h"
#include "engine/scene/Transform.h"

class IStage;

class MoveTrack : public IEnemyMove {
public:
    /// What a waypoint search is given: section, target and start positions, the enemy's node, the two
    /// layer masks, the target layer, the arrival tolerance and the body's size.
    struct DetourRequest {
        int sceneId;
        eng::Vec3 targetPos, startPos;
        eng::Transform* node;
        int layerMask1, layerMask2, targetLayer;
        float tolerance;
        eng::Vec2 size;
    };
    /// Whether a section has waypoints, and the waypoint to head for (none: straight).
    struct Waypoints {
        std::function<bool(int sceneId)> IsDetouringPos;
        std::function<std::optional<eng::Vec3>(const DetourRequest&)> GetDetouringPos;
    };

    MoveTrack(IStage& gameController, eng::Collider2D* bodyCollider, eng::Transform* parent,
              Waypoints waypoints = {});
    eng::Vec2 Move(float speed, eng::Transform* targetHuman, std::optional<int> floorId) override;

    /// The sight test: a box of the body's bounds swept toward the target sees it before any wall or hard
    /// gimmick of the floor (other humans and background walls are passed).
    bool checkPlayerRay(eng::Transform* target, int floor) const;
    const std::optional<eng::Vec3>& DetouringPos() const { return detouringPos; }

private:
    eng::Vec2 toward(eng::Vec3 from, eng::Vec3 to, float speed) const;

    eng::Handle<IStage> gameController;
    eng::Handle<eng::Collider2D> bodyCollider;
    eng::Handle<eng::Transform> parent;
    Waypoints waypoints;
    std::optional<eng::Vec3> detouringPos;
};
