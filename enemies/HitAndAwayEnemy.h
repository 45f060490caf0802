#pragma once
// A close-combat kind that backs off after its blow: once the 0.3 s stand after a hit is over it walks away
// from the human for 1 s, then closes in again. The bosses build on it.
#include "enemies/Enemy.h"

class HitAndAwayEnemy : public Enemy {
public:
    static constexpr float HIT_AND_AWAY_TIME = 1000;

    HitAndAwayEnemy() { pausableTimers.Add(hitAndAwayTimer); }
    static void Fields(eng::Schema<HitAndAwayEnemy>& s) { AddFields(s); }

    /// Runs while the enemy backs off.
    std::optional<Timer> hitAndAwayTimer;

protected:
    void move() override;
    void action_7_WaitEndAttack() override;
};
