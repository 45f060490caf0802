#pragma once
// Left or right toward the target's x; stands within errorTolerance of it (the boundary included).
#include "enemies/move/IEnemyMove.h"
#include "engine/scene/Handle.h"
#include "engine/scene/Transform.h"

class MoveHorizontal : public IEnemyMove {
public:
    MoveHorizontal(eng::Transform* parent, float errorTolerance)
        : parent(parent), errorTolerance(errorTolerance) {}
    eng::Vec2 Move(float speed, eng::Transform* targetHuman, std::optional<int> floorId) override;

private:
    eng::Handle<eng::Transform> parent;
    float errorTolerance;
};
