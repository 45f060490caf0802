#pragma once
// The launcher of bullets shared by the player's shooting weapons and the companions' guns.
#include <memory>
#include <optional>

#include "engine/core/Math.h"
#include "stage/WeaponTypes.h"

class Bullet;
class IStage;
namespace eng {
class Template;
}

namespace ShotProcess {
/// Creates an instance of bulletTemplate, finds its Bullet on the object tagged "Script" (the root or the
/// first such descendant) and launches it (Bullet::Shot); a DropBullet drops through the play
/// controller's DropAction. Returns the bullet, or nullptr when the template has none (the object is
/// then removed and the template named in the log).
Bullet* Shot(const std::shared_ptr<const eng::Template>& bulletTemplate, IStage* gameController,
             int attackChara, float speed, eng::Vec3 firingPos, float rotateZ, float baseDamage,
             WeaponType type, std::optional<float> range);
}  // namespace ShotProcess
