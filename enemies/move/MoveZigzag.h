#pragma once
// Drifts downward, changing side every 2 s, starting toward the right: (0.5, -0.5) x speed on even counts of
// its timer, (-0.5, -0.5) x speed on odd ones (not normalised).
#include "core/Timer.h"
#include "enemies/move/IEnemyMove.h"

class MoveZigzag : public IEnemyMove {
public:
    static constexpr float ZIGZAG_TIME = 2000;

    MoveZigzag() : zigzagTimer(ZIGZAG_TIME) { pausableTimers.Add(zigzagTimer); }
    eng::Vec2 Move(float speed, eng::Transform* targetHuman, std::optional<int> floorId) override;

private:
    Timer zigzagTimer;
};
