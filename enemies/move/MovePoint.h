#pragma once
// The route of a machine-gun enemy: heads for the current point and, within 25 units of it, for the next;
// after the last point the route begins again at point 0. The human and the floor are not used.
#include <vector>

#include "enemies/MachineGunEnemyTargetPoint.h"
#include "enemies/move/IEnemyMove.h"

class MovePoint : public IEnemyMove {
public:
    static constexpr float ARRIVAL_DISTANCE = 25;

    MovePoint(eng::Transform* parent, std::vector<MachineGunEnemyTargetPoint> targetPatternArray)
        : parent(parent), targetPatternArray(std::move(targetPatternArray)) {}

    eng::Vec2 Move(float speed, eng::Transform* targetHuman, std::optional<int> floorId) override;

    int TargetPointIndex() const { return targetPointIndex; }
    /// Wraps into the route (an empty route stays at 0).
    void SetNextIndex(int value);
    /// The current point (the enemy's own place on an empty route).
    eng::Vec3 endPos() const;
    MachineGunEnemyTargetPoint::MovePattern MovePattern() const;

private:
    eng::Handle<eng::Transform> parent;
    std::vector<MachineGunEnemyTargetPoint> targetPatternArray;
    int targetPointIndex = 0;
};
