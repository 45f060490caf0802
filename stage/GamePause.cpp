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

void GamePause::OnRemoved() {
    if (IStage* gc = gameController.Get(); gc && subscriptionId != 0)
        gc->PauseButtonAction.Remove(subscriptionId);
    subscriptionId = 0;
}
