#pragma once
// A platform that carries the player along its route once the player stands wholly on it: from the start
// through every point to the far end, and back on the next boarding (the player steps off and on again).
// Objects laid on it (bombs, mines, a radio cassette) ride along (IsInsideMovingFloor). A ride that the
// player can no longer follow (knocked back, falling) sends the floor back to its start a second later,
// ready to be boarded again.
#include <array>
#include <functional>
#include <optional>
#include <vector>

#include "core/Timer.h"
#include "engine//physics/BoxCollider2D.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Handle.h"
#include "engine/scene/Transform.h"
#include "stage/GamePause.h"

class MovingFloor : public GamePause {
public:
    /// The name prefix of a moving floor's "Script" object, which the ray look-up of laid objects reads.
    static constexpr const char* NAME_PREFIX = "10_Moving";

    std::vector<eng::Handle<eng::Transform>> MoveItemList;
    eng::Handle<eng::BoxCollider2D> floorCollider;
    std::vector<eng::Handle<eng::Collider2D>> wallColliderArray;
    std::optional<Timer> movingTimer;
    std::vector<eng::Vec3> targetPosList;
    int nowPosIndex = 0;
    /// Canvas units per millisecond.
    float speed = 0;
    bool executedFlag = false;
    /// Row 0: the walls on at the start point; row 1: at the far end.
    std::array<std::array<bool, 4>, 2> isWallArray{};
    eng::Vec3 clampPos{};
    eng::Vec2 floorSize{};

    MovingFloor() { pausableTimers.Add(movingTimer); }

    /// route: anchor pairs (x0, y0, x1, y1, ...) in the floor's own section; walls: the two wall rows as
    /// 4-bit numbers (the first wall the highest bit); speed in canvas units per millisecond.
    void Init(IStage& stage, const std::vector<float>& route, int wallsAtStart, int wallsAtEnd,
              float speedValue);
    /// The wall row of a 4-bit number: 5 is "0101", walls 1 and 3.
    static std::array<bool, 4> WallRow(int value);
    /// The action that takes target off the moving floor it lies on (it rides along until then), or none.
    static std::function<void()> IsInsideMovingFloor(eng::Transform& target);
    /// Whether a ride runs now.
    bool IsRiding() const { return riding; }

    void OnTriggerStay2D(eng::Collider2D& other) override;
    void OnTriggerExit2D(eng::Collider2D& other) override;

    static void Fields(eng::Schema<MovingFloor>& s) {
        s("floorCollider", &MovingFloor::floorCollider);
        s("wallColliderArray", &MovingFloor::wallColliderArray);
    }

protected:
    void OnGamePause(bool pause) override;

private:
    eng::Routine moving(int nextPosIndex, int direction);
    void clampPlayerPos();
    void setWalls(int row, bool trigger);
    void moveBy(eng::Vec3 step, bool withPlayer);
    void returnToStart();
    bool playerHeld() const;
    bool riding = false;
};
