#pragma once
// Layout sizes. A component that has a size of its own to offer the layout (a layout group, a
// LayoutElement, a text, an image) implements ILayoutElement; a value below 0 means "no opinion".
// Among several on one object, the highest layoutPriority with an opinion wins, and among equal
// priorities the largest value.
#include "engine/resources/ComponentRegistry.h"
#include "engine/scene/Component.h"

namespace eng {

class ILayoutElement {
public:
    virtual ~ILayoutElement() = default;
    /// Called bottom-up before sizes are read: children's values are final.
    virtual void CalculateLayoutInputHorizontal() {}
    virtual void CalculateLayoutInputVertical() {}
    virtual float minWidth() const = 0;
    virtual float preferredWidth() const = 0;
    virtual float flexibleWidth() const = 0;
    virtual float minHeight() const = 0;
    virtual float preferredHeight() const = 0;
    virtual float flexibleHeight() const = 0;
    virtual int layoutPriority() const = 0;
};

/// Sets sizes or positions: layout groups (their children) and size fitters (themselves).
class ILayoutController {
public:
    virtual ~ILayoutController() = default;
    /// Called top-down after every size has been calculated; x first, then y.
    virtual void SetLayoutHorizontal() = 0;
    virtual void SetLayoutVertical() = 0;
};

/// A controller that sizes its own rectangle (runs before the groups of the same object).
class ILayoutSelfController : public ILayoutController {};

/// A child that asks its parent's layout group to leave it alone.
class ILayoutIgnorer {
public:
    virtual ~ILayoutIgnorer() = default;
    virtual bool ignoreLayout() const = 0;
};

/// Overrides the sizes its object offers the layout. -1: not set.
class LayoutElement : public Component, public ILayoutElement, public ILayoutIgnorer {
public:
    bool ignoreLayoutFlag = false;
    float minWidthValue = -1, minHeightValue = -1;
    float preferredWidthValue = -1, preferredHeightValue = -1;
    float flexibleWidthValue = -1, flexibleHeightValue = -1;
    int layoutPriorityValue = 1;

    bool ignoreLayout() const override { return ignoreLayoutFlag; }
    float minWidth() const override { return minWidthValue; }
    float preferredWidth() const override { return preferredWidthValue; }
    float flexibleWidth() const override { return flexibleWidthValue; }
    float minHeight() const override { return minHeightValue; }
    float preferredHeight() const override { return preferredHeightValue; }
    float flexibleHeight() const override { return flexibleHeightValue; }
    int layoutPriority() const override { return layoutPriorityValue; }

    static void Fields(Schema<LayoutElement>& s) {
        s("ignoreLayout", &LayoutElement::ignoreLayoutFlag);
        s("minWidth", &LayoutElement::minWidthValue);
        s("minHeight", &LayoutElement::minHeightValue);
        s("preferredWidth", &LayoutElement::preferredWidthValue);
        s("preferredHeight", &LayoutElement::preferredHeightValue);
        s("flexibleWidth", &LayoutElement::flexibleWidthValue);
        s("flexibleHeight", &LayoutElement::flexibleHeightValue);
        s("layoutPriority", &LayoutElement::layoutPriorityValue);
    }
};

}  // namespace eng
