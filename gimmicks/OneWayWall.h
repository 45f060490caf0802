#pragma once
// A wall that knows in which directions shots pass it: a shot asks with where it was made and how it
// moves. Which shots it stops otherwise is up to the template's colliders and layers.
#include <optional>
#include <vector>

#include "engine/core/Math.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/scene/Component.h"

class OneWayWall : public eng::Component {
public:
    /// 1 moving left, 2 right, 3 down, 4 up; a shot passes when it holds every listed direction.
    std::vector<int> directionList{1};

    /// No list means [1].
    void Init(std::optional<std::vector<int>> directions);
    /// True for a shot made inside the wall's rectangle (x edges included, the top edge excluded), else by
    /// its direction.
    bool IsPassing(eng::Vec2 createPos, eng::Vec2 velocity) const;
    bool isPassingDirection(eng::Vec2 velocity) const;

    static void Fields(eng::Schema<OneWayWall>&) {}
};
