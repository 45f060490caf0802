#pragma once
// A bullet that may leave its ammunition on the ground: on a hit, or at a wall, a slingshot stone, an arrow
// or a crossbow bolt drops as a pick-up item with one chance in two (other bullet types drop nothing).
// The drop goes through dropAction, which ShotProcess::Shot sets to the play controller's DropAction.
#include <functional>

#include "player/weapons/Bullet.h"

class DropBullet : public Bullet {
public:
    /// (maskFlag, popItemId, createPos, displayTextFlag, hight, floorId, rotation)
    using DropDelegate = std::function<void(bool, int, eng::Vec3, bool, float, int, float)>;
    DropDelegate dropAction;
    /// How far below a wall hit a sideways slingshot stone lands (set on the template).
    float hitWallDropHight = 0;

    void DropInit(DropDelegate action) { dropAction = std::move(action); }

    static void Fields(eng::Schema<DropBullet>& s) {
        AddBulletFields(s);
        s("hitWallDropHight", &DropBullet::hitWallDropHight);
    }

protected:
    void hitDestroyProcess(std::optional<eng::Vec3> dropPos, std::optional<float> hight) override;
    void hitWall() override;
};
