#pragma once
// Screenshots: one camera's view rendered once, a rectangle of it written as a PNG (8-bit RGB, no alpha)
// into the data folder, through a temporary file and a rename (an interrupted write never leaves a broken
// picture; an existing file of the name is replaced whole). Screen pixels are canvas units.
#include <optional>
#include <string>

#include "engine/core/Math.h"

namespace eng {
class Camera;
}

class ScreenShotUtil {
public:
    /// Writes the rectangle rect (screen pixels, origin at the lower left; absent: the whole screen) of
    /// camera's view (nullptr: the main camera; none at all: the whole frame) to the data folder as
    /// fileName (absent or empty: "cap_yyyyMMdd_HHmmss.png", local time). The picture is rect's width and
    /// height rounded down. Synchronous: the file is written when this returns. false, with a logged
    /// message naming the file, when nothing could be written (the caller goes on).
    static bool CaptchaScreen(eng::Camera* camera, const std::string& fileName = "",
                              std::optional<eng::Rect> rect = std::nullopt);
};
