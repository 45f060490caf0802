#pragma once
// The sizes an object offers the layout, from every ILayoutElement on it (see LayoutElement.h).
#include "engine/scene/Transform.h"

namespace eng {

class LayoutUtility {
public:
    /// axis 0: width, 1: height.
    static float GetMinSize(const RectTransform& rect, int axis);
    /// Never below the minimum size.
    static float GetPreferredSize(const RectTransform& rect, int axis);
    static float GetFlexibleSize(const RectTransform& rect, int axis);
};

}  // namespace eng
