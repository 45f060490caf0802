/*
 * Registers PlayerParts with the engine's component registry under its class name.
 */
#include "player/PlayerParts.h"

ENG_REGISTER_COMPONENT(PlayerParts);
