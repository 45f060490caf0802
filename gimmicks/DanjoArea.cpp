/*
 * Sets a flag on the player on entering a step and clears it on leaving, as long as the game is
 * being played.
 */
#include "gimmicks/DanjoArea.h"

#include "engine/physics/Collider2D.h"
#include "gimmicks/StandingArea.h"
#include "player/Player.h"

ENG_REGISTER_COMPONENT(DanjoArea);

void DanjoArea::trriger(eng::Collider2D& other, bool danjoFlag) {
    IStage* gc = gameController.Get();
    if (!gc || !gc->PlayerData || gc->NowGameStatus() != ConstValue::GameStatus::Playing) return;
    // The layer is checked on the object ParentOf returns, not on the collider's own object.
    eng::GameObject* obj = standing_area::ParentOf(other.gameObject());
    if (!obj || !standing_area::IsPlayerLayer(obj->layer())) return;
    gc->PlayerData->SetDanjoFlag(danjoFlag);
}
