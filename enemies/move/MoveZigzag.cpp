/*
 * Ignores the target and picks its side from the count's parity.
 */
#include "enemies/move/MoveZigzag.h"

eng::Vec2 MoveZigzag::Move(float speed, eng::Transform*, std::optional<int>) {
    zigzagTimer.ResetCount();
    float x = zigzagTimer.Count() % 2 == 0 ? 0.5f : -0.5f;
    return eng::Vec2(x, -0.5f) * speed;
}
