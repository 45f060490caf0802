#pragma once
// The drawing service: opens the window (or, headless with --screenshot, a software surface of
// 750 x 1334), pumps the window's events before input is read, places the canvases, steps particles
// and colour cross-fades after the routines, and draws each frame. Headless without --screenshot
// it draws nothing; with it and drawCapturedFrameOnly, only the frame that is saved. At shutdown a
// headless run with --screenshot writes the last frame as a PNG.
#include <memory>
#include <string>

#include "engine/app/EngineSystem.h"

namespace eng {

class Engine;
class RenderBackend;
class Texture;
class Window;

class RenderSystem : public EngineSystem {
public:
    explicit RenderSystem(Engine& engine);
    ~RenderSystem() override;

    /// The running engine's drawing service, or nullptr.
    static RenderSystem* Current();

    void BeforeUpdate() override;
    void AfterRoutines() override;
    void Draw() override;
    void Shutdown() override;

    /// Whether frames are drawn (a window, or headless with --screenshot).
    bool drawsFrames() const { return backend_ != nullptr; }
    /// The backend frames are drawn with; nullptr when none are.
    RenderBackend* backend() const { return backend_.get(); }
    /// How many frames were drawn.
    long long framesDrawn() const { return framesDrawn_; }
    /// A copy of the last frame drawn; nullptr when none was.
    std::shared_ptr<Texture> LastFrame() const;

private:
    void render();

    std::unique_ptr<Window> window_;
    std::unique_ptr<RenderBackend> backend_;
    std::string screenshotFile_;
    Engine* engine_ = nullptr;
    bool capturedOnly_ = false;
    long long framesDrawn_ = 0;
    bool shutDown_ = false;
    long long framesRun_ = 0;
};

}  // namespace eng
