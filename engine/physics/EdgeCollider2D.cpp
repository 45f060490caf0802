/*
 * Builds a chain of segments from consecutive points, offset added: three points give two
 * segments. Setting equal points again does not signal a shape change.
 */
#include "engine/physics/EdgeCollider2D.h"

namespace eng {

ENG_REGISTER_COMPONENT(EdgeCollider2D);

void EdgeCollider2D::SetPoints(std::vector<Vec2> points) {
    if (points == points_) return;
    points_ = std::move(points);
    ShapeChanged();
}

void EdgeCollider2D::GetLocalShapes(ShapeSet& out) const {
    out.Clear();
    Vec2 o = offset();
    for (size_t i = 0; i + 1 < points_.size(); ++i)
        out.segments.push_back({points_[i] + o, points_[i + 1] + o});
}

}  // namespace eng
