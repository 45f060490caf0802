#include "stage/GamePause.h"

#include "engine/core/Log.h"
#include "play/GameController.h"

void GamePause::OnStart() {
    GameController* gc = gameController.Get();
    if (!gc) {
        eng::LogError("Start時にGameControllerのセットなし : ", gameObject().name, " : ", GetTypeName());
        return;
    }
    subscriptionId = gc->PauseButtonAction.Add([this](bool pause) { OnGamePause(pause); }, this);
}

void GamePause::OnGamePause(bool) {}

void GamePause::pauseTimersUntilResume() {
    if (pausableTimers.Pause() == 0) return;
    if (GameController* gc = gameController.Get()) {
        eng::Handle<GamePause> self(this);
        gc->PauseRestartAction.Add([self] {
            if (GamePause* object = self.Get()) object->pausableTimers.Resume();
        });
    }
}

void GamePause::OnRemoved() {
    if (GameController* gc = gameController.Get(); gc && subscriptionId != 0)
        gc->PauseButtonAction.Remove(subscriptionId);
    subscriptionId = 0;
}
