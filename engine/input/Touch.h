#pragma once
// One finger on the screen, as the game reads it once per frame.
#include <string>

#include "engine/core/Math.h"

namespace eng {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    /// Stable for the life of the touch; the mouse is finger 0.
    int fingerId = 0;
    /// Screen position in canvas units (750 x 1334, origin bottom-left, y up).
    Vec2 position;
    /// Movement since the previous frame (zero in the frame the touch began).
    Vec2 deltaPosition;
    TouchPhase phase = TouchPhase::Began;
};

/// "Began", "Moved", ...; case-insensitive; false when the name is none of the phases.
bool ParseTouchPhase(const std::string& name, TouchPhase& out);
const char* TouchPhaseName(TouchPhase phase);

}  // namespace eng
