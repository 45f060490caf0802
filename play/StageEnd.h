#pragma once
// The end of every stage as the game-wide state records it (cleared or lost): the auto-attack state kept
// for the next stage, multi-touch off, the stamina stored, the stage's held gains committed (a clear) or
// dropped (a game over, retire or quit), regeneration caught up, the store flushed and the full-recovery
// notification scheduled. The play controller calls it at the end of a play.
class AppData;

namespace StageEnd {
void GameEnd(AppData& app, bool autoButtonFlag, bool gameOverFlag);
}
