/*
 * Compares world x positions, so errorTolerance is in world units, and returns zero when either
 * node is missing.
 */
#include "enemies/move/MoveHorizontal.h"

#include <cmath>

eng::Vec2 MoveHorizontal::Move(float speed, eng::Transform* targetHuman, std::optional<int>) {
    eng::Transform* node = parent.Get();
    if (!node || !targetHuman) return {};
    float dx = targetHuman->position().x - node->position().x;
    if (std::fabs(dx) <= errorTolerance) return {};
    return {dx > 0 ? speed : -speed, 0};
}
