#pragma once
// A rectangle of `size` about the offset whose two short ends are half circles (a stadium): along x
// when the size is wider than high, else along y; a square size is a circle. Pushed straight into an
// edge near a corner, its rounded end slides off the corner where a box would stop dead.
#include "engine/physics/Collider2D.h"

namespace eng {

class CapsuleCollider2D : public Collider2D {
public:
    Vec2 size() const { return size_; }
    void SetSize(Vec2 size);

    void GetLocalShapes(ShapeSet& out) const override;

    static void Fields(Schema<CapsuleCollider2D>& s) {
        ColliderFields(s);
        s("size", &CapsuleCollider2D::size_);
    }

private:
    Vec2 size_{50, 100};
};

}  // namespace eng
