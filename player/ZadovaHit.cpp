// The player's weapons touching a follower. A rescued one dodges them and is never hurt; a waiting one is
// hurt by 0.1 to 0.5 of its starting hit points (weighted by its facing) for each accepted blow, at most
// one blow per swing or blast, with 500 ms between accepted blows.
#include <algorithm>

#include "core/MyLibrary.h"
#include "core/MyMath.h"
#include "engine/core/Random.h"
#include "engine/ui/ToggleGroup.h"  // before the controller: Toggle.h needs the group complete
#include "player/Player.h"
#include "player/PlayerParts.h"
#include "player/Zadova.h"
#include "player/ZadovaManager.h"
#include "player/weapons/IWeaponHit.h"
#include "stage/IStage.h"

namespace {
/// Whether two objects stand on the same floor: always on a one-floor stage, else when their nearest
/// ancestors tagged "Floor" are the same.
bool sameFloor(const IStage& gc, eng::GameObject& a, eng::GameObject& b) {
    if (gc.UseFloor() < 2) return true;
    return MyLibrary::SelectParentByTag(a, "Floor") == MyLibrary::SelectParentByTag(b, "Floor");
}

IWeaponHit* strikerOf(eng::Collider2D& collider) {
    eng::GameObject* script = MyLibrary::SelectParentByTag(collider.gameObject(), "Script");
    return script ? script->GetComponent<IWeaponHit>() : nullptr;
}
}  // namespace

bool Zadova::passDuplicate(int weaponType, int attacker, long useCount) {
    auto& counts = hitWeaponList[weaponType][attacker];
    if (std::find(counts.begin(), counts.end(), useCount) != counts.end()) return false;
    counts.push_back(useCount);
    return true;
}

void Zadova::dodge() {
    if (!avoidTimer)
        if (ZadovaManager* reg = registry()) {
            using Pattern = ZadovaManager::ImagePattern;
            if (auto* body = thisImage.Get()) body->SetSprite(reg->GetDodgeImage(Pattern::Body, ImageId()));
            if (auto* hair = hairImage.Get()) hair->SetSprite(reg->GetDodgeImage(Pattern::Hair, ImageId()));
            if (auto* clothes = clothesImage.Get())
                clothes->SetSprite(reg->GetDodgeImage(Pattern::Clothes, ImageId()));
        }
    avoidTimer.emplace(AVOID_TIME);
}

void Zadova::HitTriggerAction(eng::Collider2D& collision) {
    IStage* gc = gameController.Get();
    if (!gc || collision.gameObject().layer() != static_cast<int>(ConstValue::GameLayer::Weapon)) return;
    if (!sameFloor(*gc, collision.gameObject(), gameObject())) return;
    eng::Transform* p = parent();
    if (!p) return;
    eng::RectTransform* playerRect = gc->PlayerRect.Get();
    const eng::Vec3 from = playerRect ? playerRect->position() : p->position();
    const float playerToFollower = MyMath::GetRotateZ(from, p->position());

    if (nowState == GimmickCharaState::AfterSwitch) {
        if (collision.gameObject().name == "Explosion" ||
            MyMath::IsBelowInterval(collision.transform().eulerAngles().z, playerToFollower, 90))
            dodge();
        return;
    }
    if (nowState != GimmickCharaState::BeforeSwitch) return;
    if (invincibleTimer) {
        invincibleTimer->CheckElapd();
        if (invincibleTimer->Count() == 0) return;  // 500 ms since the last accepted blow have not passed
    }
    IWeaponHit* striker = strikerOf(collision);
    if (!striker) return;

    int damage = 0;
    switch (striker->HitType()) {
        case HitWeaponType::Bullet: {
            const eng::RectTransform* body = bodyAreaRect();
            damage = striker->Hit(nowHp, 1, p->localPosition(),
                                  body ? std::optional<float>(body->rect().height) : std::nullopt, nullptr);
            break;
        }
        case HitWeaponType::Hammer:
            if (!passDuplicate(static_cast<int>(WeaponType::Bat), striker->AttackChara(),
                               striker->UseCount()))
                return;
            damage = striker->Hit(nowHp, 1, std::nullopt, std::nullopt, nullptr);
            break;
        case HitWeaponType::Explosion:
            if (striker->Type() != WeaponType::Bomb && striker->Type() != WeaponType::Mine) return;
            if (!passDuplicate(static_cast<int>(striker->Type()), striker->AttackChara(),
                               striker->UseCount()))
                return;
            damage = striker->Hit(nowHp, 1, std::nullopt, std::nullopt, nullptr);
            break;
        default:
            damage = striker->Hit(nowHp, 1, std::nullopt, std::nullopt, p);
            break;
    }
    if (damage < 1) return;
    deadDamageForHumanFlag = true;
    Damage(eng::Random::Range(0.1f, 0.5f) * static_cast<float>(defaultHp), playerToFollower);
    if (nowHp > 0) {
        deadDamageForHumanFlag = false;
        if (invincibleTimer)
            invincibleTimer->Reset(Timer::Now());
        else
            invincibleTimer.emplace(INVINCIBLE_TIME);
    }
}
