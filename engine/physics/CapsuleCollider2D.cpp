/*
 * Builds a capsule from simple shapes, two end circles and a rectangle joining their centres, and
 * asks for a rebuild when the size changes.
 */
#include "engine/physics/CapsuleCollider2D.h"

#include <algorithm>
#include <cmath>

namespace eng {

ENG_REGISTER_COMPONENT(CapsuleCollider2D);

void CapsuleCollider2D::SetSize(Vec2 size) {
    if (size == size_) return;
    size_ = size;
    ShapeChanged();
}

void CapsuleCollider2D::GetLocalShapes(ShapeSet& out) const {
    out.Clear();
    const float w = std::fabs(size_.x), h = std::fabs(size_.y);
    const float r = std::min(w, h) * 0.5f;
    // From the centre to each end circle's centre, along the long axis.
    const float reach = std::max(w, h) * 0.5f - r;
    const Vec2 c = offset();
    const Vec2 axis = w >= h ? Vec2{1, 0} : Vec2{0, 1};
    // Width and height are nearly equal here, so the joining rectangle would be too thin; one
    // circle stands for the whole.
    if (reach < shape_geometry::kMinVertexSpacing) {
        out.circles.push_back({c, r});
        return;
    }
    // Size 50 by 100 gives r = 25 and reach = 25: circles 25 below and above the centre, joined by
    // a 50 by 50 rectangle.
    out.circles.push_back({c - axis * reach, r});
    out.circles.push_back({c + axis * reach, r});
    const float hx = w >= h ? reach : r, hy = w >= h ? r : reach;
    out.polygons.push_back(
        {{c.x - hx, c.y - hy}, {c.x + hx, c.y - hy}, {c.x + hx, c.y + hy}, {c.x - hx, c.y + hy}});
}

}  // namespace eng
