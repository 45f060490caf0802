/*
 * Hands contacts with a hit area to the enemy found above it in the hierarchy. What fails the
 * floor check is dropped if it belongs to a floor; an object without a floor passes, but a blast
 * must name the enemy's floor. The end of a contact is reported more narrowly, for four layers and
 * without the exception for objects that have no floor.
 */
#include "enemies/EnemyHitArea.h"

#include "core/MyLibrary.h"
#include "enemies/AbstractEnemy.h"
#include "player/weapons/Explosion.h"
#include "stage/IStage.h"

ENG_REGISTER_COMPONENT(EnemyHitArea);

void EnemyHitArea::Awake() {
    if (eng::GameObject* script = MyLibrary::SelectParentByTag(gameObject(), "Script"))
        parentScript = eng::Handle<AbstractEnemy>(script->GetComponent<AbstractEnemy>());
}

void EnemyHitArea::touch(eng::Collider2D& c) {
    AbstractEnemy* enemy = parentScript.Get();
    IStage* gc = enemy ? enemy->SceneController() : nullptr;
    if (!gc) return;
    eng::GameObject& o = c.gameObject();
    if (!gc->CheckEqualFloor(&o.transform(), &transform())) {
        // Objects of a floor of their own are ignored. A blast lies above both floors and names its floor.
        if (MyLibrary::SelectParentByTag(o, "Floor")) return;
        if (o.name == "Explosion") {
            const Explosion* blast = o.GetComponent<Explosion>();
            if (!blast || blast->FloorId != enemy->NowFloor()) return;
        }
    }
    enemy->HitTriggerAction(o);
}

void EnemyHitArea::OnTriggerExit2D(eng::Collider2D& c) {
    AbstractEnemy* enemy = parentScript.Get();
    IStage* gc = enemy ? enemy->SceneController() : nullptr;
    const int layer = c.gameObject().layer();
    // A missing enemy leaves gc null, so this one test covers both before enemy is used.
    if (!gc || (layer != 8 && layer != 11 && layer != 13 && layer != 20)) return;
    if (gc->CheckEqualFloor(&c.transform(), &transform())) enemy->HitTriggerExitAction();
}
