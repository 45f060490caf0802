/*
 * Answers what size an object wants along an axis by polling its active, enabled components. Each
 * query reduces a component to a Sizes record through sizesOf, and layoutProperty picks one field
 * from the competing records. Nothing is cached, so results follow the components' current values.
 */
#include "engine/ui/LayoutUtility.h"

#include <climits>

#include "engine/render/Image.h"
#include "engine/render/Text.h"
#include "engine/ui/LayoutElement.h"

namespace eng {
namespace {
struct Sizes {
    float min = -1, preferred = -1, flexible = -1;
    int priority = 0;
};

// What one component offers along an axis; false when it offers nothing. Texts and images offer
// their content's size at priority 0, like a layout group.
bool sizesOf(Component& c, int axis, Sizes& out) {
    // Tested first, so a component implementing the interface speaks for itself even if it is also
    // a text or image.
    if (auto* e = dynamic_cast<ILayoutElement*>(&c)) {
        out.min = axis == 0 ? e->minWidth() : e->minHeight();
        out.preferred = axis == 0 ? e->preferredWidth() : e->preferredHeight();
        out.flexible = axis == 0 ? e->flexibleWidth() : e->flexibleHeight();
        out.priority = e->layoutPriority();
        return true;
    }
    if (auto* t = dynamic_cast<Text*>(&c)) {
        out = {0, axis == 0 ? t->preferredWidth() : t->preferredHeight(), -1, 0};
        return true;
    }
    if (auto* i = dynamic_cast<Image*>(&c)) {
        out = {0, axis == 0 ? i->preferredWidth() : i->preferredHeight(), -1, 0};
        return true;
    }
    return false;
}

float layoutProperty(const RectTransform& rect, int axis, float Sizes::*field, float fallback) {
    float best = fallback;
    // Starts below the priorities in use so that the first opinion replaces the fallback, even one
    // smaller than it.
    int bestPriority = INT_MIN;
    for (auto& c : rect.gameObject().components()) {
        Sizes s;
        if (!c->isActiveAndEnabled() || !sizesOf(*c, axis, s)) continue;
        if (s.priority < bestPriority) continue;
        float v = s.*field;
        // Skipped before bestPriority is raised, so a silent component does not block lower ones.
        // A LayoutElement at priority 1 with preferred width 50 beats a text offering 120, but
        // left at -1 it lets the 120 through.
        if (v < 0) continue;
        if (s.priority > bestPriority) {
            best = v;
            bestPriority = s.priority;
        } else if (v > best) {
            best = v;
        }
    }
    return best;
}
}  // namespace

float LayoutUtility::GetMinSize(const RectTransform& rect, int axis) {
    return layoutProperty(rect, axis, &Sizes::min, 0);
}

float LayoutUtility::GetPreferredSize(const RectTransform& rect, int axis) {
    // A minimum of 80 with a preferred size of 50 yields 80.
    return std::max(GetMinSize(rect, axis), layoutProperty(rect, axis, &Sizes::preferred, 0));
}

float LayoutUtility::GetFlexibleSize(const RectTransform& rect, int axis) {
    return layoutProperty(rect, axis, &Sizes::flexible, 0);
}

}  // namespace eng
