#pragma once
// What the persisted store needs of the game-wide state: the level row, the maximum hit points of a
// character and the network-corrected clock. AppData implements it; SaveData only ever sees this view, so
// the store can be built and tested without the game-wide object.
#include <optional>

#include "core/CharacterRows.h"
#include "core/Timer.h"

class IAppDataView {
public:
    virtual ~IAppDataView() = default;

    /// The level row of the player's experience (its Stamina caps StaminaPoint; its LoginBonusMagnification
    /// scales the login rewards).
    virtual const LvEntity& LvData() = 0;
    /// floor(m_player.hp_magnification x m_lv.hp) of the level lv, or of the current level when lv is empty.
    virtual int GetMaxHp(int playerId, std::optional<int> lv = std::nullopt) = 0;
    /// The device time plus the measured network offset (the device time while none is known), ms.
    virtual Timer::TimePoint NetworkTime() = 0;
    /// Reports a new circling rank to its leaderboard (the game service); nothing by default.
    virtual void SendCirclingRankScore(int /*circlingRank*/) {}
};
