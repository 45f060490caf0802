#pragma once
// The striking part of a weapon as seen by whatever it touches. A bullet, a swing, the laser beam or an
// explosion sits on the Weapon layer (10); a target that a collider of that layer touches searches upward
// from the collider for the object tagged "Script", takes the component implementing this interface and
// asks it for the damage. Implemented by the striking objects of the weapons (player/weapons/); called by
// enemies, bosses, followers not yet rescued and some stage objects.
#include <optional>

#include "engine/core/Math.h"
#include "stage/WeaponTypes.h"

namespace eng {
class Transform;
}

class IWeaponHit {
public:
    virtual ~IWeaponHit() = default;

    /// The weapon kind of the strike (the master-data weapon id).
    virtual WeaponType Type() const = 0;
    virtual HitWeaponType HitType() const = 0;
    /// Who strikes: 0 the player, otherwise the sequence number of the companion.
    virtual int AttackChara() const = 0;
    /// Serial number of the strike within its striking object: changes once per swing or per explosion,
    /// so a target touched over several frames by one swing is hurt once.
    virtual int UseCount() const = 0;
    /// The damage a target with enemyHp hit points and that hardness takes now (0 for none). The striking
    /// object updates its own state here (penetration left, per-target timers, weapon wear). dropPos and
    /// hight say where an item dropped by this hit is created; targetParent is the target's root object.
    virtual int Hit(float enemyHp, int hardness, std::optional<eng::Vec3> dropPos, std::optional<float> hight,
                    eng::Transform* targetParent) = 0;
};
