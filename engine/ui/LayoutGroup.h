#pragma once
// Base of the layout groups: lays out the active children of its rectangle (those that do not
// ignore layout) inside its padding, and offers its own min / preferred / flexible sizes to the
// layout above it. Layouts are computed once per frame before drawing (LayoutRebuilder), or at
// once with LayoutRebuilder::ForceRebuildLayoutImmediate.
#include <vector>

#include "engine/render/Text.h"  // TextAnchor
#include "engine/resources/ComponentRegistry.h"
#include "engine/ui/LayoutElement.h"

namespace eng {

class RectTransform;

/// Inner margins in canvas units.
struct RectOffset {
    int left = 0, right = 0, top = 0, bottom = 0;
    int horizontal() const { return left + right; }
    int vertical() const { return top + bottom; }
    bool operator==(const RectOffset&) const = default;
};

/// [left, right, top, bottom] or {"left": .., "right": .., "top": .., "bottom": ..}.
template <>
struct FieldCodec<RectOffset> {
    static RectOffset Parse(const nlohmann::json& j, const FieldContext& c);
};

class LayoutGroup : public Component, public ILayoutElement, public ILayoutController {
public:
    ~LayoutGroup() override;
    RectOffset padding;
    TextAnchor childAlignment = TextAnchor::UpperLeft;

    void CalculateLayoutInputHorizontal() override;
    float minWidth() const override { return totalMin_[0]; }
    float preferredWidth() const override { return totalPreferred_[0]; }
    float flexibleWidth() const override { return totalFlexible_[0]; }
    float minHeight() const override { return totalMin_[1]; }
    float preferredHeight() const override { return totalPreferred_[1]; }
    float flexibleHeight() const override { return totalFlexible_[1]; }
    int layoutPriority() const override { return 0; }

    /// The children laid out by the last calculation, in sibling order.
    const std::vector<RectTransform*>& rectChildren() const { return rectChildren_; }

    template <class T>
    static void AddFields(Schema<T>& s) {
        s("padding", &LayoutGroup::padding);
        s("childAlignment", &LayoutGroup::childAlignment);
    }

protected:
    void OnEnable() override;
    void OnDisable() override;

    RectTransform& rectTransform() const;
    /// 0 (left / top), 0.5 or 1 (right / bottom) along the axis, from childAlignment.
    float GetAlignmentOnAxis(int axis) const;
    /// Offset from the left or top edge at which content of that size starts, by alignment.
    float GetStartOffset(int axis, float requiredSpaceWithoutPadding) const;
    void SetLayoutInputForAxis(float totalMin, float totalPreferred, float totalFlexible, int axis);
    /// Places a child at pos from the left (x) or top (y) edge; with a size, sets that too.
    static void SetChildAlongAxis(RectTransform& child, int axis, float pos);
    static void SetChildAlongAxis(RectTransform& child, int axis, float pos, float size);

    std::vector<RectTransform*> rectChildren_;

private:
    float totalMin_[2] = {0, 0}, totalPreferred_[2] = {0, 0}, totalFlexible_[2] = {0, 0};
};

}  // namespace eng
