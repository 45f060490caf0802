#pragma once
// Screen capture: the frame as it stands (drawn afresh, so it works in headless runs that draw
// nothing) or one camera's view, whole or a rectangle of it, to a texture and to a PNG file in the
// data folder. The capture is at the canvas's resolution: one canvas unit is one pixel, so a
// rectangle is in screen units with its origin at the screen's lower left corner.
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Math.h"

namespace eng {

class Camera;
class Texture;

class ScreenCapture {
public:
    /// Every camera and overlay canvas. The picture is floor(width) x floor(height) pixels from
    /// floor(x), floor(y); parts outside the screen stay clear (and are reported). nullptr (logged)
    /// when the frame cannot be drawn or read.
    static std::shared_ptr<Texture> CaptureFrame(std::optional<Rect> rect = std::nullopt);
    /// What one camera shows (its renderers and canvases; no overlay canvases).
    static std::shared_ptr<Texture> CaptureCamera(const Camera& camera,
                                                  std::optional<Rect> rect = std::nullopt);

    /// Writes the texture as an 8-bit RGB PNG under the data folder, replacing a file of that name
    /// through a temporary file and a rename. fileName must stay inside the folder (no "..", not
    /// absolute). false with *error.
    static bool SaveToDataFolder(const Texture& texture, const std::string& fileName,
                                 std::string* error = nullptr);
    /// CaptureFrame, then SaveToDataFolder; a failed capture writes nothing.
    static bool CaptureScreenshot(const std::string& fileName, std::optional<Rect> rect = std::nullopt,
                                  std::string* error = nullptr);
};

}  // namespace eng
