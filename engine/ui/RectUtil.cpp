/*
 * Converts between screen, canvas and rectangle spaces and pins rectangles to parent edges. Hit
 * tests go through ScreenToLocal, so they follow the rectangle's own rotation and scale.
 */
#include "engine/ui/RectUtil.h"

#include <algorithm>

#include "engine/render/Canvas.h"

namespace eng {

Vec2 RectUtil::ScreenToLocal(const RectTransform& rect, Vec2 screenPoint) {
    Vec2 world = screenPoint;
    if (Canvas* canvas = Canvas::NearestCanvas(rect.gameObject())) world = canvas->ScreenToWorld(screenPoint);
    return rect.worldToLocalMatrix().MultiplyPoint(world);
}

bool RectUtil::ContainsScreenPoint(const RectTransform& rect, Vec2 screenPoint) {
    return rect.rect().Contains(ScreenToLocal(rect, screenPoint));
}

void RectUtil::SetInsetAndSizeFromParentEdge(RectTransform& rect, RectEdge edge, float inset, float size) {
    int axis = edge == RectEdge::Top || edge == RectEdge::Bottom ? 1 : 0;
    bool end = edge == RectEdge::Top || edge == RectEdge::Right;
    Axis(rect.anchorMin, axis) = end ? 1.0f : 0.0f;
    Axis(rect.anchorMax, axis) = end ? 1.0f : 0.0f;
    Axis(rect.sizeDelta, axis) = size;
    float pivot = Axis(rect.pivot, axis);
    // The anchored position locates the pivot, hence the share of size added. With inset 10, size
    // 30 and pivot 0.5, a left edge gives 10 + 15 = 25 and a top edge -10 - 15 = -25, as y grows
    // upwards.
    Axis(rect.anchoredPosition, axis) = end ? -inset - size * (1 - pivot) : inset + size * pivot;
}

Rect RectUtil::BoundsIn(const RectTransform& rect, const Transform& space) {
    Vec3 corners[4];
    rect.GetWorldCorners(corners);
    Matrix2D toSpace = space.worldToLocalMatrix();
    // Inverted start values make the first corner set both limits.
    Vec2 lo{1e30f, 1e30f}, hi{-1e30f, -1e30f};
    for (auto& c : corners) {
        Vec2 p = toSpace.MultiplyPoint({c.x, c.y});
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

}  // namespace eng
