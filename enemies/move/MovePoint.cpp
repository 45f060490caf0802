/*
 * Turns a list of points into a velocity. Move steps the index on arrival and aims at the
 * resulting point in the same call, so the body does not pause at a point. Index changes go
 * through SetNextIndex, which keeps later reads of the list in range.
 */
#include "enemies/move/MovePoint.h"

#include "core/MyLibrary.h"

void MovePoint::SetNextIndex(int value) {
    targetPointIndex = targetPatternArray.empty()
                           ? 0
                           : MyLibrary::CorrectionIndex(static_cast<int>(targetPatternArray.size()), value);
}

eng::Vec3 MovePoint::endPos() const {
    if (targetPatternArray.empty()) return parent ? parent->localPosition() : eng::Vec3{};
    return targetPatternArray[static_cast<size_t>(targetPointIndex)].TargetLocalPos;
}

MachineGunEnemyTargetPoint::MovePattern MovePoint::MovePattern() const {
    // An empty route has no pattern to read, so Back is the answer.
    if (targetPatternArray.empty()) return MachineGunEnemyTargetPoint::MovePattern::Back;
    return targetPatternArray[static_cast<size_t>(targetPointIndex)].Pattern;
}

eng::Vec2 MovePoint::Move(float speed, eng::Transform*, std::optional<int>) {
    eng::Transform* node = parent.Get();
    if (!node || targetPatternArray.empty()) return {};
    eng::Vec2 here(node->localPosition());
    // At most one step per call. On a route of three points, arriving at index 2 asks for 3, which
    // wraps to 0.
    if (eng::Vec2::Distance(eng::Vec2(endPos()), here) <= ARRIVAL_DISTANCE)
        SetNextIndex(targetPointIndex + 1);
    return (eng::Vec2(endPos()) - here).normalized() * speed;
}
