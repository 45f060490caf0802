/*
 * Turns the scaler's settings and a screen size into one scale factor; the overload without
 * arguments feeds Screen's own size into the same computation.
 */
#include "engine/render/CanvasScaler.h"

#include <cmath>

#include "engine/render/Screen.h"
#include "engine/resources/ComponentRegistry.h"

namespace eng {
namespace {
const bool kEnums = EnumNames<CanvasScaler::ScaleMode>::Set(
                        {{"ConstantPixelSize", CanvasScaler::ScaleMode::ConstantPixelSize},
                         {"ScaleWithScreenSize", CanvasScaler::ScaleMode::ScaleWithScreenSize}}) &&
                    EnumNames<CanvasScaler::ScreenMatchMode>::Set(
                        {{"MatchWidthOrHeight", CanvasScaler::ScreenMatchMode::MatchWidthOrHeight},
                         {"Expand", CanvasScaler::ScreenMatchMode::Expand},
                         {"Shrink", CanvasScaler::ScreenMatchMode::Shrink}});
}  // namespace

ENG_REGISTER_COMPONENT(CanvasScaler);

float CanvasScaler::ComputeScale(Vec2 screen) const {
    if (uiScaleMode == ScaleMode::ConstantPixelSize) return scaleFactor > 0 ? scaleFactor : 1;
    // A side of zero or less would divide by zero or give log2 no finite result, so the factor
    // falls back to 1.
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screen.x <= 0 || screen.y <= 0) return 1;
    float sx = screen.x / referenceResolution.x, sy = screen.y / referenceResolution.y;
    switch (screenMatchMode) {
        case ScreenMatchMode::Expand:
            return std::min(sx, sy);
        case ScreenMatchMode::Shrink:
            return std::max(sx, sy);
        case ScreenMatchMode::MatchWidthOrHeight:
        default: {
            float m = mathf::Clamp01(matchWidthOrHeight);
            // Blending the logarithms makes the mean geometric: with sx 2, sy 0.5 and m 0.5, the
            // logs 1 and -1 meet at 0 and the factor is 1, where a plain average would give 1.25.
            return std::exp2(mathf::LerpUnclamped(std::log2(sx), std::log2(sy), m));
        }
    }
}

float CanvasScaler::ComputeScale() const {
    return ComputeScale({static_cast<float>(Screen::kWidth), static_cast<float>(Screen::kHeight)});
}

}  // namespace eng
