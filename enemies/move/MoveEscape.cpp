/*
 * Pulls the node back inside the canvas sideways, then returns a velocity straight away from the
 * target. The range is checked in local coordinates and the direction is taken from world
 * positions.
 */
#include "enemies/move/MoveEscape.h"

#include <algorithm>

#include "stage/IStage.h"

MoveEscape::MoveEscape(IStage& gameController, eng::Transform* parent, eng::Vec2 bodySize, float stopLength)
    : gameController(&gameController),
      parent(parent),
      sizeDeltaHalfX(bodySize.x / 2),
      stopLength(stopLength) {}

eng::Vec2 MoveEscape::Move(float speed, eng::Transform* targetHuman, std::optional<int>) {
    eng::Transform* node = parent.Get();
    IStage* gc = gameController.Get();
    if (!node || !targetHuman || !gc) return {};
    eng::Vec3 local = node->localPosition();
    // A body wider than the canvas would reverse the clamp's bounds: width 800 on a canvas of 750
    // gives 400 and 350, so the upper one is raised to 400.
    float maxX = std::max(sizeDeltaHalfX, gc->CanvasWidth() - sizeDeltaHalfX);
    float x = std::clamp(local.x, sizeDeltaHalfX, maxX);
    if (x != local.x) {
        local.x = x;
        node->SetLocalPosition(local);
    }
    float distance = eng::Vec2::Distance(eng::Vec2(local), eng::Vec2(targetHuman->localPosition()));
    // At exactly stopLength it still flees.
    if (distance > stopLength) return {};
    return (eng::Vec2(node->position()) - eng::Vec2(targetHuman->position())).normalized() * speed;
}
