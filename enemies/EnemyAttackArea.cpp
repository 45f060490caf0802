/*
 * Turns contacts with an attack area into attacks of the enemy found above it in the hierarchy.
 * Entering and staying pass the same filter: a human layer, the same floor, the enemy in
 * Preparation and, if isRayCheck is set, no wall between. A wall sets the state to Miss, which
 * closes the filter until the coroutine asks for Preparation again.
 */
#include "enemies/EnemyAttackArea.h"

#include "core/MyLibrary.h"
#include "enemies/AbstractEnemy.h"
#include "engine/physics/Physics2D.h"
#include "stage/IStage.h"

ENG_REGISTER_COMPONENT(EnemyAttackArea);

void EnemyAttackArea::Awake() {
    if (eng::GameObject* script = MyLibrary::SelectParentByTag(gameObject(), "Script"))
        parentScript = eng::Handle<AbstractEnemy>(script->GetComponent<AbstractEnemy>());
}

void EnemyAttackArea::touch(eng::Collider2D& c) {
    AbstractEnemy* enemy = parentScript.Get();
    IStage* gc = enemy ? enemy->SceneController() : nullptr;
    if (!gc || !ConstValue::IsHumanLayer(c.gameObject().layer()) ||
        !gc->CheckEqualFloor(&c.transform(), &transform()))
        return;
    if (enemy->nowAttackColloderScale() != AbstractEnemy::AttackColliderState::Preparation) return;
    if (isRayCheck) {
        const bool second = enemy->NowFloor() == 2;
        // The layers depend on the enemy's floor: a mask for floor 2, another for the rest.
        const int walls = second ? (1 << 18) | (1 << 27) | (1 << 28) : (1 << 16) | (1 << 29) | (1 << 31);
        eng::Vec2 from(transform().position()), to(c.transform().position());
        if (eng::Physics2D::Raycast(from, to - from, eng::Vec2::Distance(from, to), walls)) {
            // While the state is Miss, staying contacts return above without casting another ray.
            StartCoroutine(restartRoutine());
            return;
        }
    }
    eng::GameObject* holder = MyLibrary::SelectParentByTag(c.gameObject(), "Parent");
    // The target is the ancestor tagged Parent, else the collider's body, else the collider
    // itself.
    eng::Transform* target = holder ? &holder->transform() : &c.transform();
    if (eng::Rigidbody2D* body = c.attachedRigidbody(); !holder && body) target = &body->transform();
    enemy->AttackTriggerAction(target);
}

eng::Routine EnemyAttackArea::restartRoutine() {
    eng::Handle<AbstractEnemy> enemy = parentScript;
    if (enemy) enemy->ChangeAttackCollider(AbstractEnemy::AttackColliderState::Miss);
    co_await eng::Wait::Seconds(MISS_TIME);
    // Tested again, as the enemy may have gone during the wait.
    if (enemy)
        enemy->ChangeAttackCollider(AbstractEnemy::AttackColliderState::Miss,
                                    AbstractEnemy::AttackColliderState::Preparation);
}
