#pragma once
// Runs the layout of every enabled layout group and size fitter: sizes are calculated bottom-up
// (children first), then set top-down, widths before heights. The UI service calls RebuildAll
// once per frame after LateUpdate and before drawing.
#include <vector>

namespace eng {

class Component;
class RectTransform;

class LayoutRebuilder {
public:
    static void RebuildAll();
    /// Lays out the controllers at and below rect now (code that reads sizes in the same frame).
    static void ForceRebuildLayoutImmediate(RectTransform& rect);

    /// Layout groups and fitters register while enabled.
    static void Register(Component* controller);
    static void Unregister(Component* controller);

private:
    static void rebuild(const RectTransform* root);
};

}  // namespace eng
