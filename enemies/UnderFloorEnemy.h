#pragma once
// A close-combat kind that lives under the floor: whenever the player is upstairs (floor 2) it goes back to
// sleep underground and waits for its search area to find the player again.
#include "enemies/Enemy.h"

class UnderFloorEnemy : public Enemy {
public:
    static void Fields(eng::Schema<UnderFloorEnemy>& s) { AddFields(s); }

    int updateValue() override;
};
