#pragma once
// A figure eight lying on its side in the stage's first section: straight to the left bottom corner, up the
// outer side of the left loop, diagonally down to the right bottom, up the right loop, and again.
#include "enemies/move/IEnemyMove.h"
#include "engine/scene/Handle.h"
#include "engine/scene/Transform.h"

class IStage;

class MoveEight : public IEnemyMove {
public:
    enum class movePattern { leftBottom = 0, leftTop = 1, rightTop = 2, rightBottom = 3 };

    MoveEight(IStage& gameController, eng::Transform* parent);
    eng::Vec2 Move(float speed, eng::Transform* targetHuman, std::optional<int> floorId) override;
    movePattern TargetPoint() const { return targetPoint; }

private:
    eng::Vec2 pos(float x, float y) const;

    eng::Handle<IStage> gameController;
    eng::Handle<eng::Transform> parent;
    movePattern targetPoint = movePattern::leftBottom;
};
