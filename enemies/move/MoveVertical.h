#pragma once
// Up or down toward the target's height; stands within errorTolerance of it.
#include "enemies/move/IEnemyMove.h"
#include "engine/scene/Handle.h"
#include "engine/scene/Transform.h"

class MoveVertical : public IEnemyMove {
public:
    MoveVertical(eng::Transform* bodyAreaRect, float errorTolerance)
        : bodyAreaRect(bodyAreaRect), errorTolerance(errorTolerance) {}
    eng::Vec2 Move(float speed, eng::Transform* targetHuman, std::optional<int> floorId) override;

private:
    eng::Handle<eng::Transform> bodyAreaRect;
    float errorTolerance;
};
