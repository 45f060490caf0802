/*
 * Builds one separate quad for each segment of the polyline and sends them all as a single mesh.
 * Width and colour follow the share of the total length covered so far, so the length is summed in
 * a first pass before any vertex is made.
 */
#include "engine/render/LineRenderer.h"

#include "engine/render/Painter.h"
#include "engine/render/Texture.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/scene/Transform.h"

namespace eng {

ENG_REGISTER_COMPONENT(LineRenderer);

void LineRenderer::SetPosition(int index, Vec3 p) {
    if (index >= 0 && index < positionCount()) positions[static_cast<size_t>(index)] = p;
}

Vec3 LineRenderer::GetPosition(int index) const {
    return index >= 0 && index < positionCount() ? positions[static_cast<size_t>(index)] : Vec3{};
}

void LineRenderer::Paint(PaintContext& ctx) {
    std::vector<Vec2> pts;
    Matrix2D toWorld = useWorldSpace ? Matrix2D{} : transform().localToWorldMatrix();
    // Only x and y are used; z is dropped.
    for (auto& p : positions) pts.push_back(toWorld.MultiplyPoint({p.x, p.y}));
    // With two points, closing would just run back over the same segment.
    if (loop && pts.size() > 2) pts.push_back(pts.front());
    if (pts.size() < 2) return;
    float total = 0;
    for (size_t i = 1; i < pts.size(); ++i) total += Vec2::Distance(pts[i - 1], pts[i]);
    std::vector<MeshVertex> verts;
    std::vector<int> idx;
    float along = 0;
    for (size_t i = 1; i < pts.size(); ++i) {
        Vec2 a = pts[i - 1], b = pts[i];
        float len = Vec2::Distance(a, b);
        // Coinciding points have no direction, and the normal below divides by len.
        if (len < 1e-5f) continue;
        // Segments of 30 and 10 run from 0 to 0.75 and from 0.75 to 1.
        float t0 = total > 0 ? along / total : 0, t1 = total > 0 ? (along + len) / total : 1;
        along += len;
        Vec2 n = Vec2{-(b.y - a.y), b.x - a.x} / len;
        float w0 = mathf::LerpUnclamped(startWidth, endWidth, t0) * 0.5f;
        float w1 = mathf::LerpUnclamped(startWidth, endWidth, t1) * 0.5f;
        Color c0 = Color::Lerp(startColor, endColor, t0), c1 = Color::Lerp(startColor, endColor, t1);
        int base = static_cast<int>(verts.size());
        verts.push_back({a - n * w0, {t0, 0}, c0});
        verts.push_back({b - n * w1, {t1, 0}, c1});
        verts.push_back({b + n * w1, {t1, 1}, c1});
        verts.push_back({a + n * w0, {t0, 1}, c0});
        idx.insert(idx.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    std::shared_ptr<Texture> tex = material ? material->GetTexture("_MainTex") : nullptr;
    // The points are already in world space, hence the identity matrix.
    paint::Mesh(ctx, tex.get(), verts, idx, Matrix2D{});
}

}  // namespace eng
