/*
 * Stacks children along one axis and fits them to the group on the other. CalcAlongAxis adds up or
 * takes the largest of what the children offer and stores the totals; SetChildrenAlongAxis later
 * compares those totals with the group's real size and hands out the room. Both get each child's
 * sizes from getChildSizes, so measuring and placing agree. The row and column classes differ just
 * in the isVertical flag they pass, and for each axis the input step must run before the layout
 * step.
 */
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"

#include <algorithm>

#include "engine/scene/Transform.h"
#include "engine/ui/LayoutUtility.h"
#include "engine/ui/RectUtil.h"

namespace eng {

ENG_REGISTER_COMPONENT(HorizontalLayoutGroup);
ENG_REGISTER_COMPONENT(VerticalLayoutGroup);

// A child whose size isn't controlled offers its current sizeDelta as both min and preferred, so
// it neither shrinks nor grows. forceExpand lifts flexible to at least 1, even for such a child:
// its slot then grows while the child keeps its size. A child that already offers 3 keeps 3.
void HorizontalOrVerticalLayoutGroup::getChildSizes(RectTransform& child, int axis, bool controlSize,
                                                    bool forceExpand, float& min, float& preferred,
                                                    float& flexible) const {
    if (controlSize) {
        min = LayoutUtility::GetMinSize(child, axis);
        preferred = LayoutUtility::GetPreferredSize(child, axis);
        flexible = LayoutUtility::GetFlexibleSize(child, axis);
    } else {
        min = preferred = RectUtil::Axis(child.sizeDelta, axis);
        flexible = 0;
    }
    if (forceExpand) flexible = std::max(flexible, 1.0f);
}

void HorizontalOrVerticalLayoutGroup::CalcAlongAxis(int axis, bool isVertical) {
    float padding = axis == 0 ? this->padding.horizontal() : this->padding.vertical();
    bool controlSize = axis == 0 ? childControlWidth : childControlHeight;
    bool forceExpand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
    // Starting from the padding means that a group with no children still asks for its padding.
    float totalMin = padding, totalPreferred = padding, totalFlexible = 0;
    // For a column (isVertical) axis 0 is across and axis 1 is along; for a row it is the other
    // way round.
    bool across = isVertical != (axis == 1);  // the axis the children are not stacked along
    for (RectTransform* child : rectChildren_) {
        float min, preferred, flexible;
        getChildSizes(*child, axis, controlSize, forceExpand, min, preferred, flexible);
        if (across) {
            totalMin = std::max(min + padding, totalMin);
            totalPreferred = std::max(preferred + padding, totalPreferred);
            totalFlexible = std::max(flexible, totalFlexible);
        } else {
            totalMin += min + spacing;
            totalPreferred += preferred + spacing;
            totalFlexible += flexible;
        }
    }
    // The loop adds a spacing after each child, one too many: three children of 50 with spacing 10
    // come to 180, less 10 is 170. An empty group added none, so nothing is taken off.
    if (!across && !rectChildren_.empty()) {
        totalMin -= spacing;
        totalPreferred -= spacing;
    }
    // A child may prefer less than its minimum; the group's preferred total must not fall below
    // its min.
    totalPreferred = std::max(totalMin, totalPreferred);
    SetLayoutInputForAxis(totalMin, totalPreferred, totalFlexible, axis);
}

void HorizontalOrVerticalLayoutGroup::SetChildrenAlongAxis(int axis, bool isVertical) {
    float size = RectUtil::Axis(rectTransform().rect().size(), axis);
    bool controlSize = axis == 0 ? childControlWidth : childControlHeight;
    bool forceExpand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
    float alignment = GetAlignmentOnAxis(axis);
    float padding = axis == 0 ? this->padding.horizontal() : this->padding.vertical();
    bool across = isVertical != (axis == 1);
    // The reversal works on a copy, so rectChildren_ keeps its order for the other passes.
    std::vector<RectTransform*> children = rectChildren_;
    if (reverseArrangement) std::reverse(children.begin(), children.end());

    if (across) {
        float inner = size - padding;
        for (RectTransform* child : children) {
            float min, preferred, flexible;
            getChildSizes(*child, axis, controlSize, forceExpand, min, preferred, flexible);
            // Across the stack each child is fitted alone. With size 200 and padding 20 (inner
            // 180), a child with min 50 and preferred 100 gets 100, or 180 if it is flexible; one
            // with min 190 gets 190 and overflows the padding.
            float hi = flexible > 0 ? size : preferred;
            float required = inner < min ? min : (inner > hi ? hi : inner);
            float start = GetStartOffset(axis, required);
            if (controlSize) {
                SetChildAlongAxis(*child, axis, start, required);
            } else {
                float offsetInCell = (required - RectUtil::Axis(child->sizeDelta, axis)) * alignment;
                SetChildAlongAxis(*child, axis, start + offsetInCell);
            }
        }
        return;
    }

    float pos = axis == 0 ? this->padding.left : this->padding.top;
    float flexMultiplier = 0;
    // These totals come from the input step for the same axis and already include padding and
    // spacing.
    float totalPreferred = axis == 0 ? preferredWidth() : preferredHeight();
    float totalMin = axis == 0 ? minWidth() : minHeight();
    float totalFlexible = axis == 0 ? flexibleWidth() : flexibleHeight();
    float surplus = size - totalPreferred;
    // Room beyond the preferred total is shared by flexible weight: size 300, preferred 200 and
    // total flexible 2 give 50 per unit. If no child is flexible, the whole block is aligned
    // instead; its size is passed without padding, as in the branch above.
    if (surplus > 0) {
        if (totalFlexible == 0)
            pos = GetStartOffset(axis, totalPreferred - padding);
        else
            flexMultiplier = surplus / totalFlexible;
    }
    // Between min and preferred all children grow by the same fraction: size 150 with totals 100
    // and 200 gives 0.5, halfway for each. Below the min total it stays 0, so children keep their
    // min and overflow. Equal totals are skipped to avoid dividing by zero.
    float minMaxLerp = 0;
    if (totalMin != totalPreferred)
        minMaxLerp = mathf::Clamp01((size - totalMin) / (totalPreferred - totalMin));
    for (RectTransform* child : children) {
        float min, preferred, flexible;
        getChildSizes(*child, axis, controlSize, forceExpand, min, preferred, flexible);
        float childSize = mathf::LerpUnclamped(min, preferred, minMaxLerp) + flexible * flexMultiplier;
        if (controlSize) {
            SetChildAlongAxis(*child, axis, pos, childSize);
        } else {
            float offsetInCell = (childSize - RectUtil::Axis(child->sizeDelta, axis)) * alignment;
            SetChildAlongAxis(*child, axis, pos + offsetInCell);
        }
        // The step is the slot's size, not the child's own, so an uncontrolled child doesn't shift
        // the ones after it.
        pos += childSize + spacing;
    }
}

void HorizontalLayoutGroup::CalculateLayoutInputHorizontal() {
    LayoutGroup::CalculateLayoutInputHorizontal();
    CalcAlongAxis(0, false);
}
void HorizontalLayoutGroup::CalculateLayoutInputVertical() { CalcAlongAxis(1, false); }
void HorizontalLayoutGroup::SetLayoutHorizontal() { SetChildrenAlongAxis(0, false); }
void HorizontalLayoutGroup::SetLayoutVertical() { SetChildrenAlongAxis(1, false); }

// The base step runs in the horizontal pass alone and ahead of the totals. Here axis 0 is across
// the stack, so the widest child decides the width.
void VerticalLayoutGroup::CalculateLayoutInputHorizontal() {
    LayoutGroup::CalculateLayoutInputHorizontal();
    CalcAlongAxis(0, true);
}
void VerticalLayoutGroup::CalculateLayoutInputVertical() { CalcAlongAxis(1, true); }
void VerticalLayoutGroup::SetLayoutHorizontal() { SetChildrenAlongAxis(0, true); }
void VerticalLayoutGroup::SetLayoutVertical() { SetChildrenAlongAxis(1, true); }

}  // namespace eng
