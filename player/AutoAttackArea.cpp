/*
 * Registers the trigger area as a component; its behaviour is inline.
 */
#include "player/AutoAttackArea.h"

ENG_REGISTER_COMPONENT(AutoAttackArea);
