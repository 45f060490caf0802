#pragma once
// Touches, typed text and editing keys of the current frame. The window (SDL finger and mouse
// events), the touch script of headless runs and tests feed raw events with Feed*; the input
// service turns what was fed into this frame's state at the start of BeforeUpdate, before the UI
// event system runs. Main thread only.
#include <string>
#include <vector>

#include "engine/input/Touch.h"

namespace eng {

/// Keys the text fields understand (the window maps SDL keys and shortcuts onto them).
enum class KeyCode { Backspace, Delete, Return, Escape, LeftArrow, RightArrow, Home, End, Copy, Cut, Paste };

/// Keys that steer like a finger held on the stick (the window maps the arrow keys and WASD onto them).
enum class StickKey { Up, Left, Right, Down };

class Input {
public:
    /// Touches of this frame in the order they began; a touch that ended or was cancelled is
    /// still listed in the frame of its end and gone in the next one (the array closes up).
    static int touchCount();
    /// Throws std::out_of_range for an index outside 0..touchCount() - 1.
    static Touch GetTouch(int index);
    static const std::vector<Touch>& touches();

    /// Off: while one finger is down, other fingers are ignored until they lift. On by default.
    static bool multiTouchEnabled();
    static void SetMultiTouchEnabled(bool enabled);

    /// A raw pointer event, applied at the next frame's start. Events of one finger keep their
    /// order; a phase is never hidden: an end fed in the frame of a touch's start shows a frame later.
    /// Stationary only confirms the finger is still down at that position.
    static void FeedPointer(int fingerId, TouchPhase phase, Vec2 screenPos);
    /// Text typed (UTF-8), applied at the next frame's start.
    static void FeedText(const std::string& utf8);
    static void FeedKey(KeyCode key);

    /// The finger the stick keys move: while any is held it is down, at the key stick's centre in its
    /// first frame and then at the centre plus the held direction times the reach; it lifts when the last
    /// key is released. A keyboard player can so steer with the keys while the mouse (finger 0) taps.
    static constexpr int kKeyboardFinger = 100;
    /// A stick key pressed (held) or released, applied at the next frame's start.
    static void FeedStickKey(StickKey key, bool held);
    /// Every stick key released (the window lost the keyboard).
    static void ReleaseStickKeys();
    /// Where the keyboard's finger goes down and how far a held key moves it from there, in canvas units
    /// (by default the middle of the canvas's lower part, 100).
    static void SetKeyStick(Vec2 centre, float reach);

    /// Text typed since the previous frame.
    static const std::string& inputString();
    /// Whether the key was pressed since the previous frame.
    static bool GetKeyDown(KeyCode key);

    /// Engine use: builds this frame's state from what was fed (the input service calls it).
    static void BeginFrame();
    /// Engine use: forgets every touch, key and pending event; multi-touch back on.
    static void Reset();
};

}  // namespace eng
