/*
 * Projects the rectangle's four world corners to the screen and takes the box around them, so a
 * rotated mask covers more than its own outline.
 */
#include "engine/render/Mask.h"

#include <algorithm>

#include "engine/render/Canvas.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/scene/Transform.h"

namespace eng {

ENG_REGISTER_COMPONENT(Mask);

Rect Mask::screenRect() const {
    RectTransform* rt = gameObject().rectTransform();
    Canvas* c = Canvas::NearestCanvas(gameObject());
    if (!rt || !c) return {};
    Vec3 corners[4];
    rt->GetWorldCorners(corners);
    // Inverted limits let the first corner set both bounds.
    Vec2 lo{1e30f, 1e30f}, hi{-1e30f, -1e30f};
    for (auto& w : corners) {
        Vec2 s = c->WorldToScreen(w);
        lo = {std::min(lo.x, s.x), std::min(lo.y, s.y)};
        hi = {std::max(hi.x, s.x), std::max(hi.y, s.y)};
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

bool Mask::Contains(Vec2 p) const {
    Rect r = screenRect();
    // Points exactly on an edge count as inside.
    return p.x >= r.xMin() && p.x <= r.xMax() && p.y >= r.yMin() && p.y <= r.yMax();
}

}  // namespace eng
