#pragma once
// What the event system knows about one pointer (one finger), handed to every handler.
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"

namespace eng {

class Graphic;

/// One hit of a raycast: the graphic and its object, frontmost first in a list.
struct RaycastResult {
    Handle<GameObject> gameObject;
    Handle<Graphic> graphic;
    Vec2 screenPosition;
    /// Rank in the drawing order of its raycast: larger is nearer the front.
    int order = 0;
    bool isValid() const { return gameObject.Get() != nullptr; }
};

class BaseEventData {
public:
    virtual ~BaseEventData() = default;
    /// A handler may mark the event as taken; the system itself does not look at it.
    bool used() const { return used_; }
    void Use() { used_ = true; }
    void Reset() { used_ = false; }

private:
    bool used_ = false;
};

class PointerEventData : public BaseEventData {
public:
    int pointerId = 0;
    /// Screen positions in canvas units.
    Vec2 position, delta, pressPosition;

    /// The object the pointer is over (entered), the object that took the press (the one with a
    /// down or click handler), the object actually hit at the press, the last pressed object and
    /// the object being (or about to be) dragged.
    Handle<GameObject> pointerEnter, pointerPress, rawPointerPress, lastPress, pointerDrag;
    RaycastResult pointerCurrentRaycast, pointerPressRaycast;
    /// Objects the pointer is inside, innermost first as entered.
    std::vector<Handle<GameObject>> hovered;

    /// Still a click if released now (cleared when a drag begins).
    bool eligibleForClick = false;
    bool dragging = false;
    /// Drags begin only past the event system's threshold (a slider turns this off to follow at once).
    bool useDragThreshold = true;
    /// Unscaled time of the last press, and presses in quick succession (double taps).
    double clickTime = 0;
    int clickCount = 0;

    bool IsPointerMoving() const { return delta.sqrMagnitude() > 0; }
};

}  // namespace eng
