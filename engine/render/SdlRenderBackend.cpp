/*
 * Carries out the backend's drawing calls with an SDL renderer, made either for a window or for a
 * surface in memory. Each Copy and each textured Geometry call gets its SDL texture from
 * TextureFor, which keeps uploaded copies on the Texture itself and refreshes them when its
 * version changes. If no renderer could be made, renderer_ stays null and the drawing methods do
 * nothing. Colour tints, blend modes and the clip are state held by SDL between calls, so each
 * method sets what it depends on.
 */
#include "engine/render/SdlRenderBackend.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Log.h"
#include "engine/render/Texture.h"

namespace eng {
namespace {
// Out-of-range values are clamped before scaling, so they cannot wrap around in 8 bits; 0.5 gives
// 127.5, rounded to 128.
Uint8 byte(float v) { return static_cast<Uint8>(std::lround(mathf::Clamp01(v) * 255.0f)); }
// A destination on whole pixels (PixelRect::Between).
SDL_Rect pixelRect(const Rect& r) {
    // The far edge is passed, not the size: x 0.4 with width 1.2 runs from 0.4 to 1.6, hence from
    // 0 to 2, two pixels wide, where rounding the width alone would give one.
    const PixelRect p = PixelRect::Between(r.x, r.y, r.x + r.width, r.y + r.height);
    return {p.x, p.y, p.w, p.h};
}
SDL_BlendMode sdlBlend(BlendMode b) {
    return b == BlendMode::Additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
}
}  // namespace

void SdlRenderBackend::SurfaceFree::operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
void SdlRenderBackend::RendererDestroy::operator()(SDL_Renderer* r) const { SDL_DestroyRenderer(r); }

// Sizes below 1 are raised to 1. The software renderer draws into surface_, which must therefore
// outlive it.
SdlRenderBackend::SdlRenderBackend(int w, int h) : w_(std::max(1, w)), h_(std::max(1, h)) {
    surface_.reset(SDL_CreateRGBSurfaceWithFormat(0, w_, h_, 32, SDL_PIXELFORMAT_ARGB8888));
    if (!surface_) {
        LogError("cannot create a ", w_, " x ", h_, " drawing surface: ", SDL_GetError());
        return;
    }
    rendererOwned_.reset(SDL_CreateSoftwareRenderer(surface_.get()));
    renderer_ = rendererOwned_.get();
    if (!renderer_) LogError("cannot create the software renderer: ", SDL_GetError());
}

SdlRenderBackend::SdlRenderBackend(SDL_Window* window, int w, int h) : w_(w), h_(h), window_(true) {
    // SDL looks at this hint when a texture is created, so it has to be set before the first
    // upload; "1" asks for linear filtering.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    rendererOwned_.reset(SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED));
    if (!rendererOwned_) {
        LogWarning("no accelerated renderer (", SDL_GetError(), "); drawing in software");
        rendererOwned_.reset(SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE));
    }
    renderer_ = rendererOwned_.get();
    if (!renderer_) {
        LogError("cannot create a renderer for the window: ", SDL_GetError());
        return;
    }
    // From here on SDL takes coordinates in w_ x h_ units, scales them to the window and centres
    // the result between bars.
    SDL_RenderSetLogicalSize(renderer_, w_, h_);
}

SdlRenderBackend::~SdlRenderBackend() {
    renderer_ = nullptr;
    rendererOwned_.reset();  // before the surface it draws into
    surface_.reset();
}

float SdlRenderBackend::outputScale() const {
    if (!renderer_ || !window_) return 1;
    float sx = 1, sy = 1;
    // With the logical size set, this is the window's magnification: a 750 x 1334 canvas in a 1500
    // x 2668 output gives 2. A scale of zero falls back to 1.
    SDL_RenderGetScale(renderer_, &sx, &sy);
    return std::max(sx, sy) > 0 ? std::max(sx, sy) : 1;
}

void SdlRenderBackend::Clear(Color c) {
    if (!renderer_) return;
    // The canvas fill below obeys the clip, so one left over from earlier drawing would leave part
    // of the old frame standing.
    SDL_RenderSetClipRect(renderer_, nullptr);
    if (window_) {
        // Letterbox bars stay black; the canvas area takes the colour.
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
        // Without blending the fill replaces what is there. The window's canvas is always opaque,
        // while a surface keeps the alpha of c.
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer_, byte(c.r), byte(c.g), byte(c.b), 255);
        SDL_Rect all{0, 0, w_, h_};
        SDL_RenderFillRect(renderer_, &all);
    } else {
        SDL_SetRenderDrawColor(renderer_, byte(c.r), byte(c.g), byte(c.b), byte(c.a));
        SDL_RenderClear(renderer_);
    }
}

