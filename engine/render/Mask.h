#pragma once
// A rectangular mask: what is drawn below it in the hierarchy is clipped to its rectangle (the
// screen-aligned box around it), and pointers outside it do not reach those graphics.
#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace eng {

class Mask : public Component {
public:
    /// Whether the mask object's own graphic is drawn.
    bool showMaskGraphic = true;

    /// Whether a screen point (canvas units, y up) lies inside the mask.
    bool Contains(Vec2 screenPoint) const;
    /// The mask's rectangle on the screen (canvas units, y up); empty without a RectTransform or canvas.
    Rect screenRect() const;

    template <class S>
    static void Fields(S& s) {
        s("showMaskGraphic", &Mask::showMaskGraphic);
    }
};

}  // namespace eng
