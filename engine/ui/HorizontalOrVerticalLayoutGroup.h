#pragma once
// A row or a column of children with spacing between them. With childControlWidth / Height the
// group sets the children's sizes from what they offer (min, preferred, flexible); with
// childForceExpand the children share the spare space.
#include "engine/ui/LayoutGroup.h"

namespace eng {

class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    float spacing = 0;
    bool childForceExpandWidth = true;
    bool childForceExpandHeight = true;
    bool childControlWidth = true;
    bool childControlHeight = true;
    /// Children in reverse sibling order.
    bool reverseArrangement = false;

    template <class T>
    static void AddFields(Schema<T>& s) {
        LayoutGroup::AddFields(s);
        s("spacing", &HorizontalOrVerticalLayoutGroup::spacing);
        s("childForceExpandWidth", &HorizontalOrVerticalLayoutGroup::childForceExpandWidth);
        s("childForceExpandHeight", &HorizontalOrVerticalLayoutGroup::childForceExpandHeight);
        s("childControlWidth", &HorizontalOrVerticalLayoutGroup::childControlWidth);
        s("childControlHeight", &HorizontalOrVerticalLayoutGroup::childControlHeight);
        s("reverseArrangement", &HorizontalOrVerticalLayoutGroup::reverseArrangement);
    }

protected:
    /// Totals along the axis; isVertical: the group stacks along y.
    void CalcAlongAxis(int axis, bool isVertical);
    void SetChildrenAlongAxis(int axis, bool isVertical);

private:
    void getChildSizes(RectTransform& child, int axis, bool controlSize, bool forceExpand, float& min,
                       float& preferred, float& flexible) const;
};

class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override;
    void SetLayoutHorizontal() override;
    void SetLayoutVertical() override;
    static void Fields(Schema<HorizontalLayoutGroup>& s) { AddFields(s); }
};

class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override;
    void SetLayoutHorizontal() override;
    void SetLayoutVertical() override;
    static void Fields(Schema<VerticalLayoutGroup>& s) { AddFields(s); }
};

}  // namespace eng
