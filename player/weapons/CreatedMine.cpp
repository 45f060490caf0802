/*
 * Counts trigger entries on the mine's own floor and ends the mine in one of two ways, by blast or
 * by age. executeFlag makes whichever comes first the only one, since Enter and Update both return
 * once it is set. Init supplies the blast callback and starts the life timer; until then Update
 * does nothing.
 */
#include "player/weapons/CreatedMine.h"

#include "engine/physics/Collider2D.h"
#include "engine/scene/GameObject.h"
#include "player/weapons/WeaponFloor.h"
#include "stage/IStage.h"

ENG_REGISTER_COMPONENT(CreatedMine);

void CreatedMine::Init(int floor, std::function<void(eng::Vec2, int)> action, IStage* gc) {
    floorId = floor;
    createExplosionAction = std::move(action);
    gameController = gc;
    destroyTimer.emplace(LIFE_MS);
}

void CreatedMine::OnTriggerEnter2D(eng::Collider2D& other) { Enter(other.transform()); }

void CreatedMine::Enter(const eng::Transform& other) {
    if (executeFlag) return;
    IStage* gc = gameController.Get();
    const bool sameFloor =
        gc ? gc->CheckEqualFloor(&transform(), &other) : weapon_floor::SameFloor(transform(), other);
    if (!sameFloor) return;
    // The test comes before the increment, so entries that find hitCount at 0 or 1 only count, and
    // the one that finds 2 sets off the blast.
    if (hitCount >= SAFE_ENTRIES) {
        executeFlag = true;
        const eng::Vec3 p = transform().position();
        if (createExplosionAction) createExplosionAction({p.x, p.y}, floorId);
        remove();
    }
    ++hitCount;
}

void CreatedMine::remove() {
    if (removeMoveFloorAction) removeMoveFloorAction();
    // Cleared so that the callback cannot run a second time.
    removeMoveFloorAction = nullptr;
    // The mine object is the parent of the scripted part (the template's root).
    eng::Transform* root = transform().parent() ? transform().parent() : &transform();
    eng::GameObject::Destroy(&root->gameObject());
}

void CreatedMine::Update() {
    if (executeFlag || !destroyTimer || !destroyTimer->CheckElapd()) return;
    executeFlag = true;
    remove();
}

void CreatedMine::OnGamePause(bool pause) {
    GamePause::OnGamePause(pause);
    if (pause) pauseTimersUntilResume();
}
