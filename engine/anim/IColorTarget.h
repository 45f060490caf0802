#pragma once
// Implemented by the components that have a tint colour (images, sprite renderers, texts), so
// that animator colour / alpha tracks and colour tweens can drive it.
#include "engine/core/Math.h"

namespace eng {

class IColorTarget {
public:
    virtual ~IColorTarget() = default;
    virtual Color GetColor() const = 0;
    virtual void SetColor(const Color& color) = 0;
};

}  // namespace eng
