#pragma once
// The game status as the play controller derives it from its flags, first match wins:
//   cover panel shown -> Pause; boss presentation running -> BossAnime; play not begun -> BeforeStart;
//   player at the top of a normal stage, the boss dead on a boss stage, or the goal -> GameClear;
//   retire -> Retire; hit points at or below 0, or the death sequence running -> Hp0;
//   time limit used up -> TimeOver; halted -> Stop; the stage's end processed -> Default; else Playing.
#include <cstdint>

#include "core/ConstValue.h"

struct GameStatusFlags {
    bool blockPanelShown = false;
    int bossAnimeCount = 0;
    bool startFlag = false;
    bool bossStage = false;
    /// The player's local y and the top of the stage (150 + section height x sections).
    float playerY = 0;
    float stageTop = 0;
    bool killBossFlag = false;
    bool goalFlag = false;
    bool retireFlag = false;
    /// Whether a character is bound to the play, and its hit points.
    bool hasPlayer = false;
    float nowHp = 0;
    bool dying = false;
    /// Time-limit ticks used (absent before the limit starts) and the limit.
    bool hasTimeLimit = false;
    int64_t timeCount = 0;
    int timeLimit = 0;
    bool stopFlag = false;
    bool saveFlag = false;
};

inline ConstValue::GameStatus GameStatusRule(const GameStatusFlags& f) {
    using S = ConstValue::GameStatus;
    if (f.blockPanelShown) return S::Pause;
    if (f.bossAnimeCount > 0) return S::BossAnime;
    if (!f.startFlag) return S::BeforeStart;
    if (!f.bossStage && f.playerY >= f.stageTop) return S::GameClear;
    if ((f.bossStage && f.killBossFlag) || f.goalFlag) return S::GameClear;
    if (f.retireFlag) return S::Retire;
    if ((f.hasPlayer && f.nowHp <= 0) || f.dying) return S::Hp0;
    if (f.hasTimeLimit && f.timeCount >= f.timeLimit) return S::TimeOver;
    if (f.stopFlag) return S::Stop;
    if (f.saveFlag) return S::Default;
    return S::Playing;
}
