// The touch-area filters of the round buttons.
#include <cmath>

#include "engine/render/Canvas.h"
#include "engine/scene/Transform.h"
#include "screens/CircleButton.h"
#include "screens/QuarterCircleButton.h"

ENG_REGISTER_COMPONENT(CircleButton);
ENG_REGISTER_COMPONENT(QuarterCircleButton);

namespace {
// Without a RectTransform the width is 0, and both buttons then refuse every touch.
float rectWidth(const eng::Component& c) {
    eng::RectTransform* rt = c.gameObject().rectTransform();
    return rt ? rt->rect().width : 0.0f;
}
}  // namespace

eng::Vec2 ScreenCentreOf(const eng::Component& widget) {
    eng::Vec3 world = widget.transform().position();
    if (eng::Canvas* canvas = eng::Canvas::NearestCanvas(widget.gameObject()))
        return canvas->WorldToScreen(world);
    // With no canvas above the widget, world x and y serve as screen coordinates.
    return {world.x, world.y};
}

bool CircleButton::IsRaycastLocationValid(eng::Vec2 screenPoint) {
    return eng::Vec2::Distance(screenPoint, ScreenCentreOf(*this)) < rectWidth(*this) / 2.0f;
}

bool QuarterCircleButton::Accepts(eng::Vec2 touch, eng::Vec2 centre, float width, float worldScaleX) const {
    if (IsRestrictAngle) {
        // Turns the angle so that 0 points along +y and grows towards -x: a touch on the -x side
        // gives 180 - 90 = 90, one on the +x side 0 - 90 = -90, wrapped to 270. MinAngle must not
        // exceed MaxAngle, so a range cannot run across 0.
        float angle = std::atan2(touch.y - centre.y, touch.x - centre.x) * 57.29578f - 90.0f;
        if (angle < 0) angle += 360.0f;
        if (angle < MinAngle || angle > MaxAngle) return false;
    }
    float scale = std::fabs(worldScaleX);
    if (width <= 0 || scale <= 0) return false;
    // Distance in units of the scaled width: 80 away with width 200 and scale 0.5 gives 0.8.
    // Mirrored buttons work because the scale's sign is dropped above.
    float r = eng::Vec2::Distance(touch, centre) / width / scale;
    // The limits replace the default radius of one width, so MaxDistance may also reach beyond it.
    if (IsRestrictDistance) return MinDistance <= r && r <= MaxDistance;
    return r <= 1.0f;
}

bool QuarterCircleButton::IsRaycastLocationValid(eng::Vec2 screenPoint) {
    return Accepts(screenPoint, ScreenCentreOf(*this), rectWidth(*this), transform().lossyScale().x);
}
