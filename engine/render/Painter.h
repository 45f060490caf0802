#pragma once
// Drawing primitives shared by graphics and renderers (engine use): textured rectangles through a
// world matrix, meshes, tiling and the material effects. Everything goes through PaintContext,
// which maps world space to output pixels, culls what lies outside the view or the clip, and
// counts what it drew.
#include <optional>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/RenderBackend.h"

namespace eng {

class Material;
class Texture;

struct PaintContext {
    RenderBackend* backend = nullptr;
    /// World space (of the current camera or the screen) to output pixels, y down.
    Matrix2D toPixels;
    int viewWidth = 0, viewHeight = 0;
    /// Device pixels per output pixel (RenderBackend::outputScale).
    float outputScale = 1;
    /// Clip of the current mask, in output pixels.
    std::optional<PixelRect> clip;
    /// Seconds for animated effects.
    double time = 0;
    int drawCalls = 0;
    int culled = 0;

    std::optional<PixelRect> appliedClip;
    bool clipApplied = false;
};

struct MeshVertex {
    Vec2 position;  // local space
    Vec2 uv;        // 0..1 across the texture, v up
    Color color;
};

namespace paint {

/// Device pixels per local unit of `world` (the larger axis): how big one unit is finally drawn.
float DeviceScale(const PaintContext& ctx, const Matrix2D& world);
/// Texture coordinates (v up) of a rectangle of texture pixels counted from the bottom-left.
Rect UvOf(const Texture& tex, const Rect& pixels);
/// The local rectangle `rect` through `world`, showing the part uv (v up) of tex; tex nullptr fills it.
void Quad(PaintContext& ctx, const Texture* tex, const Rect& uv, const Rect& rect, const Matrix2D& world,
          Color tint, BlendMode blend = BlendMode::Alpha);
/// Triangles of local vertices through world.
void Mesh(PaintContext& ctx, const Texture* tex, const std::vector<MeshVertex>& vertices,
          const std::vector<int>& indices, const Matrix2D& world, BlendMode blend = BlendMode::Alpha);
/// The picture repeated across rect: one copy of uv per tileSize (local units), shifted by offset tiles.
void Tiled(PaintContext& ctx, const Texture* tex, const Rect& uv, const Rect& rect, Vec2 tileSize,
           Vec2 offset, const Matrix2D& world, Color tint);
/// A picture with its material's effect (see Material.h); plain without a material.
void Picture(PaintContext& ctx, const Texture* tex, const Rect& uv, const Rect& rect, const Matrix2D& world,
             Color tint, const Material* material);

}  // namespace paint
}  // namespace eng
