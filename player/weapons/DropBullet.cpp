/*
 * Decides whether a spent bullet leaves its ammunition behind, then finishes the bullet. hitWall
 * works out a landing point and passes it to hitDestroyProcess, which takes the chance, maps the
 * weapon type to an item and calls dropAction.
 */
#include "player/weapons/DropBullet.h"

#include <cmath>

#include "core/ConstValue.h"
#include "engine/core/Random.h"
#include "engine/scene/GameObject.h"
#include "stage/IStage.h"

ENG_REGISTER_COMPONENT(DropBullet);

void DropBullet::hitDestroyProcess(std::optional<eng::Vec3> dropPos, std::optional<float> hight) {
    const eng::Vec3 point = dropPos.value_or(transform().localPosition());
    if (eng::Random::Range(0, 2) == 1 && dropAction) {
        using Item = ConstValue::PopItem;
        const float ownRotation = transform().eulerAngles().z;
        std::optional<std::pair<Item, float>> drop;
        switch (type) {
            case WeaponType::Slingshot:
                drop = {{Item::SlingshotBullet, 0.0f}};
                break;
            case WeaponType::Arrow:
                drop = {{Item::ArrowBullet, ownRotation}};
                break;
            case WeaponType::Crossbow:
                drop = {{Item::CrossBowArrow, ownRotation}};
                break;
            default:
                break;
        }
        if (drop)
            dropAction(false, static_cast<int>(drop->first), point, false, hight.value_or(0), floorId,
                       drop->second);
    }
    // Reached on every path, so the bullet ends whether or not something dropped.
    finish();
}

void DropBullet::hitWall() {
    eng::Vec3 point = transform().localPosition();
    float height = 0;
    const eng::Vec2 v = parentRigid ? parentRigid->velocity() : eng::Vec2{};
    // A stone moving at least as much sideways as vertically lands lower: a hitWallDropHight of 10
    // at a stage scale of 1.5 takes 15 off point.y and passes 15 on as the height.
    if (std::abs(v.x) >= std::abs(v.y) && type == WeaponType::Slingshot) {
        const float sy = gameController ? gameController->StageScale.y : 1.0f;
        height = hitWallDropHight * sy;
        point.y -= height;
    }
    penetration = 0;
    hitDestroyProcess(point, height);
}
