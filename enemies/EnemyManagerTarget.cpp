// The auto-aim target of the player's weapons: the enemy the target circle marks, that a tap selects and that
// the automatic weapon fires at. The key can outlive its enemy; readers ask IsTargetEnemy first.
#include <cmath>

#include "core/AppData.h"
#include "core/MyMath.h"
#include "enemies/EnemyManager.h"
#include "engine/core/Log.h"
#include "player/weapons/Weapon.h"
#include "stage/IStage.h"
#include "stage/IWeaponManager.h"

bool EnemyManager::IsTargetEnemy() const {
    AbstractEnemy* e = Find(targetKey[0], targetKey[1]);
    // The enemy must be both registered and active; a key left by a dead enemy finds nothing and
    // answers false.
    return e && e->IsActive();
}

eng::Vec3 EnemyManager::TargetEnemyPos() const {
    AbstractEnemy* e = Find(targetKey[0], targetKey[1]);
    // Unlike TargetCirclePos this accepts an inactive enemy, and the zero vector without one
    // cannot be told from a real position.
    return e ? e->BodyAreaPos() : eng::Vec3{};
}

const eng::Transform* EnemyManager::TargetEnemy() const {
    AbstractEnemy* e = Find(targetKey[0], targetKey[1]);
    return e ? e->parent() : nullptr;
}

eng::Vec3 EnemyManager::TargetCirclePos() const {
    if (!IsTargetEnemy()) {
        eng::LogInfo("TargetしてないのにTargetCirclePos取得");
        return {};
    }
    // Find cannot return null here, since IsTargetEnemy has just found the same key.
    return Find(targetKey[0], targetKey[1])->TargetCursorPos();
}

// Selects the nearest active enemy on the player's floor that the automatic weapon can hit, across
// all sections. The old target is dropped first, so a failed search leaves none.
bool EnemyManager::CheckAutoAttackValue(std::optional<float> continuationAngle) {
    targetKey = {0, 0};
    IStage* gc = gameController.Get();
    eng::Transform* playerBody = gc ? gc->PlayerBodyAreaRect() : nullptr;
    if (!gc || !playerBody || !gc->Weapons()) return false;
    IWeaponManager& weapons = *gc->Weapons();
    const Weapon* weapon = weapons.AutoWeapon();
    const eng::Vec2 player(playerBody->position());
    const int playerFloor = gc->PlayerView() ? gc->PlayerView()->nowFloor() : 1;
    float record = 0;
    bool chosen = false;
    for (auto& [section, table] : EnemyList)
        for (auto& [seq, handle] : table) {
            AbstractEnemy* e = handle.Get();
            if (!e) continue;
            const eng::Vec2 pos(e->BodyAreaPos());
            const float d = eng::Vec2::Distance(player, pos);
            // Distances 500, 300 and 400 select the second. Farther enemies skip the remaining
            // tests, and on a tie the earlier one stays.
            if (chosen && d >= record) continue;
            // The angle limit applies only when an angle was given and a last target position is
            // stored.
            if (continuationAngle && gc->AutoLastTargetPos &&
                !MyMath::IsBelowInterval(player, pos, eng::Vec2(*gc->AutoLastTargetPos), *continuationAngle))
                continue;
            if (e->NowFloor() != playerFloor || !e->IsActive()) continue;
            if (!weapons.fireLineCheck(weapon ? weapon->Type() : WeaponType::None, weapon ? weapon->Lv : 0,
                                       e->BodyAreaPos(), e->parent(), weapons.AutoFireLengh()))
                continue;
            targetKey = {section, seq};
            record = d;
            chosen = true;
        }
    return targetKey[0] > 0;
}

void EnemyManager::retarget(eng::Vec3 deadTargetPos) {
    IStage* gc = gameController.Get();
    if (!gc || !gc->Weapons()) return;
    IWeaponManager& weapons = *gc->Weapons();
    const bool toggleOn = gc->AutoAttackButton && gc->AutoAttackButton->isOn();
    if (toggleOn && weapons.AutoAttackingFlag()) {
        // Must be stored before CheckAutoAttackValue, which measures the 45 degree limit against
        // it.
        gc->AutoLastTargetPos = deadTargetPos;
        const Weapon* weapon = weapons.AutoWeapon();
        const int script = weapon && weapon->weapon ? weapon->weapon->ScriptType : 0;
        // A missing weapon gives script 0, so the script test also guards the call on weapon.
        const bool continuing = (script == 3 || script == 16 || script == 17) && weapon->Interactable();
        if (continuing && CheckAutoAttackValue(45) && IsTargetEnemy()) {
            gc->RestartTargetCircle(TargetEnemyPos());
            gc->AutoLastTargetPos.reset();
            return;
        }
    }
    // Reached when automatic fire is off, the weapon does not continue or no new target was found:
    // the key and the circle are reset together.
    targetKey = {0, 0};
    gc->ResetTargetCircle();
}
