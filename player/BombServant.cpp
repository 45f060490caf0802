/*
 * Flies a servant round the player in a closed loop and drops bombs on one leg of it.
 * moveAndUseWeaponProcess heads for the corner in targetPoint and advances it on arrival: an arc
 * on the left, a bombing run across to the right, an arc back and a straight return. Corners are
 * worked out anew on each call, so the loop follows the player's height.
 */
#include "player/BombServant.h"

#include <cmath>

#include "core/MyMath.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Template.h"
#include "stage/IStage.h"

ENG_REGISTER_COMPONENT(BombServant);

BombServant::BombServant() {
    imageType = servantType::Bird;
    pausableTimers.Add(useWeaponTimer);
}

void BombServant::init(IStage& controller, int sequance, float scale, float hp, int floorId) {
    Character::init(controller, sequance, scale, hp, floorId);
    auto shadow = shadowTemplate.empty() ? nullptr : eng::Resources::Load<eng::Template>(shadowTemplate);
    equipWeapon = std::make_unique<ServantBomb>(1, controller, parent(), std::move(shadow));
}

// Only y follows the player; x is measured from the canvas edges, so a width of 750 with a space
// of 100 gives 100 and 650.
eng::Vec2 BombServant::Corner(movePattern corner) const {
    IStage* gc = gameController.Get();
    const eng::RectTransform* player = gc ? gc->PlayerRect.Get() : nullptr;
    const float y = player ? player->localPosition().y : 0;
    const float right = (gc ? gc->CanvasWidth() : 750) - leftRightSpace;
    switch (corner) {
        case movePattern::leftBottom:
            return {leftRightSpace, y + bottomPos};
        case movePattern::leftTop:
            return {leftRightSpace, y + topPos};
        case movePattern::rightTop:
            return {right, y + topPos};
        case movePattern::rightBottom:
            return {right, y + bottomPos};
    }
    return {};
}

void BombServant::headFor(eng::Vec2 point) {
    eng::Transform* p = parent();
    if (!p) return;
    const eng::Vec3 at = p->localPosition();
    setVelocity((point - eng::Vec2{at.x, at.y}).normalized() * realSpeed());
}

void BombServant::moveAndUseWeaponProcess() {
    eng::Transform* p = parent();
    if (!p) return;
    const eng::Vec2 at{p->localPosition().x, p->localPosition().y};
    const eng::Vec2 corner = Corner(targetPoint);
    // The heading set in this call still aims at the old corner; a new target takes effect on the
    // next call.
    const bool reached = eng::Vec2::Distance(at, corner) <= 10;
    const float radius = (topPos - bottomPos) / 2;
    auto aroundFrom = [&](movePattern side, eng::Vec2 top, bool left) {
        const eng::Vec2 centre{Corner(side).x, (Corner(side).y + top.y) / 2};
        // Aims 10 degrees on from the present angle, so repeated calls bend the flight into an
        // arc: an angle of 90 gives 80 on the left and 260 on the right.
        const float e = MyMath::ThreePosToAngle(centre, at, top);
        headFor(MyMath::AngleAndDistanceToPos(centre, left ? e - 10 : 360 - e - 10, radius));
    };
    switch (targetPoint) {
        case movePattern::leftBottom:
            headFor(corner);
            if (reached) targetPoint = movePattern::leftTop;
            break;
        case movePattern::leftTop:
            aroundFrom(movePattern::leftBottom, corner, true);
            if (reached) {
                targetPoint = movePattern::rightTop;
                const float interval = std::max(1.0f, bombInterval);
                // Backdated by one interval so the first bomb need not wait a full one: interval 3
                // at time 100 starts from 97. Intervals below 1 count as 1.
                useWeaponTimer.emplace(Timer::Now() - static_cast<Timer::TimePoint>(interval), interval);
            }
            break;
        case movePattern::rightTop:
            headFor(corner);
            if (useWeaponTimer && useWeaponTimer->CheckElapd() && equipWeapon)
                equipWeapon->Use(sequanceNo(), std::nullopt);
            if (reached) {
                targetPoint = movePattern::rightBottom;
                useWeaponTimer.reset();
            }
            break;
        case movePattern::rightBottom:
            aroundFrom(movePattern::rightBottom, Corner(movePattern::rightTop), false);
            if (reached) targetPoint = movePattern::leftBottom;
            break;
    }
}
