/*
 * Each trigger contact compares the key count with the required one, then either switches the wall
 * off or pushes the player down, shows the text and leaves waitPush to re-arm the trigger.
 */
#include "gimmicks/KeyLine.h"

#include "gimmicks/SerifLines.h"
#include "player/Player.h"
#include "stage/IStage.h"

ENG_REGISTER_COMPONENT(KeyLine);

void KeyLine::Init(IStage& controller, int floor, int required, int serifId) {
    gameController = &controller;
    floorId = floor;
    requiredCount = required;
    serif = serif_lines::FirstLine(serifId).value_or("");
}

void KeyLine::OnTriggerStay2D(eng::Collider2D&) {
    IStage* gc = gameController.Get();
    if (executeFlag || !gc || !gc->PlayerView() || gc->PlayerView()->nowFloor() != floorId) return;
    executeFlag = true;
    if (eng::BoxCollider2D* trigger = thisCollider.Get()) trigger->SetEnabled(false);
    // With enough keys executeFlag stays set and the trigger stays off, so a line once opened
    // isn't checked again.
    if (gc->KeyCount >= requiredCount) {
        if (eng::BoxCollider2D* wall = wallCollider.Get()) wall->SetEnabled(false);
        return;
    }
    if (Player* player = gc->PlayerData)
        player->ForcedMove(eng::Vec2{0, -1} * player->RealSpeed(), PUSH_TIME);
    if (!serif.empty()) gc->DisplayTextWindow({serif}, nullptr, false);
    StartCoroutine(waitPush());
}

eng::Routine KeyLine::waitPush() {
    // One frame passes before the flag is first read; a missing player also ends the wait.
    do {
        co_await eng::Wait::NextFrame();
    } while (gameController && gameController->PlayerData && gameController->PlayerData->NoOperationFlag());
    if (eng::BoxCollider2D* trigger = thisCollider.Get()) trigger->SetEnabled(true);
    executeFlag = false;
}
