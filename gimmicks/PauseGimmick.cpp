/*
 * Accepts taps by distance and floor, and ties a gimmick's timers and motion to the game's pause.
 */
#include "gimmicks/PauseGimmick.h"

#include "stage/IStage.h"

bool PauseGimmick::SwitchCheck(eng::Vec2 touch, eng::Vec2 player, int playerFloor) {
    if (eng::Vec2::Distance(touch, player) > OpneLength || floorId != playerFloor) return false;
    SwitchValue();
    return true;
}

void PauseGimmick::OnGamePause(bool pause) {
    GamePause::OnGamePause(pause);
    if (pause) pauseTimersUntilResume();
}

void PauseGimmick::freezeUntilResume() {
    frozen = true;
    IStage* gc = gameController.Get();
    if (!gc) return;
    // A handle, because the gimmick may be destroyed before the resume step runs.
    eng::Handle<PauseGimmick> self(this);
    gc->PauseRestartAction.Add([self] {
        if (PauseGimmick* g = self.Get()) g->frozen = false;
    });
}
