/*
 * Counts a key pick-up once, optionally shows a text, and then removes either the object or just
 * its colliders.
 */
#include "gimmicks/GetKey.h"

#include "engine/physics/Collider2D.h"
#include "gimmicks/GimmickParams.h"
#include "gimmicks/SerifLines.h"
#include "stage/IStage.h"

ENG_REGISTER_COMPONENT(GetKey);

void GetKey::Init(IStage& controller, int floor, const GimmickEntity& row) {
    gameController = &controller;
    floorId = floor;
    serifId = gimmick_params::FirstId(row, ConstValue::GimmickTarget::Serif).value_or(0);
}

void GetKey::SwitchValue() {
    // The flag is raised before any other work, so a second tap on a key that stays in view adds
    // nothing.
    if (executeFlag) return;
    executeFlag = true;
    IStage* gc = gameController.Get();
    if (!gc) return;
    ++gc->KeyCount;
    // A row without a Serif value leaves serifId at 0, which shows no text.
    if (serifId > 0)
        if (auto line = serif_lines::FirstLine(serifId)) gc->DisplayTextWindow({*line}, nullptr, false);
    if (isDestroy) {
        if (eng::GameObject* s = shadow.Get()) eng::GameObject::Destroy(s);
        eng::GameObject::Destroy(&gameObject());
        return;
    }
    for (auto* collider : gameObject().GetComponentsInChildren<eng::Collider2D>(true))
        eng::GameObject::Destroy(collider);
}

void GetKey::OnDestroy() {
    if (IStage* gc = gameController.Get()) gc->RemoveCanvasList(floorId, &transform());
}
