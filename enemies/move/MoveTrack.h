#pragma once
// Chase with detours: straight for the target while a box swept from the body sees it, else along the detour
// waypoints of the section (when it has any on the enemy's floor), else straight. The waypoints are the
// stage's (IStage::Detours, the same the followers walk); a play without them chases straight.
#include <optional>

#include "enemies/move/IEnemyMove.h"
#include "engine/physics/Collider2D.h"
#include "engine/scene/Handle.h"
#include "engine/scene/Transform.h"

class IStage;

class MoveTrack : public IEnemyMove {
public:
    /// The share of the body's box the waypoint search sweeps with.
    static constexpr float SWEEP_SCALE = 0.75f;

    MoveTrack(IStage& gameController, eng::Collider2D* bodyCollider, eng::Transform* parent);
    eng::Vec2 Move(float speed, eng::Transform* targetHuman, std::optional<int> floorId) override;

    /// The sight test: a box of the body's bounds swept toward the target sees it before any wall or hard
    /// gimmick of the floor (other humans and background walls are passed).
    bool checkPlayerRay(eng::Transform* target, int floor) const;
    const std::optional<eng::Vec3>& DetouringPos() const { return detouringPos; }

private:
    eng::Vec2 toward(eng::Vec3 from, eng::Vec3 to, float speed) const;
    /// Whether the whole body box sweeps from `from` to `to` without touching a wall of the mask.
    bool legClear(eng::Vec3 from, eng::Vec3 to, int wallMask) const;

    eng::Handle<IStage> gameController;
    eng::Handle<eng::Collider2D> bodyCollider;
    eng::Handle<eng::Transform> parent;
    std::optional<eng::Vec3> detouringPos;
    /// The heading of the last leg to a waypoint, kept while the body goes on past it.
    eng::Vec2 heading{0, 0};
    /// The waypoint is within reach but the next leg is not clear yet for the whole body.
    bool passing = false;
};
