/*
 * Changing the paths only drops the cached convex pieces and reports a shape change; the splitting
 * waits until GetLocalShapes next needs the pieces. They are cached without the offset, which is
 * added to a copy on each request, so a different offset needs no new split. Code that writes
 * paths_ must also clear piecesValid_, or GetLocalShapes keeps returning the old outline.
 */
#include "engine/physics/PolygonCollider2D.h"

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"

namespace eng {

ENG_REGISTER_COMPONENT(PolygonCollider2D);

const std::vector<Vec2>& PolygonCollider2D::points() const { return GetPath(0); }

void PolygonCollider2D::SetPoints(std::vector<Vec2> points) { SetPath(0, std::move(points)); }

const std::vector<Vec2>& PolygonCollider2D::GetPath(int index) const {
    // Gives a bad index something to refer to; points() relies on it when SetPathCount(0) has
    // removed every path.
    static const std::vector<Vec2> none;
    if (index < 0 || index >= pathCount()) return none;
    return paths_[static_cast<size_t>(index)];
}

void PolygonCollider2D::SetPath(int index, std::vector<Vec2> points) {
    if (index < 0) return;
    if (index >= pathCount()) paths_.resize(static_cast<size_t>(index) + 1);
    if (paths_[static_cast<size_t>(index)] == points) return;
    paths_[static_cast<size_t>(index)] = std::move(points);
    piecesValid_ = false;
    ShapeChanged();
}

void PolygonCollider2D::SetPathCount(int count) {
    if (count < 0 || count == pathCount()) return;
    paths_.resize(static_cast<size_t>(count));
    piecesValid_ = false;
    ShapeChanged();
}

void PolygonCollider2D::setPaths(std::vector<std::vector<Vec2>> paths) {
    paths_ = std::move(paths);
    piecesValid_ = false;
    ShapeChanged();
}

void PolygonCollider2D::rebuildPieces() const {
    pieces_.clear();
    for (size_t i = 0; i < paths_.size(); ++i) {
        bool crossed = false;
        // The flag starts false for each path, so the warning names the path that crosses and the
        // others still split normally.
        auto pieces = shape_geometry::ConvexPieces(paths_[i], ShapeSet::kMaxPolygonVertices, &crossed);
        if (crossed)
            LogWarning("PolygonCollider2D on ", gameObject().GetPath(), ": path ", i,
                       " crosses itself; its convex hull is used");
        for (auto& p : pieces) pieces_.push_back(std::move(p));
    }
    piecesValid_ = true;
}

void PolygonCollider2D::GetLocalShapes(ShapeSet& out) const {
    out.Clear();
    if (!piecesValid_) rebuildPieces();
    Vec2 o = offset();
    for (auto& piece : pieces_) {
        std::vector<Vec2> p;
        p.reserve(piece.size());
        for (Vec2 v : piece) p.push_back(v + o);
        out.polygons.push_back(std::move(p));
    }
}

}  // namespace eng
