/*
 * Before the base update, returns an already woken enemy to beforeAwake while the player is on
 * floor 2; the state test keeps beforeAwakeInit from running again at each update.
 */
#include "enemies/UnderFloorEnemy.h"

#include "stage/IStage.h"

ENG_REGISTER_COMPONENT(UnderFloorEnemy);

int UnderFloorEnemy::updateValue() {
    IStage* gc = gameController.Get();
    IPlayerView* player = gc ? gc->PlayerView() : nullptr;
    if (player && player->nowFloor() == 2 && nowState > state::beforeAwake) {
        nowState = state::beforeAwake;
        beforeAwakeInit();
    }
    return Enemy::updateValue();
}
