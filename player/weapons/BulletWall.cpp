/*
 * Wears a barrier down by trigger contacts until its object is removed.
 */
#include "player/weapons/BulletWall.h"

#include "core/ConstValue.h"
#include "engine/physics/Collider2D.h"

ENG_REGISTER_COMPONENT(BulletWall);

void BulletWall::contact(eng::Collider2D& other) {
    using Layer = ConstValue::GameLayer;
    const auto layer = static_cast<Layer>(other.gameObject().layer());
    if (layer == Layer::Weapon)
        hardness -= 1;
    else if ((layer == Layer::Wall1F || layer == Layer::Wall2F) && isWallHit)
        hardness = 0;
    if (hardness > 0) return;
    eng::GameObject* target = parent ? parent.Get() : &gameObject();
    // Contacts can still arrive after hardness has reached 0, so a removal already requested is
    // not requested again.
    if (!target->isDestroyRequested()) eng::GameObject::Destroy(target);
}
