/*
 * While enabled, the component is registered with the layout rebuilder, and its two layout
 * callbacks each size one axis through fit.
 */
#include "engine/ui/ContentSizeFitter.h"

#include "engine/scene/Transform.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/LayoutUtility.h"

namespace eng {

ENG_REGISTER_COMPONENT(ContentSizeFitter);

static const bool kFitNames = EnumNames<ContentSizeFitter::FitMode>::Set(
    {{"Unconstrained", ContentSizeFitter::FitMode::Unconstrained},
     {"MinSize", ContentSizeFitter::FitMode::MinSize},
     {"PreferredSize", ContentSizeFitter::FitMode::PreferredSize}});

// Unregisters here as well as in OnDisable, so the rebuilder is told even when destruction comes
// without a disable.
ContentSizeFitter::~ContentSizeFitter() { LayoutRebuilder::Unregister(this); }

void ContentSizeFitter::OnEnable() { LayoutRebuilder::Register(this); }
void ContentSizeFitter::OnDisable() { LayoutRebuilder::Unregister(this); }

void ContentSizeFitter::fit(int axis) {
    FitMode mode = axis == 0 ? horizontalFit : verticalFit;
    RectTransform* rect = gameObject().rectTransform();
    // An unconstrained axis keeps its size, as does an object without a RectTransform.
    if (mode == FitMode::Unconstrained || !rect) return;
    float size = mode == FitMode::MinSize ? LayoutUtility::GetMinSize(*rect, axis)
                                          : LayoutUtility::GetPreferredSize(*rect, axis);
    rect->SetSizeWithCurrentAnchors(axis, size);
}

}  // namespace eng
