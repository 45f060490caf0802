#pragma once
// A laid mine: it lies in the item container of its floor and blows up on the third time something on
// its floor walks into it; left alone for a minute of play it disappears without a blast. It freezes
// with the game.
//
// Object tree (Templates/Game/Weapons/Mine): the root with the picture; its child tagged "Script" holds
// this behaviour and the trigger box (on the layer only enemies touch).
#include <functional>
#include <optional>

#include "core/Timer.h"
#include "engine/core/Math.h"
#include "stage/GamePause.h"

namespace eng {
class Collider2D;
}

class CreatedMine : public GamePause {
public:
    static constexpr float LIFE_MS = 60000;
    /// Entries that do not set it off.
    static constexpr int SAFE_ENTRIES = 2;

    std::function<void(eng::Vec2, int)> createExplosionAction;
    int hitCount = 0;
    bool executeFlag = false;
    std::optional<Timer> destroyTimer;
    int floorId = 1;
    std::function<void()> removeMoveFloorAction;

    CreatedMine() { pausableTimers.Add(destroyTimer); }
    void Init(int floorId, std::function<void(eng::Vec2, int)> createExplosionAction, IStage* gameController);
    /// Something entered the mine: counted when it is on the mine's floor; the third one sets it off.
    void Enter(const eng::Transform& other);

    void Update() override;
    void OnTriggerEnter2D(eng::Collider2D& other) override;
    static void Fields(eng::Schema<CreatedMine>&) {}

protected:
    void OnGamePause(bool pause) override;

private:
    void remove();
};
