#pragma once
// A movement pattern of an enemy: a small plain object that answers the velocity the enemy's body takes at
// each of its move steps. Made by AbstractEnemy::setMoveAction from the m_enemy move_pattern; it keeps only
// the nodes given at construction, never the enemy itself.
#include <optional>

#include "core/PausableTimers.h"
#include "engine/core/Math.h"

namespace eng {
class Transform;
}

class IEnemyMove {
public:
    virtual ~IEnemyMove() = default;

    /// The velocity (canvas units per second) toward or away from targetHuman (the player's or a follower's
    /// node) at that speed; floorId is the enemy's floor.
    virtual eng::Vec2 Move(float speed, eng::Transform* targetHuman, std::optional<int> floorId) = 0;
    /// The game pauses: the pattern's own timers stop.
    void Pause(Timer::OptionalTime now = std::nullopt) { pausableTimers.Pause(now); }
    /// The game resumes: the timers go on where they stopped.
    void Restart(Timer::OptionalTime now = std::nullopt) { pausableTimers.Resume(now); }

protected:
    /// The pattern's timers, registered by its constructor.
    PausableTimers pausableTimers;
};
