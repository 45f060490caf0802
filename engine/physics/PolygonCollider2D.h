#pragma once
// A filled outline made of one or more closed paths (object-local, the offset added). Concave
// paths are split into convex pieces; a path that crosses itself is replaced by its convex
// hull (with a warning).
#include <vector>

#include "engine/physics/Collider2D.h"

namespace eng {

class PolygonCollider2D : public Collider2D {
public:
    /// The first path.
    const std::vector<Vec2>& points() const;
    void SetPoints(std::vector<Vec2> points);

    int pathCount() const { return static_cast<int>(paths_.size()); }
    /// Empty for an index out of range.
    const std::vector<Vec2>& GetPath(int index) const;
    /// Sets path index, adding empty paths before it when needed.
    void SetPath(int index, std::vector<Vec2> points);
    void SetPathCount(int count);

    void GetLocalShapes(ShapeSet& out) const override;

    static void Fields(Schema<PolygonCollider2D>& s) {
        ColliderFields(s);
        s.Set("points", &PolygonCollider2D::SetPoints);
        s.Set("paths", &PolygonCollider2D::setPaths);
    }

private:
    void setPaths(std::vector<std::vector<Vec2>> paths);
    void rebuildPieces() const;

    std::vector<std::vector<Vec2>> paths_{{{-50, -50}, {50, -50}, {50, 50}, {-50, 50}}};
    // Convex pieces of every path, made when the paths change (not on every rebuild).
    mutable std::vector<std::vector<Vec2>> pieces_;
    mutable bool piecesValid_ = false;
};

}  // namespace eng
