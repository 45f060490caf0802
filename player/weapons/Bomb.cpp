/*
 * Turns a use of the weapon into a bomb in flight. useValue() works out the start point, direction
 * and running speed from the player, then BombProcess::UseValue() instantiates the template and
 * hands those values to CreatedBomb::Init(), after which the bomb runs by itself. The cool-down
 * follows the launch.
 */
#include "player/weapons/Bomb.h"

#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Template.h"
#include "engine/scene/GameObject.h"
#include "player/PlayerParts.h"
#include "player/WeaponHud.h"
#include "player/weapons/CreatedBomb.h"
#include "stage/IStage.h"

namespace BombProcess {

// Returns null when the template is missing or its root has no CreatedBomb. A null stage is
// accepted: the bomb then gets no container and unit scale.
CreatedBomb* UseValue(IStage* gc, int floorId, int attackChara, int lv, eng::Vec3 localPos,
                      eng::Vec2 direction, float speed, float maxForce, float destroyTimeMs, bool isAnimation,
                      std::function<void()> explosionAction) {
    auto tpl = WeaponHud::LoadTemplate(gc, &WeaponHud::BombTemplate, WeaponHud::DefaultBombTemplate,
                                       "BombProcess.UseValue");
    if (!tpl) return nullptr;
    eng::Transform* container = gc ? gc->OverLayObjContainer.Get() : nullptr;
    eng::GameObject* obj = tpl->Instantiate(container);
    auto* bomb = obj->GetComponent<CreatedBomb>();
    if (!bomb) {
        eng::LogWarning(tpl->file(), ": no CreatedBomb on its root");
        eng::GameObject::Destroy(obj);
        return nullptr;
    }
    obj->transform().SetLocalScale(gc ? gc->StageScale : eng::Vec3::one());
    obj->transform().SetLocalPosition(localPos);
    bomb->Init(gc, floorId, attackChara, direction, speed, maxForce, lv, destroyTimeMs, isAnimation,
               std::move(explosionAction));
    return bomb;
}

}  // namespace BombProcess

void Bomb::useValue(UseWeaponPattern pattern) {
    Weapon::useValue(pattern);
    Player* player = holdAim(pattern);
    // Straight up is the fallback when there is no player or no held direction.
    eng::Vec2 direction{0, 1};
    if (player && player->PlayerHoldDirection)
        direction = {player->PlayerHoldDirection->x, player->PlayerHoldDirection->y};
    if (gameController) {
        eng::Vec3 local =
            gameController->PlayerRect ? gameController->PlayerRect->localPosition() : eng::Vec3{};
        // The start point lies 50 local units above the player's own position.
        local.y += 50;
        local.z = 0;
        // Paired with RealSpeed() below: CreatedBomb::ThrowShare() divides this speed by that one.
        float bodySpeed = 0;
        if (PlayerParts* parts = player ? player->Parts() : nullptr)
            if (auto* body = parts->PlayerRigidbody.Get()) bodySpeed = body->velocity().magnitude();
        const int floor = gameController->PlayerView() ? gameController->PlayerView()->nowFloor() : 1;
        BombProcess::UseValue(gameController, floor, 0, Lv, local, direction, bodySpeed,
                              player ? player->RealSpeed() : 0.0f, FUSE_MS, true, nullptr);
    }
    startCoolDown();
}

// BombCount is global, so the numbering restarts for the launcher's other users too; the next
// explosion gets number 1.
void Bomb::Dispose() {
    CoolDownWeapon::Dispose();
    BombProcess::Dispose();
}
