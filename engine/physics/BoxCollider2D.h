#pragma once
// A rectangle of `size` centred on the offset, turned and scaled with its object.
#include "engine/physics/Collider2D.h"

namespace eng {

class BoxCollider2D : public Collider2D {
public:
    Vec2 size() const { return size_; }
    void SetSize(Vec2 size);

    void GetLocalShapes(ShapeSet& out) const override;

    static void Fields(Schema<BoxCollider2D>& s) {
        ColliderFields(s);
        s("size", &BoxCollider2D::size_);
    }

private:
    Vec2 size_{100, 100};
};

}  // namespace eng
