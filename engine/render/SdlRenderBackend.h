#pragma once
// The backend over SDL_Renderer: a window's accelerated renderer drawing the canvas letterboxed
// (logical size), or SDL's software renderer drawing into a surface of its own (headless frames and
// screen captures). The same calls draw the same picture in both.
#include <functional>
#include <memory>
#include <vector>

#include "engine/render/RenderBackend.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
struct SDL_Window;

namespace eng {

class SdlRenderBackend final : public RenderBackend {
public:
    /// Software rendering into a surface of w x h pixels.
    SdlRenderBackend(int w, int h);
    /// Rendering into a window (accelerated when possible), letterboxed to a logical w x h.
    SdlRenderBackend(SDL_Window* window, int w, int h);
    ~SdlRenderBackend() override;

    /// Whether the renderer exists (creation can fail; the error was logged).
    bool ok() const { return renderer_ != nullptr; }
    SDL_Renderer* renderer() const { return renderer_; }

    int width() const override { return w_; }
    int height() const override { return h_; }
    float outputScale() const override;
    void Clear(Color c) override;
    void SetClip(const PixelRect* clip) override;
    void Copy(const Texture& tex, const Rect& src, const Rect& dst, Color tint, BlendMode blend,
              int mirror) override;
    void FillRect(const Rect& dst, Color c, BlendMode blend) override;
    void Geometry(const Texture* tex, const RenderVertex* vertices, int vertexCount, const int* indices,
                  int indexCount, BlendMode blend) override;
    void Present() override;
    std::shared_ptr<Texture> ReadPixels(const PixelRect& r) override;

    /// The backend's copy of a texture (uploaded or refreshed as needed); nullptr when it has no pixels.
    SDL_Texture* TextureFor(const Texture& tex, int mirror);

    /// When set, every Copy is reported (the drawing benchmark replays them straight through SDL).
    struct CopyCall {
        const Texture* texture;
        Rect src, dst;
        Color tint;
        BlendMode blend;
    };
    std::function<void(const CopyCall&)> onCopy;

private:
    void setBlend(SDL_Texture* t, BlendMode b);
    struct SurfaceFree {
        void operator()(SDL_Surface* s) const;
    };
    struct RendererDestroy {
        void operator()(SDL_Renderer* r) const;  // frees every SDL texture made on it
    };
    int w_, h_;
    bool window_ = false;
    std::unique_ptr<SDL_Surface, SurfaceFree> surface_;
    std::unique_ptr<SDL_Renderer, RendererDestroy> rendererOwned_;
    SDL_Renderer* renderer_ = nullptr;  // rendererOwned_.get()
    std::vector<uint32_t> scratch_;
};

}  // namespace eng
