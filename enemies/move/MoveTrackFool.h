#pragma once
// Straight chase: always heads for the target, walls or not.
#include "enemies/move/IEnemyMove.h"
#include "engine/scene/Handle.h"
#include "engine/scene/Transform.h"

class MoveTrackFool : public IEnemyMove {
public:
    explicit MoveTrackFool(eng::Transform* bodyAreaRect) : bodyAreaRect(bodyAreaRect) {}
    eng::Vec2 Move(float speed, eng::Transform* targetHuman, std::optional<int> floorId) override;

private:
    eng::Handle<eng::Transform> bodyAreaRect;
};
