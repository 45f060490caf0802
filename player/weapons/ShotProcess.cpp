/*
 * Instantiates a template, finds the bullet inside it, launches it and, for one bullet kind,
 * connects its drops to the stage. Failures are logged and return nullptr, so callers must check
 * before using the result.
 */
#include "player/weapons/ShotProcess.h"

#include <typeinfo>

#include "core/MyLibrary.h"
#include "engine/core/Log.h"
#include "engine/resources/Template.h"
#include "engine/scene/GameObject.h"
#include "player/weapons/DropBullet.h"
#include "stage/IStage.h"

namespace ShotProcess {

Bullet* Shot(const std::shared_ptr<const eng::Template>& bulletTemplate, IStage* gc, int attackChara,
             float speed, eng::Vec3 firingPos, float rotateZ, float baseDamage, WeaponType type,
             std::optional<float> range) {
    if (!bulletTemplate) {
        eng::LogWarning("ShotProcess.Shot: no bullet template");
        return nullptr;
    }
    eng::GameObject* obj = bulletTemplate->Instantiate();
    eng::Transform* holder = my_library::SelectChildByTag(&obj->transform(), "Script");
    Bullet* bullet = holder ? holder->gameObject().GetComponent<Bullet>() : nullptr;
    if (!bullet) {
        eng::LogWarning(bulletTemplate->file(), ": no Bullet on an object tagged \"Script\"");
        // The instance already exists in the scene, so it has to be removed before giving up.
        eng::GameObject::Destroy(obj);
        return nullptr;
    }
    bullet->Shot(gc, attackChara, speed, firingPos, rotateZ, baseDamage, type, range);
    // An exact type match: a class derived from DropBullet would not be connected.
    if (typeid(*bullet) == typeid(DropBullet) && gc) {
        static_cast<DropBullet*>(bullet)->DropInit(
            [handle = eng::Handle<IStage>(gc)](bool mask, int item, eng::Vec3 pos, bool text, float hight,
                                               int floor, float rotation) {
                if (IStage* c = handle.Get()) c->DropAction(mask, item, pos, text, hight, floor, rotation);
            });
    }
    return bullet;
}

}  // namespace ShotProcess
