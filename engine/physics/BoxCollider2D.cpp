/*
 * Describes a rectangle as one four-corner polygon in local space and asks for a shape rebuild
 * when its size changes.
 */
#include "engine/physics/BoxCollider2D.h"

#include <cmath>

namespace eng {

ENG_REGISTER_COMPONENT(BoxCollider2D);

void BoxCollider2D::SetSize(Vec2 size) {
    if (size == size_) return;
    size_ = size;
    ShapeChanged();
}

void BoxCollider2D::GetLocalShapes(ShapeSet& out) const {
    out.Clear();
    // The sign of a size is dropped, which keeps the corners in counter-clockwise order.
    float hx = std::fabs(size_.x) * 0.5f, hy = std::fabs(size_.y) * 0.5f;
    Vec2 c = offset();
    out.polygons.push_back(
        {{c.x - hx, c.y - hy}, {c.x + hx, c.y - hy}, {c.x + hx, c.y + hy}, {c.x - hx, c.y + hy}});
}

}  // namespace eng
