/*
 * Draws the current scene afresh into a temporary software backend and reads a rectangle of it
 * back as a texture. Both capture calls go through captureOrNull, which adds the memory guard to
 * capture, and differ only in the camera they pass. CaptureScreenshot joins a capture to
 * SaveToDataFolder, which checks the name before it writes.
 */
#include "engine/render/ScreenCapture.h"

#include <cmath>
#include <new>

#include "engine/core/Log.h"
#include "engine/device/Device.h"
#include "engine/render/Camera.h"
#include "engine/render/FrameRenderer.h"
#include "engine/render/Png.h"
#include "engine/render/Screen.h"
#include "engine/render/SdlRenderBackend.h"
#include "engine/render/Texture.h"
#include "engine/resources/Resources.h"

namespace eng {
namespace {
// The rectangle counts y up from the bottom while ReadPixels counts down from the top: y 100 with
// height 200 is read from row 1334 - 300 = 1034.
std::shared_ptr<Texture> capture(const Camera* camera, std::optional<Rect> rect) {
    Rect r =
        rect.value_or(Rect{0, 0, static_cast<float>(Screen::kWidth), static_cast<float>(Screen::kHeight)});
    // Floored, not just cast, because a cast rounds towards zero: x = -0.5 must become -1, not 0.
    // Position and size are floored separately, so x 10.6 with width 20.9 gives 20 pixels from 10.
    int x = static_cast<int>(std::floor(r.x)), y = static_cast<int>(std::floor(r.y));
    int w = static_cast<int>(std::floor(r.width)), h = static_cast<int>(std::floor(r.height));
    if (w <= 0 || h <= 0) {
        LogWarning("screen capture of an empty rectangle (", r.width, " x ", r.height, ")");
        // An empty rectangle still yields a texture, so nullptr is kept for captures that really
        // failed.
        return std::make_shared<Texture>(1, 1);
    }
    if (x < 0 || y < 0 || x + w > Screen::kWidth || y + h > Screen::kHeight)
        LogWarning("screen capture rectangle (", r.x, ", ", r.y, ", ", r.width, ", ", r.height,
                   ") reaches outside the screen; the outside stays clear");
    // Lives only for this call; the returned texture holds its own pixels and outlasts it.
    SdlRenderBackend backend(Screen::kWidth, Screen::kHeight);
    if (!backend.ok()) {
        LogError("screen capture: the frame cannot be drawn (no drawing surface)");
        return nullptr;
    }
    FrameRenderer::Options o;
    o.onlyCamera = camera;
    o.recordOrder = false;
    FrameRenderer::Render(&backend, o);
    // Rows counted from the bottom become rows counted from the top.
    return backend.ReadPixels({x, Screen::kHeight - (y + h), w, h});
}

std::shared_ptr<Texture> captureOrNull(const Camera* camera, std::optional<Rect> rect) {
    try {
        return capture(camera, rect);
    } catch (const std::bad_alloc&) {
        LogError("screen capture: not enough memory to draw the frame");
        return nullptr;
    }
}
}  // namespace

std::shared_ptr<Texture> ScreenCapture::CaptureFrame(std::optional<Rect> rect) {
    return captureOrNull(nullptr, rect);
}

std::shared_ptr<Texture> ScreenCapture::CaptureCamera(const Camera& camera, std::optional<Rect> rect) {
    return captureOrNull(&camera, rect);
}

bool ScreenCapture::SaveToDataFolder(const Texture& texture, const std::string& fileName,
                                     std::string* error) {
    // Checked before the name is joined to the data folder, since an absolute fileName would
    // replace the folder in the path join.
    if (!Resources::IsSafePath(fileName)) {
        std::string msg = "screenshot name '" + fileName + "' refused: it must stay inside the data folder";
        if (error) *error = msg;
        LogError(msg);
        return false;
    }
    std::string err;
    bool ok = Png::WriteFile(texture, Device::DataFolder() / fileName, false, &err);
    if (!ok) {
        LogError("cannot write the screenshot ", (Device::DataFolder() / fileName).string(), ": ", err);
        if (error) *error = err;
    }
    return ok;
}

bool ScreenCapture::CaptureScreenshot(const std::string& fileName, std::optional<Rect> rect,
                                      std::string* error) {
    auto tex = CaptureFrame(rect);
    if (!tex) {
        if (error) *error = "the frame could not be captured";
        return false;  // nothing is written
    }
    return SaveToDataFolder(*tex, fileName, error);
}

}  // namespace eng
