#include "player/weapons/ShootingAim.h"

#include "play/GameController.h"
#include "player/WeaponHud.h"
#include "player/weapons/ShotProcess.h"

namespace shooting_aim {

void FireBullet(Weapon& weapon, Weapon::UseWeaponPattern pattern, float speed) {
    GameController* gc = weapon.gameController;
    WeaponHud* hud = gc ? WeaponHud::Of(*gc) : nullptr;
    const eng::Vec3 from = hud ? hud->PlayerBodyAreaPos() : eng::Vec3{};
    const float angle = hud ? hud->GetWeaponDirection(pattern) : 0.0f;
    ShotProcess::Shot(weapon.bulletTemplate(), gc, 0, speed, from, angle, weapon.Effect(), weapon.Type(),
                      weapon.Range());
}

}  // namespace shooting_aim
