/*
 * Reads the start point and angle from the HUD and hands them, with the weapon's own values, to
 * the shared launcher. Without a HUD the bullet leaves the origin at angle 0.
 */
#include "player/weapons/ShootingAim.h"

#include "player/WeaponHud.h"
#include "player/weapons/ShotProcess.h"
#include "stage/IStage.h"

namespace shooting_aim {

void FireBullet(Weapon& weapon, Weapon::UseWeaponPattern pattern, float speed) {
    IStage* gc = weapon.gameController;
    WeaponHud* hud = gc ? WeaponHud::Of(*gc) : nullptr;
    const eng::Vec3 from = hud ? hud->PlayerBodyAreaPos() : eng::Vec3{};
    const float angle = hud ? hud->GetWeaponDirection(pattern) : 0.0f;
    ShotProcess::Shot(weapon.bulletTemplate(), gc, 0, speed, from, angle, weapon.Effect(), weapon.Type(),
                      weapon.Range());
}

}  // namespace shooting_aim
