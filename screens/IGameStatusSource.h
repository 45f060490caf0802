#pragma once
// What the in-play widgets ask of the play controller: the game status now (derived on every read).
// The play controller (GameController) implements it.
#include "core/ConstValue.h"

class IGameStatusSource {
public:
    virtual ~IGameStatusSource() = default;
    virtual ConstValue::GameStatus NowGameStatus() const = 0;
};
