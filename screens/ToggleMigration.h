#pragma once
// Moves a plain toggle's settings onto one of the game's own toggles that replaces it.
#include "engine/render/Image.h"
#include "engine/ui/Toggle.h"

inline void CopyToggleSettings(eng::Toggle& to, const eng::Toggle& source, bool enabled) {
    to.colors = source.colors;
    to.SetEnabled(enabled);
    to.targetGraphic = source.image() ? eng::Handle<eng::Graphic>(source.image()) : source.targetGraphic;
    to.SetInteractable(source.interactable());
    to.onValueChanged.persistentCalls = source.onValueChanged.persistentCalls;
    to.spriteState = source.spriteState;
    to.transition = source.transition;
    to.graphic = source.graphic;
    to.SetGroup(source.group());
    to.SetIsOnWithoutNotify(source.isOn());
}
