/*
 * Gates taps by distance and floor; a distance equal to OpneLength passes.
 */
#include "gimmicks/Gimmick.h"

bool Gimmick::SwitchCheck(eng::Vec2 touch, eng::Vec2 player, int playerFloor) {
    if (eng::Vec2::Distance(touch, player) > OpneLength || floorId != playerFloor) return false;
    SwitchValue();
    return true;
}
