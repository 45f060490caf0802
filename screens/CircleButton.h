#pragma once
// A button whose touch area is the circle inscribed in its rectangle's width: a touch belongs to it when
// its distance from the button's position (screen units) is less than half the rectangle's width.
#include "engine/ui/Button.h"
#include "engine/ui/EventHandlers.h"

class CircleButton : public eng::Button, public eng::ICanvasRaycastFilter {
public:
    bool IsRaycastLocationValid(eng::Vec2 screenPoint) override;
    static void Fields(eng::Schema<CircleButton>& s) { eng::Button::AddFields(s); }
};
