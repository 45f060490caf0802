/*
 * Carries a bullet from launch to removal. Shot() must come first: it sets the penetration,
 * velocity, floor and range that the other methods read. The physics body then moves the bullet,
 * while FlightStep() checks the distance, wallContact() checks walls and targets call Hit().
 * Whichever ends the flight sets destroyFlag, which keeps the others from acting on a bullet about
 * to be removed.
 */
#include "player/weapons/Bullet.h"

#include <cmath>

#include "core/ConstValue.h"
#include "core/MyLibrary.h"
#include "core/MyMath.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/Canvas.h"
#include "engine/scene/GameObject.h"
#include "player/weapons/WeaponFloor.h"
#include "stage/IStage.h"
#include "stage/IWeaponManager.h"

ENG_REGISTER_COMPONENT(Bullet);

namespace {
using Layer = ConstValue::GameLayer;
constexpr auto bit = ConstValue::LayerBit;

// Walls of both floors count here; wallContact() compares the floors separately.
bool isBulletWallLayer(int layer) {
    switch (static_cast<Layer>(layer)) {
        case Layer::SideWall1F:
        case Layer::Wall1F:
        case Layer::SideWall2F:
        case Layer::Wall2F:
        case Layer::HitToBulletOnly:
        case Layer::HardGimmick2F:
        case Layer::HardGimmick1F:
            return true;
        default:
            return false;
    }
}
}  // namespace

// With baseDamage 10, penetration 2 of 4 and magnification 1.5 the result is 7.5, which Hit()
// rounds down to 7. A maximum below 1 counts as 1, so the division is defined.
float Bullet::damage() const {
    const float magnification =
        gameController && gameController->Weapons() ? gameController->Weapons()->DamageMagnification() : 1.0f;
    const int max = maxPenetration > 0 ? maxPenetration : 1;
    return baseDamage * static_cast<float>(penetration) / static_cast<float>(max) * magnification;
}

void Bullet::Shot(IStage* gc, int chara, float speed, eng::Vec3 firingPos, float rotateZ, float damage,
                  WeaponType weaponType, std::optional<float> flightRange) {
    penetration = maxPenetration;
    gameController = gc;
    baseDamage = damage;
    attackChara = chara;
    type = weaponType;
    eng::RectTransform* root = gameObject().rectTransform();
    eng::Transform* canvasChild = my_library::SelectChildByTag(&transform(), "Canvas");
    if (canvasChild && canvasChild != &transform()) {
        if (auto* rect = dynamic_cast<eng::RectTransform*>(canvasChild); rect && root) {
            rect->sizeDelta = root->rect().size();
            rect->anchoredPosition = {0, 0};
        }
        canvasChild->SetLocalPosition(eng::Vec3::zero());
        canvasChild->SetLocalScale(eng::Vec3::one());
    }
    // World position and rotation are set before the change of parent, which is asked to keep
    // them; the local scale is set after it, because keeping the world values could alter it.
    transform().SetPosition(firingPos);
    transform().SetEulerAngles({0, 0, rotateZ});
    const eng::Vec3 stageScale = gc ? gc->StageScale : eng::Vec3::one();
    if (gc) {
        if (auto* playerRect = gc->PlayerRect.Get(); playerRect && playerRect->parent())
            transform().SetParent(playerRect->parent(), true);
    }
    transform().SetLocalScale(stageScale);
    gameObject().name = "Bullet";
    floorId = gc && gc->PlayerView() ? gc->PlayerView()->nowFloor() : 1;
    if (gc) {
        eng::Canvas* canvas = canvasChild ? canvasChild->gameObject().GetComponent<eng::Canvas>() : nullptr;
        if (gc->CheckFloorId(floorId, "Bullet.Shot")) gc->AddCanvasList(floorId, &transform(), canvas);
    }
    parentRigid = gameObject().GetComponent<eng::Rigidbody2D>();
    thisCollider = gameObject().GetComponent<eng::BoxCollider2D>();
    float canvasScale = 1;
    if (gc)
        if (auto* canvas = gc->CanvasRect.Get()) canvasScale = canvas->localScale().x;
    const eng::Vec2 up = MyMath::AngleAndDistanceToPos(transform().eulerAngles().z, 1);
    if (auto* body = parentRigid.Get()) body->SetVelocity(up * (speed * canvasScale));
    if (eng::Transform* image = my_library::SelectChildByTag(&transform(), "Image");
        image && image != &transform())
        image->SetEulerAngles(transform().eulerAngles());
    // Taken after the change of parent, so that FlightStep() compares positions in the same local
    // space.
    firingLocalPos = transform().localPosition();
    const float sx = stageScale.x != 0 ? stageScale.x : 1.0f;
    // A range of 300 at stage scale 1.5 becomes 200 local units. A scale of 0 counts as 1 to avoid
    // dividing by zero.
    range = flightRange ? std::optional<float>(*flightRange / sx) : std::nullopt;
}

