#pragma once
// A circle of `radius` about the offset; a non-uniform object scale takes its larger axis.
#include "engine/physics/Collider2D.h"

namespace eng {

class CircleCollider2D : public Collider2D {
public:
    float radius() const { return radius_; }
    void SetRadius(float radius);

    void GetLocalShapes(ShapeSet& out) const override;

    static void Fields(Schema<CircleCollider2D>& s) {
        ColliderFields(s);
        s("radius", &CircleCollider2D::radius_);
    }

private:
    float radius_ = 50;
};

}  // namespace eng
