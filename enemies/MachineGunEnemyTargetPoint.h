#pragma once
// One point of a machine-gun enemy's route, laid out on the spawner that sends the enemies out: what the
// enemy does on its way to the point, and where the point is in the coordinates of the enemies' parent.
#include "engine/core/Math.h"
#include "engine/scene/Handle.h"
#include "engine/scene/Transform.h"

struct MachineGunEnemyTargetPoint {
    enum class MovePattern { Back = 0, Attack = 1, Jump = 2, Hide = 3 };

    MovePattern Pattern = MovePattern::Back;
    /// The node marking the point.
    eng::Handle<eng::Transform> TargetPoint;
    /// The point in the coordinates of the enemies' parent.
    eng::Vec3 TargetLocalPos{};

    /// Takes the point's position in parent's coordinates (nothing without a marking node).
    void SetTargetLocalPos(const eng::Transform& parent);
};
