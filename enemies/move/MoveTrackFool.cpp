/*
 * Scales the normalised body-to-target offset to speed; a missing body or target gives the default
 * vector.
 */
#include "enemies/move/MoveTrackFool.h"

eng::Vec2 MoveTrackFool::Move(float speed, eng::Transform* targetHuman, std::optional<int>) {
    eng::Transform* body = bodyAreaRect.Get();
    if (!body || !targetHuman) return {};
    eng::Vec2 to = eng::Vec2(targetHuman->position()) - eng::Vec2(body->position());
    return to.normalized() * speed;
}
