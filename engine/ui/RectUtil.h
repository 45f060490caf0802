#pragma once
// Rectangle helpers of the UI toolkit: screen points to a rectangle's local space, placing a
// child against an edge of its parent, bounds of one rectangle in another's space.
#include "engine/core/Math.h"
#include "engine/scene/Transform.h"

namespace eng {

enum class RectEdge { Left, Right, Top, Bottom };

class RectUtil {
public:
    /// The screen point (canvas units) in rect's local space, through its canvas (a rectangle
    /// outside any canvas is taken as placed in screen space).
    static Vec2 ScreenToLocal(const RectTransform& rect, Vec2 screenPoint);
    static bool ContainsScreenPoint(const RectTransform& rect, Vec2 screenPoint);
    /// Anchors the rectangle to that edge of its parent, inset from it, with that size along the axis.
    static void SetInsetAndSizeFromParentEdge(RectTransform& rect, RectEdge edge, float inset, float size);
    /// Axis-aligned bounds of rect's corners in the local space of `space`.
    static Rect BoundsIn(const RectTransform& rect, const Transform& space);
    /// Component of a vector by axis (0 x, 1 y).
    static float& Axis(Vec2& v, int axis) { return axis == 0 ? v.x : v.y; }
    static float Axis(const Vec2& v, int axis) { return axis == 0 ? v.x : v.y; }
};

}  // namespace eng
