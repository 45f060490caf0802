#pragma once
// What the drawing module asks of a graphics backend: textured and filled rectangles, textured
// triangles, a clip rectangle, presenting and reading back pixels. Coordinates are output pixels
// with y down (the canvas's 750 x 1334 for a letterboxed window). SdlRenderBackend serves both a
// window and a headless surface; NullRenderBackend draws nothing.
#include <cmath>
#include <cstdint>
#include <memory>

#include "engine/core/Math.h"

namespace eng {

class Texture;

enum class BlendMode { Alpha, Additive };

struct RenderVertex {
    Vec2 position;  // output pixels, y down
    Color color;
    Vec2 uv;  // 0..1 across the texture, v down
};

/// A rectangle of whole pixels, y down.
struct PixelRect {
    int x = 0, y = 0, w = 0, h = 0;

    /// The pixels from (x0, y0) to (x1, y1), each edge rounded on its own: rectangles that meet at a
    /// fractional edge (the pieces of a nine-sliced image) still meet, where a rounded position plus a
    /// rounded size could leave a pixel between them.
    static PixelRect Between(float x0, float y0, float x1, float y1) {
        const int px = static_cast<int>(std::lround(x0)), py = static_cast<int>(std::lround(y0));
        return {px, py, static_cast<int>(std::lround(x1)) - px, static_cast<int>(std::lround(y1)) - py};
    }
};

class RenderBackend {
public:
    RenderBackend();
    virtual ~RenderBackend();
    RenderBackend(const RenderBackend&) = delete;
    RenderBackend& operator=(const RenderBackend&) = delete;

    /// Unique for the life of the process; textures remember which backends hold copies.
    uint64_t id() const { return id_; }
    /// Whether the backend of that id still exists.
    static bool IsAlive(uint64_t id);

    /// Size of the drawing area in pixels.
    virtual int width() const = 0;
    virtual int height() const = 0;
    virtual void Clear(Color c) = 0;
    /// Later draws are clipped to the rectangle; nullptr removes the clip.
    virtual void SetClip(const PixelRect* clip) = 0;
    /// src: texture pixels (y down from the top row); dst: output pixels. mirror: bit 0 in x, bit 1 in y.
    virtual void Copy(const Texture& tex, const Rect& src, const Rect& dst, Color tint, BlendMode blend,
                      int mirror) = 0;
    virtual void FillRect(const Rect& dst, Color c, BlendMode blend) = 0;
    /// Triangles (three indices each) over a texture, or untextured when tex is nullptr.
    virtual void Geometry(const Texture* tex, const RenderVertex* vertices, int vertexCount,
                          const int* indices, int indexCount, BlendMode blend) = 0;
    /// Shows the frame (a window); nothing for surfaces.
    virtual void Present() {}
    /// The pixels of a rectangle of the drawing area as a new texture (clear outside the area); nullptr
    /// (logged) when they cannot be read.
    virtual std::shared_ptr<Texture> ReadPixels(const PixelRect& r) = 0;
    /// Device pixels per output pixel: how much the window magnifies the canvas (1 for surfaces).
    virtual float outputScale() const { return 1; }
    /// Whether draws reach real pixels (false for the null backend: callers may skip geometry).
    virtual bool drawsPixels() const { return true; }

private:
    uint64_t id_;
};

class NullRenderBackend final : public RenderBackend {
public:
    int width() const override;
    int height() const override;
    void Clear(Color) override {}
    void SetClip(const PixelRect*) override {}
    void Copy(const Texture&, const Rect&, const Rect&, Color, BlendMode, int) override {}
    void FillRect(const Rect&, Color, BlendMode) override {}
    void Geometry(const Texture*, const RenderVertex*, int, const int*, int, BlendMode) override {}
    std::shared_ptr<Texture> ReadPixels(const PixelRect& r) override;
    bool drawsPixels() const override { return false; }
};

}  // namespace eng
