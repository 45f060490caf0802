#pragma once
// What the shooting kinds share when they fire (after holding the aim, Weapon::holdAim): a bullet leaves
// the player's body toward the aim.
#include "player/weapons/Weapon.h"

namespace shooting_aim {
/// One bullet of weapon from the player's body along the aim of pattern (speed in stage units per second).
void FireBullet(Weapon& weapon, Weapon::UseWeaponPattern pattern, float speed);
}  // namespace shooting_aim
