/*
 * Decides whether a shot passes the wall, first by where it was made and then by the signs of its
 * velocity.
 */
#include "gimmicks/OneWayWall.h"

#include <algorithm>

#include "engine/scene/Transform.h"

ENG_REGISTER_COMPONENT(OneWayWall);

void OneWayWall::Init(std::optional<std::vector<int>> directions) {
    directionList = directions ? std::move(*directions) : std::vector<int>{1};
}

bool OneWayWall::IsPassing(eng::Vec2 createPos, eng::Vec2 velocity) const {
    const eng::RectTransform* rect = eng::AsRect(&transform());
    const eng::Vec3 p = transform().localPosition();
    const float w = rect ? rect->rect().width : 0, h = rect ? rect->rect().height : 0;
    // The rectangle is centred on x and rises from y: at (100, 50) with size 40 by 20 it covers x
    // 80 to 120 and y 50 to just under 70.
    if (p.x - w / 2 <= createPos.x && createPos.x <= p.x + w / 2 && p.y <= createPos.y &&
        createPos.y < p.y + h)
        return true;
    return isPassingDirection(velocity);
}

bool OneWayWall::isPassingDirection(eng::Vec2 velocity) const {
    // With {1, 3} a velocity of (-5, -2) passes and (-5, 2) does not. An empty list passes every
    // shot.
    return std::all_of(directionList.begin(), directionList.end(), [velocity](int d) {
        switch (d) {
            case 1:
                return velocity.x < 0;
            case 2:
                return velocity.x > 0;
            case 3:
                return velocity.y < 0;
            case 4:
                return velocity.y > 0;
            default:
                return true;
        }
    });
}
