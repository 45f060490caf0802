#pragma once
// Scales a root canvas to the screen. ScaleWithScreenSize keeps the reference resolution's layout:
// the factor is screen / reference along the width, the height, or (matchWidthOrHeight between 0
// and 1) a geometric blend of both; Expand and Shrink take the smaller or larger of the two.
// ConstantPixelSize uses scaleFactor as it is. The canvas then measures screen / factor.
#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace eng {

class CanvasScaler : public Component {
public:
    enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };
    enum class ScreenMatchMode { MatchWidthOrHeight, Expand, Shrink };

    ScaleMode uiScaleMode = ScaleMode::ScaleWithScreenSize;
    Vec2 referenceResolution{750, 1334};
    ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
    /// 0: match the width, 1: match the height.
    float matchWidthOrHeight = 0;
    float scaleFactor = 1;

    /// The factor for a screen of that size (canvas units), by the settings above.
    float ComputeScale(Vec2 screen) const;
    /// The factor for this screen.
    float ComputeScale() const;

    template <class S>
    static void Fields(S& s) {
        s("uiScaleMode", &CanvasScaler::uiScaleMode);
        s("referenceResolution", &CanvasScaler::referenceResolution);
        s("screenMatchMode", &CanvasScaler::screenMatchMode);
        s("matchWidthOrHeight", &CanvasScaler::matchWidthOrHeight);
        s("scaleFactor", &CanvasScaler::scaleFactor);
    }
};

}  // namespace eng
