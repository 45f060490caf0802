#pragma once
// The circular weapon buttons of the play screen: a MyButton whose touch area is a circle, or a ring
// sector, around its position (a quarter-circle button has its centre in a corner). Angles count in degrees
// counter-clockwise from straight up, 0 to 360; distances are in units of the button's width.
#include "engine/ui/EventHandlers.h"
#include "screens/MyButton.h"

class QuarterCircleButton : public MyButton, public eng::ICanvasRaycastFilter {
public:
    bool IsRestrictAngle = false;
    bool IsRestrictDistance = false;
    float MinAngle = 0;
    float MaxAngle = 360;
    float MinDistance = 0;
    float MaxDistance = 1;

    bool IsRaycastLocationValid(eng::Vec2 screenPoint) override;

    /// The hit test on plain numbers: touch and centre in screen units, the rectangle's width and the
    /// button's horizontal world scale.
    bool Accepts(eng::Vec2 touch, eng::Vec2 centre, float width, float worldScaleX) const;

    static void Fields(eng::Schema<QuarterCircleButton>& s) {
        MyButton::AddMyButtonFields(s);
        s("IsRestrictAngle", &QuarterCircleButton::IsRestrictAngle);
        s("IsRestrictDistance", &QuarterCircleButton::IsRestrictDistance);
        s("MinAngle", &QuarterCircleButton::MinAngle);
        s("MaxAngle", &QuarterCircleButton::MaxAngle);
        s("MinDistance", &QuarterCircleButton::MinDistance);
        s("MaxDistance", &QuarterCircleButton::MaxDistance);
    }
};

/// The button's position in screen units (through its canvas).
eng::Vec2 ScreenCentreOf(const eng::Component& widget);
