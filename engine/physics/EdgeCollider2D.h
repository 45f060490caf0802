#pragma once
// An open line through `points` (object-local, the offset added), solid from both sides.
// It has no inside: point and box overlaps find it only where their shape crosses the line.
#include <vector>

#include "engine/physics/Collider2D.h"

namespace eng {

class EdgeCollider2D : public Collider2D {
public:
    const std::vector<Vec2>& points() const { return points_; }
    /// At least two points make a line; fewer leave the collider without a shape.
    void SetPoints(std::vector<Vec2> points);
    int pointCount() const { return static_cast<int>(points_.size()); }

    void GetLocalShapes(ShapeSet& out) const override;

    static void Fields(Schema<EdgeCollider2D>& s) {
        ColliderFields(s);
        s("points", &EdgeCollider2D::points_);
    }

private:
    std::vector<Vec2> points_{{-50, 0}, {50, 0}};
};

}  // namespace eng
