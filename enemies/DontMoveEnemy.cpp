/*
 * Sets the movement pattern in the enemy's data before the shared awake setup.
 */
#include "enemies/DontMoveEnemy.h"

ENG_REGISTER_COMPONENT(DontMoveEnemy);

void DontMoveEnemy::beforeAwakeInit() {
    enemyData.MovePattern = 8;
    AbstractEnemy::beforeAwakeInit();
}
