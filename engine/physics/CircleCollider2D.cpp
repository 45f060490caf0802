/*
 * Describes a circle about the offset in local space, dropping the radius's sign, and asks for a
 * rebuild when the radius changes.
 */
#include "engine/physics/CircleCollider2D.h"

#include <cmath>

namespace eng {

ENG_REGISTER_COMPONENT(CircleCollider2D);

void CircleCollider2D::SetRadius(float radius) {
    if (radius == radius_) return;
    radius_ = radius;
    ShapeChanged();
}

void CircleCollider2D::GetLocalShapes(ShapeSet& out) const {
    out.Clear();
    out.circles.push_back({offset(), std::fabs(radius_)});
}

}  // namespace eng