void Bullet::FlightStep() {
    if (destroyFlag || !range) return;
    const eng::Vec3 p = transform().localPosition();
    const eng::Vec2 d{p.x - firingLocalPos.x, p.y - firingLocalPos.y};
    if (d.magnitude() > *range) {
        destroyFlag = true;
        eng::GameObject::Destroy(&gameObject());
    }
}

int Bullet::Hit(float enemyHp, int hardness, std::optional<eng::Vec3> dropPos, std::optional<float> hight,
                eng::Transform*) {
    if (destroyFlag) return 0;
    if (penetration <= 0) {
        destroyFlag = true;
        eng::GameObject::Destroy(&gameObject());
        return 0;
    }
    const int r = static_cast<int>(std::floor(damage()));
    // A target that survives stops the bullet; one that dies costs its hardness, and the bullet
    // flies on with what is left. With 7 damage, 8 hp ends the flight, while 7 hp and hardness 1
    // take penetration from 2 to 1. The damage was computed before this, so the loss weakens later
    // hits, not this one.
    if (enemyHp > static_cast<float>(r)) {
        penetration = 0;
        hitDestroyProcess(dropPos, hight);
    } else {
        penetration -= hardness;
        if (penetration <= 0) hitDestroyProcess(dropPos, hight);
    }
    return r;
}

void Bullet::finish() {
    if (auto* body = parentRigid.Get()) body->SetVelocity({0, 0});
    if (auto* c = thisCollider.Get()) c->SetEnabled(false);
    destroyFlag = true;
    eng::GameObject::Destroy(&gameObject());
}

void Bullet::hitDestroyProcess(std::optional<eng::Vec3>, std::optional<float>) { finish(); }

void Bullet::hitWall() {
    penetration = 0;
    destroyFlag = true;
    eng::GameObject::Destroy(&gameObject());
}

void Bullet::wallContact(eng::Collider2D& other) {
    if (destroyFlag || !isBulletWallLayer(other.gameObject().layer())) return;
    if (!weapon_floor::SameFloor(transform(), other.transform())) return;
    auto* own = thisCollider ? thisCollider.Get() : gameObject().GetComponent<eng::BoxCollider2D>();
    thisCollider = own;
    if (own) {
        const eng::Bounds2D b = own->bounds();
        // While the bullet's box overlaps an enemy on either floor the wall is ignored, so a
        // target standing against a wall can still be hit. The stay callback repeats the test, so
        // the wall takes effect once the overlap ends.
        if (eng::Physics2D::OverlapBox(b.center, b.size, 0, bit(Layer::Enemy1F) | bit(Layer::Enemy2F)))
            return;
    }
    hitWall();
}

void Bullet::OnDestroy() {
    // Keeps the canvas list entry from being taken out twice if this is called again.
    if (removed) return;
    removed = true;
    if (IStage* gc = gameController.Get()) gc->RemoveCanvasList(floorId, &transform());
}
