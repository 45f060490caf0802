#pragma once
// What the shooting kinds share when they fire: the player keeps the aim, turns to it, and a bullet leaves
// the player's body toward it.
#include "player/weapons/Weapon.h"

namespace shooting_aim {
/// The player holds the aim of pattern (500 ms) and its picture turns to it.
void HoldAim(IStage* gameController, Weapon::UseWeaponPattern pattern);
/// One bullet of weapon from the player's body along the aim of pattern (speed in stage units per second).
void FireBullet(Weapon& weapon, Weapon::UseWeaponPattern pattern, float speed);
}  // namespace shooting_aim
