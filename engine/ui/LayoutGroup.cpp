/*
 * Gathers the children a layout group arranges and supplies its subclasses with padding, alignment
 * and placement arithmetic. An enabled group is registered with LayoutRebuilder, whose pass starts
 * with CalculateLayoutInputHorizontal, so the child list built there serves the later steps on
 * both axes. Totals stored through SetLayoutInputForAxis are what the size getters then report to
 * the layout above.
 */
#include "engine/ui/LayoutGroup.h"

#include "engine/core/JsonRead.h"
#include "engine/scene/Transform.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectUtil.h"

namespace eng {

// In the object form an omitted side stays 0 and an unknown key is refused; the array form needs
// exactly four numbers.
RectOffset FieldCodec<RectOffset>::Parse(const nlohmann::json& j, const FieldContext& c) {
    RectOffset r;
    if (j.is_array()) {
        auto v = FieldCodec<std::vector<int>>::Parse(j, c);
        if (v.size() != 4) c.Fail("expected [left, right, top, bottom], got " + JsonExcerpt(j));
        return {v[0], v[1], v[2], v[3]};
    }
    if (!j.is_object()) c.Fail("expected [left, right, top, bottom] or an object, got " + JsonExcerpt(j));
    for (auto& [k, v] : j.items()) {
        int n = FieldCodec<int>::Parse(v, c);
        if (k == "left")
            r.left = n;
        else if (k == "right")
            r.right = n;
        else if (k == "top")
            r.top = n;
        else if (k == "bottom")
            r.bottom = n;
        else
            c.Fail("unknown padding side '" + k + "'");
    }
    return r;
}

// Repeats the removal done in OnDisable so the registry keeps no pointer to a destroyed group;
// removing an absent one does nothing.
LayoutGroup::~LayoutGroup() { LayoutRebuilder::Unregister(this); }

void LayoutGroup::OnEnable() { LayoutRebuilder::Register(this); }
void LayoutGroup::OnDisable() { LayoutRebuilder::Unregister(this); }

RectTransform& LayoutGroup::rectTransform() const {
    auto* r = gameObject().rectTransform();
    if (!r) throw std::logic_error(gameObject().GetPath() + ": a layout group needs a RectTransform");
    return *r;
}

void LayoutGroup::CalculateLayoutInputHorizontal() {
    rectChildren_.clear();
    Transform& t = transform();
    for (int i = 0, n = t.childCount(); i < n; ++i) {
        auto* child = dynamic_cast<RectTransform*>(t.GetChild(i));
        if (!child || !child->gameObject().activeInHierarchy()) continue;
        bool ignore = false;
        // One enabled component asking to be ignored is enough; a disabled one has no say.
        for (auto& c : child->gameObject().components())
            if (auto* ig = dynamic_cast<ILayoutIgnorer*>(c.get()); ig && c->enabled() && ig->ignoreLayout())
                ignore = true;
        if (!ignore) rectChildren_.push_back(child);
    }
}

// Relies on the anchors being numbered row by row, three to a row: value 5 gives 5 % 3 = 2, so 1
// on x, and 5 / 3 = 1, so 0.5 on y.
float LayoutGroup::GetAlignmentOnAxis(int axis) const {
    int a = static_cast<int>(childAlignment);
    return axis == 0 ? (a % 3) * 0.5f : (a / 3) * 0.5f;
}

float LayoutGroup::GetStartOffset(int axis, float requiredSpaceWithoutPadding) const {
    float required = requiredSpaceWithoutPadding + (axis == 0 ? padding.horizontal() : padding.vertical());
    float available = RectUtil::Axis(rectTransform().rect().size(), axis);
    // With width 200, side paddings of 10 and content of 100 the surplus is 80, so centred content
    // starts at 10 + 40 = 50. Oversized content makes the surplus negative and, unless aligned
    // left or top, starts before the padding.
    float surplus = available - required;
    return (axis == 0 ? padding.left : padding.top) + surplus * GetAlignmentOnAxis(axis);
}

void LayoutGroup::SetLayoutInputForAxis(float totalMin, float totalPreferred, float totalFlexible, int axis) {
    totalMin_[axis] = totalMin;
    totalPreferred_[axis] = totalPreferred;
    totalFlexible_[axis] = totalFlexible;
}

void LayoutGroup::SetChildAlongAxis(RectTransform& child, int axis, float pos) {
    SetChildAlongAxis(child, axis, pos, RectUtil::Axis(child.sizeDelta, axis));
}

void LayoutGroup::SetChildAlongAxis(RectTransform& child, int axis, float pos, float size) {
    RectUtil::SetInsetAndSizeFromParentEdge(child, axis == 0 ? RectEdge::Left : RectEdge::Top, pos, size);
}

}  // namespace eng
