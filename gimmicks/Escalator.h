#pragma once
// A conveyor that moves whatever stands wholly on it (the player, enemies, companions; never followers) in
// a fixed direction, and moves it to the upper floor above its middle height (the lower one below it).
#include <optional>
#include <vector>

#include "core/Timer.h"
#include "engine//physics/BoxCollider2D.h"
#include "engine/render/Image.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/scene/Handle.h"
#include "engine/scene/Transform.h"
#include "stage/GamePause.h"

class Escalator : public GamePause {
public:
    eng::Handle<eng::BoxCollider2D> floorCollider;
    /// Canvas units per millisecond.
    float speed = 0;
    std::optional<Timer> movingTimer;
    std::vector<eng::Handle<eng::Transform>> moveTargetList;
    /// Direction of travel.
    eng::Vec3 vector{0, 1, 0};
    eng::Handle<eng::Image> image;

    Escalator() { pausableTimers.Add(movingTimer); }
    void Init(IStage& stage, float speedValue);
    /// The floor for a local y on the escalator: 2 from its middle height up, else 1.
    int FloorAt(float localY) const;

    void OnTriggerStay2D(eng::Collider2D& other) override;
    void OnTriggerExit2D(eng::Collider2D& other) override;
    void Update() override;

    static void Fields(eng::Schema<Escalator>& s) {
        s("floorCollider", &Escalator::floorCollider);
        s("vector", &Escalator::vector);
        s("image", &Escalator::image);
    }

protected:
    void OnGamePause(bool pause) override;
};

/// A slope between the floors: by the position across it, it scales what is on it between the lower
/// floor's scale and the full stage scale, and (unless told not to) moves it to the floor of its half.
class ChangeScale : public eng::Component {
public:
    eng::Handle<IStage> gameController;
    /// 1 up, 2 down, 3 right, 4 left: where the upper end lies.
    int direction = 1;
    bool changeFloor = true;
    std::vector<eng::Handle<eng::Transform>> targetList;

    void Init(IStage& stage, int directionValue, bool changeFloorValue);
    /// The share (0 to 1) across the slope of a local position; none for a direction outside 1 to 4.
    std::optional<float> Ratio(eng::Vec3 local) const;

    void OnTriggerStay2D(eng::Collider2D& other) override;
    void OnTriggerExit2D(eng::Collider2D& other) override;
    void Update() override;
    static void Fields(eng::Schema<ChangeScale>&) {}
};
