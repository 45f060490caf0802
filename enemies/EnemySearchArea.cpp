/*
 * Turns trigger events of a circle into the waking of its enemy. Init chooses the layer and
 * whether entering or leaving counts; the matching handler passes the collider to Test, which
 * either calls SearchedAction on the enemy or starts restartRoutine. Test and the routine share
 * the restarting flag, so no test runs while the circle is off. Init has to run first, because
 * Test gives up on a null handle.
 */
#include "enemies/EnemySearchArea.h"

#include "core/ConstValue.h"
#include "enemies/AbstractEnemy.h"
#include "engine/physics/Physics2D.h"
#include "stage/IStage.h"

ENG_REGISTER_COMPONENT(EnemySearchArea);

using L = ConstValue::GameLayer;

void EnemySearchArea::Init(IStage& gc, bool exitFlag, bool enemySearchFlag, AbstractEnemy& enemy) {
    gameController = eng::Handle<IStage>(&gc);
    exitSearchFlag = exitFlag;
    parentScript = eng::Handle<AbstractEnemy>(&enemy);
    gameObject().SetLayer(static_cast<int>(enemySearchFlag ? L::HitToCharacterOnly : L::HitToHumanOnly));
    if (!ThisCollider)
        ThisCollider = eng::Handle<eng::CircleCollider2D>(GetComponent<eng::CircleCollider2D>());
}

void EnemySearchArea::OnTriggerEnter2D(eng::Collider2D& other) {
    if (!exitSearchFlag) Test(other);
}

void EnemySearchArea::OnTriggerExit2D(eng::Collider2D& other) {
    if (exitSearchFlag) Test(other);
}

bool EnemySearchArea::Test(eng::Collider2D& c) {
    IStage* gc = gameController.Get();
    AbstractEnemy* enemy = parentScript.Get();
    eng::CircleCollider2D* circle = ThisCollider.Get();
    if (!gc || !enemy || !circle || restarting) return false;
    const int layer = c.gameObject().layer();
    // Other layers are ignored without a restart, so the circle stays armed.
    if (layer != 8 && layer != 9 && layer != 11 && layer != 12 && layer != 13 && layer != 20) return false;
    bool pass = !(gc->BlockPanel && gc->BlockPanel->activeInHierarchy());
    // With the exit flag, only a collider at or above the area's own height counts.
    if (pass && exitSearchFlag) pass = c.transform().position().y >= transform().position().y;
    if (pass) pass = gc->CheckEqualFloor(&c.transform(), &transform());
    eng::Transform* player = gc->PlayerBodyAreaRect();
    if (pass && player) {
        const bool second = enemy->NowFloor() == 2;
        const int playerLayer = second ? 11 : 8;
        const int mask = second ? (1 << 11) | (1 << 18) | (1 << 28) : (1 << 8) | (1 << 16) | (1 << 29);
        eng::Bounds2D b = circle->bounds();
        eng::Vec2 dir = eng::Vec2(player->position()) - b.center;
        // Half the bounds' width is the radius, so the ray ends at the circle's edge. Whatever it
        // hits first on the other two masked layers hides the player.
        eng::RaycastHit2D hit = eng::Physics2D::Raycast(b.center, dir, b.size.x / 2, mask);
        pass = hit && hit.collider->gameObject().layer() == playerLayer;
    } else {
        pass = false;
    }
    if (pass)
        enemy->SearchedAction();
    else
        StartCoroutine(restartRoutine());
    return pass;
}

eng::Routine EnemySearchArea::restartRoutine() {
    eng::Handle<eng::CircleCollider2D> circle = ThisCollider;
    // Set before the circle goes off, so an exit event caused by that is not tested.
    restarting = true;
    if (circle) circle->SetEnabled(false);
    co_await eng::Wait::Seconds(RESTART_TIME);
    restarting = false;
    // The enemy may have woken meanwhile (its search area is then off for good).
    AbstractEnemy* enemy = parentScript.Get();
    if (circle && enemy && enemy->NowState() == AbstractEnemy::state::beforeAwake) circle->SetEnabled(true);
}
