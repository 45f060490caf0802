#include "enemies/UnderFloorEnemy.h"

#include "play/GameController.h"

ENG_REGISTER_COMPONENT(UnderFloorEnemy);

int UnderFloorEnemy::updateValue() {
    GameController* gc = gameController.Get();
    IPlayerView* player = gc ? gc->PlayerView() : nullptr;
    if (player && player->nowFloor() == 2 && nowState > state::beforeAwake) {
        nowState = state::beforeAwake;
        beforeAwakeInit();
    }
    return Enemy::updateValue();
}
