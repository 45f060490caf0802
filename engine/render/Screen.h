#pragma once
// The screen as game code sees it: the 750 x 1334 reference canvas, origin bottom-left, y up.
// The window is letterboxed to this size; the drawing module converts to and from pixels.
namespace eng {

class Screen {
public:
    /// Width and height in canvas units (always the reference size).
    static int width() { return kWidth; }
    static int height() { return kHeight; }
    /// Dots per inch the game may assume for the reference canvas.
    static float dpi() { return 160.0f; }

    static constexpr int kWidth = 750;
    static constexpr int kHeight = 1334;
};

}  // namespace eng