void SdlRenderBackend::SetClip(const PixelRect* clip) {
    if (!renderer_) return;
    if (!clip) {
        SDL_RenderSetClipRect(renderer_, nullptr);
        return;
    }
    // Negative sizes become zero, so an inside-out rectangle is an empty clip.
    SDL_Rect r{clip->x, clip->y, std::max(0, clip->w), std::max(0, clip->h)};
    SDL_RenderSetClipRect(renderer_, &r);
}

// Finds or makes this backend's copy of a texture. Each of the mirror values has its own copy,
// told apart by variant, and a copy of the current version is returned without an upload. The
// pointer belongs to the renderer and must not be used after the backend is gone; nullptr means
// there is nothing to draw with.
SDL_Texture* SdlRenderBackend::TextureFor(const Texture& tex, int mirror) {
    if (!renderer_) return nullptr;
    auto& copies = tex.backendCopies();
    Texture::BackendCopy* entry = nullptr;
    for (auto& c : copies)
        if (c.backend == id() && c.variant == mirror) entry = &c;
    if (entry && entry->version == tex.version()) return entry->texture;
    // SDL frees a renderer's textures along with it, so copies of dead backends hold dangling
    // pointers and are dropped without being destroyed again. This happens only while entry is
    // null, because erasing would invalidate a pointer into the list.
    if (!entry)
        std::erase_if(copies,
                      [](const Texture::BackendCopy& c) { return !RenderBackend::IsAlive(c.backend); });
    const uint32_t* px = tex.pixels();
    if (!px) return nullptr;
    int w = tex.width(), h = tex.height();
    // The flip is done in the pixels, so that Copy can draw with a plain SDL_RenderCopy. Bit 1
    // picks the source rows from the bottom up and bit 0 reverses each row.
    if (mirror) {
        scratch_.resize(static_cast<size_t>(w) * h);
        for (int y = 0; y < h; ++y) {
            int sy = (mirror & 2) ? h - 1 - y : y;
            const uint32_t* s = px + static_cast<size_t>(sy) * w;
            uint32_t* d = scratch_.data() + static_cast<size_t>(y) * w;
            if (mirror & 1)
                std::reverse_copy(s, s + w, d);
            else
                std::copy(s, s + w, d);
        }
        px = scratch_.data();
    }
    if (!entry) {
        SDL_Texture* t =
            SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, w, h);
        if (!t) {
            LogError("cannot upload the texture ", tex.name, ": ", SDL_GetError());
            return nullptr;
        }
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        // The version 0 is only a start value; the real one is stored after the upload below. The
        // entry pointer is taken after the push, which may move the list.
        copies.push_back({id(), mirror, 0, t});
        entry = &copies.back();
    }
    // The pitch is in bytes: four for each pixel of a row.
    SDL_UpdateTexture(entry->texture, nullptr, px, w * 4);
    entry->version = tex.version();
    return entry->texture;
}

void SdlRenderBackend::setBlend(SDL_Texture* t, BlendMode b) { SDL_SetTextureBlendMode(t, sdlBlend(b)); }

void SdlRenderBackend::Copy(const Texture& tex, const Rect& src, const Rect& dst, Color tint, BlendMode blend,
                            int mirror) {
    SDL_Texture* t = TextureFor(tex, mirror);
    if (!t) return;
    // The hook gets the rectangles as the caller gave them, before rounding and mirroring, and
    // also sees copies that turn out empty and are not drawn.
    if (onCopy) onCopy({&tex, src, dst, tint, blend});
    SDL_Rect s{static_cast<int>(std::lround(src.x)), static_cast<int>(std::lround(src.y)),
               static_cast<int>(std::lround(src.width)), static_cast<int>(std::lround(src.height))};
    // src is given for the unmirrored picture, so it is moved to where those pixels lie in the
    // flipped copy: in a texture 100 wide, x 10 with width 20 becomes 100 - 10 - 20 = 70.
    if (mirror & 1) s.x = tex.width() - s.x - s.w;
    if (mirror & 2) s.y = tex.height() - s.y - s.h;
    if (s.w <= 0 || s.h <= 0) return;
    const SDL_Rect d = pixelRect(dst);
    if (d.w <= 0 || d.h <= 0) return;
    // The tint stays on the SDL texture, which later draws share, so it is set for each copy.
    SDL_SetTextureColorMod(t, byte(tint.r), byte(tint.g), byte(tint.b));
    SDL_SetTextureAlphaMod(t, byte(tint.a));
    setBlend(t, blend);
    SDL_RenderCopy(renderer_, t, &s, &d);
}

