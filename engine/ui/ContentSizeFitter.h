#pragma once
// Sizes its own rectangle to the min or preferred size its object offers the layout (a text's
// size, or a layout group's total), along each axis it is asked to.
#include "engine/resources/ComponentRegistry.h"
#include "engine/ui/LayoutElement.h"

namespace eng {

class ContentSizeFitter : public Component, public ILayoutSelfController {
public:
    enum class FitMode { Unconstrained, MinSize, PreferredSize };
    ~ContentSizeFitter() override;

    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::Unconstrained;

    void SetLayoutHorizontal() override { fit(0); }
    void SetLayoutVertical() override { fit(1); }

    static void Fields(Schema<ContentSizeFitter>& s) {
        s("horizontalFit", &ContentSizeFitter::horizontalFit);
        s("verticalFit", &ContentSizeFitter::verticalFit);
    }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void fit(int axis);
};

}  // namespace eng
