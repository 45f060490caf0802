/*
 * Holds one pause subscription from start to removal, while each pause that stops timers queues
 * its own one-shot resume entry.
 */
#include "stage/GamePause.h"

#include "engine/core/Log.h"
#include "stage/IStage.h"

void GamePause::OnStart() {
    IStage* gc = gameController.Get();
    if (!gc) {
        eng::LogError("Start時にGameControllerのセットなし : ", gameObject().name, " : ", GetTypeName());
        return;
    }
    subscriptionId = gc->PauseButtonAction.Add([this](bool pause) { OnGamePause(pause); }, this);
}

void GamePause::OnGamePause(bool) {}

void GamePause::pauseTimersUntilResume() {
    // With nothing paused there is nothing to resume, so no entry is queued.
    if (pausableTimers.Pause() == 0) return;
    if (IStage* gc = gameController.Get()) {
        // OnRemoved does not withdraw the resume entry, so it looks the object up through a handle
        // when run.
        eng::Handle<GamePause> self(this);
        gc->PauseRestartAction.Add([self] {
            if (GamePause* object = self.Get()) object->pausableTimers.Resume();
        });
    }
}

void GamePause::OnRemoved() {
    if (IStage* gc = gameController.Get(); gc && subscriptionId != 0)
        gc->PauseButtonAction.Remove(subscriptionId);
    subscriptionId = 0;
}
