/*
 * Places a sprite in the world and hands it to the painter. Paint and bounds share localRect, the
 * box around the pivot, and drawMatrix, which carries that box into the world. A "_MainTex" in the
 * material replaces the picture but keeps the sprite's box.
 */
#include "engine/render/SpriteRenderer.h"

#include <algorithm>

#include "engine/render/Painter.h"
#include "engine/render/Texture.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/scene/Transform.h"

namespace eng {

ENG_REGISTER_COMPONENT(SpriteRenderer);

void SpriteRenderer::SetSpriteByPath(const std::string& path) {
    sprite = LoadSpriteOrWarn(path, gameObject().GetPath() + " (SpriteRenderer)");
}

// Needs a sprite; both callers check first. Size 100 x 50 with pivot (0.5, 0) gives {-50, 0, 100,
// 50}.
Rect SpriteRenderer::localRect() const {
    Vec2 size = sprite->boundsSize();
    return {-sprite->pivot().x * size.x, -sprite->pivot().y * size.y, size.x, size.y};
}

Matrix2D SpriteRenderer::drawMatrix() const {
    Matrix2D m = transform().localToWorldMatrix();
    // Multiplied on the local side, so the mirroring is about the pivot.
    if (flipX || flipY) m = m * Matrix2D::TRS({}, 0, {flipX ? -1.0f : 1.0f, flipY ? -1.0f : 1.0f});
    return m;
}

Rect SpriteRenderer::bounds() const {
    if (!sprite) return {};
    Matrix2D m = drawMatrix();
    Rect r = localRect();
    Vec2 c[4] = {m.MultiplyPoint(r.min()), m.MultiplyPoint({r.xMax(), r.yMin()}), m.MultiplyPoint(r.max()),
                 m.MultiplyPoint({r.xMin(), r.yMax()})};
    Vec2 lo = c[0], hi = c[0];
    // All four corners count, since rotation can make any of them the extreme.
    for (auto& p : c) {
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

void SpriteRenderer::Paint(PaintContext& ctx) {
    if (!sprite) return;
    std::shared_ptr<Texture> mainTex = material ? material->GetTexture("_MainTex") : nullptr;
    const Texture* tex = mainTex ? mainTex.get() : sprite->texture().get();
    if (!tex || tex->failed()) return;
    Rect uv = mainTex ? Rect{0, 0, 1, 1} : paint::UvOf(*tex, sprite->rect());
    // Device pixels per unit over texture pixels per unit: 2 / 2 is 1, not magnified.
    if (!mainTex) tex = sprite->TextureAt(paint::DeviceScale(ctx, drawMatrix()) / sprite->pixelsPerUnit());
    paint::Picture(ctx, tex, uv, localRect(), drawMatrix(), color, material.get());
}

}  // namespace eng
