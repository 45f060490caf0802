/*
 * Compares heights with strict tests, so at tolerance 5 a body 5 above the target stands and one 6
 * above descends.
 */
#include "enemies/move/MoveVertical.h"

eng::Vec2 MoveVertical::Move(float speed, eng::Transform* targetHuman, std::optional<int>) {
    eng::Transform* body = bodyAreaRect.Get();
    if (!body || !targetHuman) return {};
    float bodyY = body->position().y, targetY = targetHuman->position().y;
    if (bodyY > targetY + errorTolerance) return {0, -speed};
    if (targetY > bodyY + errorTolerance) return {0, speed};
    return {};
}
