#pragma once
// Random wander. Straight: one direction kept for the straight time (a given one, or a new random time of
// 0..3000 ms for each leg), mirrored at the canvas's sides and, with a section height, at the first
// section's bottom and top. Not straight: a new direction at every call.
#include <optional>

#include "core/Timer.h"
#include "enemies/move/IEnemyMove.h"
#include "engine/scene/Handle.h"
#include "engine/scene/Transform.h"

class MoveRandom : public IEnemyMove {
public:
    /// The canvas reference width the side bounds use.
    static constexpr float CANVAS_WIDTH = 750;
    static constexpr int MAX_STRAIGHT_TIME = 3000;

    MoveRandom(eng::Transform* parent, std::optional<eng::Vec2> bodySize, std::optional<float> sceneSizeY,
               std::optional<bool> straightFlag, std::optional<float> straightTime);
    eng::Vec2 Move(float speed, eng::Transform* targetHuman, std::optional<int> floorId) override;

    bool StraightFlag() const { return straightFlag; }
    eng::Vec2 StraightDirection() const { return straightDirection; }

private:
    /// A unit direction allowed from where the node stands (any direction without a body size).
    eng::Vec2 randomMove() const;
    static Timer newRandomTimer();

    bool straightFlag;
    bool resetElapFlag;
    std::optional<Timer> straightTimer;
    eng::Vec2 straightDirection{};
    std::optional<eng::Vec2> bodySize;
    eng::Handle<eng::Transform> parent;
    std::optional<float> sceneSizeY;
};
