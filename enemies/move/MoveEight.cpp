/*
 * Steers through four corner points, taken afresh from the stage at each call, with targetPoint as
 * the only state kept between calls. The order is left bottom, left top, right bottom, right top:
 * bottoms are approached in a straight line, tops along an arc. Reaching a point changes only
 * targetPoint, so the new aim takes effect at the next call.
 */
#include "enemies/move/MoveEight.h"

#include "core/MyMath.h"
#include "stage/IStage.h"

MoveEight::MoveEight(IStage& gameController, eng::Transform* parent)
    : gameController(&gameController), parent(parent) {}

eng::Vec2 MoveEight::pos(float x, float y) const {
    IStage* gc = gameController.Get();
    return gc ? eng::Vec2(gc->GetPos(x, y, 1)) : eng::Vec2{};
}

eng::Vec2 MoveEight::Move(float speed, eng::Transform*, std::optional<int>) {
    eng::Transform* node = parent.Get();
    if (!node || !gameController) return {};
    const eng::Vec2 leftBottom = pos(0.3f, 0.5f), leftTop = pos(0.3f, 0.65f);
    const eng::Vec2 rightTop = pos(0.7f, 0.65f), rightBottom = pos(0.7f, 0.5f);
    const eng::Vec2 leftCenter = pos(0.3f, 0.575f), rightCenter = pos(0.7f, 0.575f);
    const float radius = eng::Vec2::Distance(leftBottom, leftTop) / 2;
    // The arrival radius grows with speed, so a fast body does not step over the point and miss
    // it: speed 20 gives 100 units.
    const float arrival = speed * 5;
    const eng::Vec2 p(node->localPosition());
    eng::Vec2 aim;
    switch (targetPoint) {
        case movePattern::leftBottom:
            aim = leftBottom;
            if (eng::Vec2::Distance(p, leftBottom) <= arrival) targetPoint = movePattern::leftTop;
            break;
        case movePattern::rightBottom:
            aim = rightBottom;
            if (eng::Vec2::Distance(p, rightBottom) <= arrival) targetPoint = movePattern::rightTop;
            break;
        case movePattern::leftTop: {
            float theta = MyMath::ThreePosToAngle(leftCenter, p, leftTop);
            // Aims one degree further along the circle, towards the top, so repeated calls trace
            // the arc: an angle of 90 gives 89.
            aim = MyMath::AngleAndDistanceToPos(leftCenter, theta - 1, radius);
            if (eng::Vec2::Distance(p, leftTop) <= arrival) targetPoint = movePattern::rightBottom;
            break;
        }
        case movePattern::rightTop: {
            float theta = MyMath::ThreePosToAngle(rightCenter, p, rightTop);
            // The right loop is the mirror image, so the angle is measured the other way round: 90
            // gives 360 - 90 + 1 = 271, again one degree nearer the top.
            aim = MyMath::AngleAndDistanceToPos(rightCenter, 360 - theta + 1, radius);
            if (eng::Vec2::Distance(p, rightTop) <= arrival) targetPoint = movePattern::leftBottom;
            break;
        }
    }
    return (aim - p).normalized() * speed;
}
