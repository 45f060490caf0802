/*
 * Writes a camera's view, or the whole frame when there is no camera, as a picture in the data
 * folder. Name and rectangle are checked before anything is captured, so a refused call renders
 * nothing.
 */
#include "services/ScreenShotUtil.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/ScreenCapture.h"
#include "engine/render/Texture.h"
#include "services/LocalDateTime.h"

namespace {
bool plainFileName(const std::string& name) {
    // Without separators or dot names the file cannot land outside the data folder.
    return !name.empty() && name.find('/') == std::string::npos && name.find('\\') == std::string::npos &&
           name != "." && name != "..";
}
}  // namespace

bool ScreenShotUtil::CaptchaScreen(eng::Camera* camera, const std::string& fileName,
                                   std::optional<eng::Rect> rect) {
    std::string name = fileName.empty() ? "cap_" + FormatCompact(LocalNow()) + ".png" : fileName;
    if (!plainFileName(name)) {
        eng::LogError("screenshot '", name, "': not a plain file name; nothing is written");
        return false;
    }
    // Sizes are judged as rounded down: a width of 0.9 is refused, 1.5 passes.
    if (rect && (std::floor(rect->width) < 1 || std::floor(rect->height) < 1)) {
        eng::LogError("screenshot ", name, ": empty rectangle ", rect->width, " x ", rect->height,
                      "; nothing is written");
        return false;
    }
    if (!camera) camera = eng::Camera::main();
    auto picture =
        camera ? eng::ScreenCapture::CaptureCamera(*camera, rect) : eng::ScreenCapture::CaptureFrame(rect);
    std::string error;
    // A failed capture stops here, before the picture is dereferenced.
    return picture && eng::ScreenCapture::SaveToDataFolder(*picture, name, &error);
}
