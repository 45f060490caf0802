#pragma once
// Keeps away: flees from a target within stopLength, stands while it is farther; never leaves the canvas
// sideways.
#include "enemies/move/IEnemyMove.h"
#include "engine/scene/Handle.h"
#include "engine/scene/Transform.h"

class IStage;

class MoveEscape : public IEnemyMove {
public:
    MoveEscape(IStage& gameController, eng::Transform* parent, eng::Vec2 bodySize, float stopLength);
    eng::Vec2 Move(float speed, eng::Transform* targetHuman, std::optional<int> floorId) override;

private:
    eng::Handle<IStage> gameController;
    eng::Handle<eng::Transform> parent;
    float sizeDeltaHalfX;
    float stopLength;
};