void SdlRenderBackend::FillRect(const Rect& dst, Color c, BlendMode blend) {
    if (!renderer_) return;
    SDL_SetRenderDrawBlendMode(renderer_, sdlBlend(blend));
    SDL_SetRenderDrawColor(renderer_, byte(c.r), byte(c.g), byte(c.b), byte(c.a));
    const SDL_Rect d = pixelRect(dst);
    if (d.w <= 0 || d.h <= 0) return;
    SDL_RenderFillRect(renderer_, &d);
}

void SdlRenderBackend::Geometry(const Texture* tex, const RenderVertex* v, int count, const int* indices,
                                int indexCount, BlendMode blend) {
    if (!renderer_ || count <= 0) return;
    SDL_Texture* t = nullptr;
    if (tex) {
        t = TextureFor(*tex, 0);
        // A texture that cannot be uploaded skips the draw; going on with a null t would draw the
        // triangles untextured.
        if (!t) return;
        // Clears the tint a Copy may have left on the same SDL texture; here the colour comes from
        // the vertices.
        SDL_SetTextureColorMod(t, 255, 255, 255);
        SDL_SetTextureAlphaMod(t, 255);
        setBlend(t, blend);
    } else {
        // Without a texture SDL blends the triangles by the renderer's draw blend mode.
        SDL_SetRenderDrawBlendMode(renderer_, sdlBlend(blend));
    }
    std::vector<SDL_Vertex> sv(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        sv[i].position = {v[i].position.x, v[i].position.y};
        sv[i].color = {byte(v[i].color.r), byte(v[i].color.g), byte(v[i].color.b), byte(v[i].color.a)};
        sv[i].tex_coord = {v[i].uv.x, v[i].uv.y};
    }
    SDL_RenderGeometry(renderer_, t, sv.data(), count, indices, indexCount);
}

// A surface has nothing to show, but SDL may hold draws back in a batch, and the flush makes them
// reach its pixels.
void SdlRenderBackend::Present() {
    if (renderer_ && window_)
        SDL_RenderPresent(renderer_);
    else if (renderer_)
        SDL_RenderFlush(renderer_);
}

std::shared_ptr<Texture> SdlRenderBackend::ReadPixels(const PixelRect& r) {
    if (!renderer_) {
        LogError("cannot read the frame's pixels: no renderer");
        return nullptr;
    }
    auto out = std::make_shared<Texture>(r.w, r.h);
    // An empty rectangle, or one wholly outside the area, returns the new texture untouched;
    // nullptr is kept for real failures.
    if (r.w <= 0 || r.h <= 0) return out;
    SDL_RenderFlush(renderer_);
    // Only the part inside the drawing area is read; the rest stays clear.
    int x0 = std::max(0, r.x), y0 = std::max(0, r.y);
    int x1 = std::min(w_, r.x + r.w), y1 = std::min(h_, r.y + r.h);
    if (x1 <= x0 || y1 <= y0) return out;
    std::vector<uint32_t> buf(static_cast<size_t>(x1 - x0) * (y1 - y0));
    SDL_Rect rr{x0, y0, x1 - x0, y1 - y0};
    if (SDL_RenderReadPixels(renderer_, &rr, SDL_PIXELFORMAT_ARGB8888, buf.data(), (x1 - x0) * 4) != 0) {
        LogError("cannot read the frame's pixels: ", SDL_GetError());
        return nullptr;
    }
    // The buffer holds just the part inside the area, so source and target have different origins
    // and row lengths. With r.x = -10 and r.w = 50 the buffer is 40 wide, and its column 0 lands
    // in column 10 of the result.
    uint32_t* dst = out->editPixels();
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            dst[static_cast<size_t>(y - r.y) * r.w + (x - r.x)] =
                buf[static_cast<size_t>(y - y0) * (x1 - x0) + (x - x0)];
    return out;
}

}  // namespace eng
