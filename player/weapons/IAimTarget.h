#pragma once
// What a weapon reads of an enemy it strikes by touch: found from the touched collider through the
// ancestor tagged "Script". Implemented by the enemies; the weapon manager's touch attack reads it.
#include "engine/core/Math.h"

namespace eng {
class Transform;
}

class IAimTarget {
public:
    virtual ~IAimTarget() = default;
    /// Floor (1 or 2) the enemy stands on.
    virtual int AimFloor() const = 0;
    /// Section id and sequence number: the enemy's key in the enemy registry.
    virtual int AimSceneId() const = 0;
    virtual int AimSequenceNo() const = 0;
    /// World position of the enemy's body area.
    virtual eng::Vec3 BodyAreaPos() const = 0;
    /// The enemy's body object (its rigid body's transform): what the fire line must reach.
    virtual const eng::Transform* AimBody() const = 0;
};
