/*
 * Measures the segment on demand and caches the length; without a bar image it takes the height of
 * the component's own rectangle, and without a rectangle 0.
 */
#include "screens/GuageImage.h"

#include "engine/scene/Transform.h"

ENG_REGISTER_COMPONENT(GuageImage);

float GuageImage::ValueLength() {
    if (valuLength && *valuLength != 0) return *valuLength;
    eng::Image* image = ValueImage.Get();
    eng::RectTransform* rt = image ? image->gameObject().rectTransform() : gameObject().rectTransform();
    float length = 0;
    if (rt) {
        bool horizontal = image && image->fillMethod == eng::Image::FillMethod::Horizontal;
        length = horizontal ? rt->rect().width : rt->rect().height;
    }
    valuLength = length;
    return length;
}
