#pragma once
// One segment of a multi-line gauge: its bar and shadow images, and its length along the fill direction.
#include <optional>

#include "engine/render/Image.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

class GuageImage : public eng::Component {
public:
    eng::Handle<eng::Image> ValueImage;
    eng::Handle<eng::Image> DamegeShadow;
    eng::Handle<eng::Image> HealShadow;

    /// Width of the bar's rectangle when it fills horizontally, else its height; measured once (again
    /// while it measures 0).
    float ValueLength();

    static void Fields(eng::Schema<GuageImage>& s) {
        s("ValueImage", &GuageImage::ValueImage);
        s("DamegeShadow", &GuageImage::DamegeShadow);
        s("HealShadow", &GuageImage::HealShadow);
    }

private:
    std::optional<float> valuLength;
};
