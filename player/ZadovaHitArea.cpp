/*
 * Registers the component with the engine; its overlap forwarding is defined inline in the class.
 */
#include "player/ZadovaHitArea.h"

ENG_REGISTER_COMPONENT(ZadovaHitArea);
