/*
 * Owns the window and the backend and drives them through each frame: events and canvas placement
 * first, then particles and cross-fades, then drawing. The constructor chooses the set-up from the
 * engine's options, and a null backend_ afterwards means that nothing is drawn. Draw and Shutdown
 * share render(), whose frame count tells LastFrame whether there is a picture to read. The
 * screenshot is saved in Shutdown, not in the destructor, so Shutdown has to run while the backend
 * still exists.
 */
#include "engine/render/RenderSystem.h"

#include "engine/app/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/FrameRenderer.h"
#include "engine/render/Graphic.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Png.h"
#include "engine/render/Screen.h"
#include "engine/render/SdlRenderBackend.h"
#include "engine/render/Texture.h"
#include "engine/render/Window.h"

namespace eng {
namespace {
RenderSystem* g_current = nullptr;
// First among the services: window events reach the input service in the same frame.
const bool kRegistered =
    EngineSystems::Register("render", -100, [](Engine& e) { return std::make_unique<RenderSystem>(e); });
}  // namespace

RenderSystem::RenderSystem(Engine& engine) : engine_(&engine) {
    FrameRenderer::Reset();
    const EngineOptions& o = engine.options();
    if (!o.headless) {
        try {
            window_ = std::make_unique<Window>(o.windowWidth, o.windowHeight, "zombie");
            auto b = std::make_unique<SdlRenderBackend>(window_->handle(), Screen::kWidth, Screen::kHeight);
            // A backend that did not start is dropped but the window stays: its events are still
            // pumped while Draw returns at once.
            if (b->ok()) backend_ = std::move(b);
        } catch (const std::exception& e) {
            LogWarning(e.what(), ": running without a window");
            window_.reset();
        }
        if (!o.screenshotFile.empty()) LogWarning("--screenshot is for headless runs; ignored");
    } else if (!o.screenshotFile.empty()) {
        screenshotFile_ = o.screenshotFile;
        capturedOnly_ = o.drawCapturedFrameOnly;
        auto b = std::make_unique<SdlRenderBackend>(Screen::kWidth, Screen::kHeight);
        if (b->ok())
            backend_ = std::move(b);
        else
            LogError("no screenshot can be taken: the software renderer did not start");
    }
    g_current = this;
}

RenderSystem::~RenderSystem() {
    // A system created later may already have taken this place, and its pointer must survive.
    if (g_current == this) g_current = nullptr;
    // The backend's renderer was made from the window's handle, so it has to go before the window.
    backend_.reset();
    window_.reset();
}

RenderSystem* RenderSystem::Current() { return g_current; }

void RenderSystem::BeforeUpdate() {
    ++framesRun_;
    if (window_) window_->PumpEvents();
    FrameRenderer::PlaceCanvases();
}

void RenderSystem::AfterRoutines() {
    ParticleSystem::StepAll(Time::deltaTime());
    Graphic::StepCrossFades();
}

void RenderSystem::Draw() {
    if (!backend_) return;
    // Only the saved frame is drawn: the last of the run, or the one that asks to quit.
    if (capturedOnly_ && !engine_->isFinalFrame() && !Application::isQuitRequested()) return;
    render();
}

void RenderSystem::render() {
    FrameRenderer::Render(backend_.get());
    backend_->Present();
    ++framesDrawn_;
}

std::shared_ptr<Texture> RenderSystem::LastFrame() const {
    if (!backend_ || framesDrawn_ == 0) return nullptr;
    return backend_->ReadPixels({0, 0, backend_->width(), backend_->height()});
}

void RenderSystem::Shutdown() {
    if (shutDown_) return;
    // Set before the work, so a second call neither draws nor writes again, even after a failed
    // save.
    shutDown_ = true;
    if (screenshotFile_.empty() || !backend_) return;
    if (framesRun_ == 0) {  // the run never began (a start that failed): there is no last frame to save
        LogInfo("no frame was run: no screenshot is written");
        return;
    }
    // Reached with drawCapturedFrameOnly when the run ended without passing through its final
    // frame or a quit request, so Draw skipped each one.
    if (framesDrawn_ == 0) render();  // no frame was drawn: what the scene shows now
    auto frame = LastFrame();
    std::string error;
    if (frame && Png::WriteFile(*frame, screenshotFile_, false, &error))
        LogInfo("screenshot written to ", screenshotFile_);
    else
        LogError("cannot write the screenshot ", screenshotFile_, ": ", error);
}

}  // namespace eng
