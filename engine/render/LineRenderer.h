#pragma once
// A polyline of a width and colour that run from start to end along its length.
#include <vector>

#include "engine/render/Renderer.h"

namespace eng {

class LineRenderer : public Renderer {
public:
    std::vector<Vec3> positions;
    /// Positions are world points; otherwise points in the object's space.
    bool useWorldSpace = true;
    bool loop = false;
    float startWidth = 1, endWidth = 1;
    Color startColor = Color::white(), endColor = Color::white();

    int positionCount() const { return static_cast<int>(positions.size()); }
    void SetPositionCount(int n) { positions.resize(static_cast<size_t>(n < 0 ? 0 : n)); }
    /// Out-of-range indices are ignored (read as zero).
    void SetPosition(int index, Vec3 p);
    Vec3 GetPosition(int index) const;
    void SetPositions(std::vector<Vec3> p) { positions = std::move(p); }

    void Paint(PaintContext& ctx) override;

    template <class S>
    static void Fields(S& s) {
        RendererFields(s);
        s("positions", &LineRenderer::positions);
        s("useWorldSpace", &LineRenderer::useWorldSpace);
        s("loop", &LineRenderer::loop);
        s("startWidth", &LineRenderer::startWidth);
        s("endWidth", &LineRenderer::endWidth);
        s("startColor", &LineRenderer::startColor);
        s("endColor", &LineRenderer::endColor);
    }
};

}  // namespace eng
