#pragma once
// The tap contract of stage objects: a tap is offered with the touch point and the player's position (both
// in canvas units) and the player's floor; the object accepts it only near the player on the player's
// floor, then runs its action.
#include "engine/core/Math.h"

class IGimmick {
public:
    virtual ~IGimmick() = default;
    /// true when the tap was accepted (the action has then run).
    virtual bool SwitchCheck(eng::Vec2 touch, eng::Vec2 player, int playerFloor) = 0;
    virtual void SwitchValue() = 0;
};
