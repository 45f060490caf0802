/*
 * Compares the "Floor" ancestors of two transforms by identity.
 */
#include "player/weapons/WeaponFloor.h"

#include "core/MyLibrary.h"
#include "engine/scene/Transform.h"

namespace weapon_floor {

bool SameFloor(const eng::Transform& a, const eng::Transform& b) {
    eng::Transform* fa = my_library::SelectParentByTag(const_cast<eng::Transform*>(&a), "Floor");
    eng::Transform* fb = my_library::SelectParentByTag(const_cast<eng::Transform*>(&b), "Floor");
    // A missing floor on either side passes; only two different floors give false.
    return !fa || !fb || fa == fb;
}

}  // namespace weapon_floor
