/*
 * Collects raw pointer, text and key input as it arrives and turns it into a steady snapshot once
 * per frame. All state sits in the single global g: the Feed calls fill pending, fedText, fedKeys
 * and stickHeld, while the getters read touches, frameText and frameKeys. BeginFrame joins the two
 * sides: it ages the old touches, adds the keyboard finger's events, then applies the queue in
 * order. An event that would hide a phase already on show goes back to pending for the next frame.
 */
#include "engine/input/Input.h"

#include <algorithm>
#include <array>
#include <set>
#include <stdexcept>

namespace eng {
namespace {
struct PointerEvent {
    int finger;
    TouchPhase phase;
    Vec2 pos;
};

struct InputState {
    std::vector<Touch> touches;
    std::vector<PointerEvent> pending;
    std::set<int> ignored;  // fingers refused while multi-touch is off, until they lift
    bool multiTouch = true;
    std::string fedText, frameText;
    std::vector<KeyCode> fedKeys, frameKeys;
    // The keyboard's finger: how many keys hold each direction, where it goes down and how far it moves.
    std::array<int, 4> stickHeld{};
    Vec2 keyCentre{375, 300};
    float keyReach = 100;
    bool keyDown = false;
    Vec2 keyAt;
} g;

bool isOver(TouchPhase p) { return p == TouchPhase::Ended || p == TouchPhase::Canceled; }

Touch* find(int finger) {
    for (auto& t : g.touches)
        if (t.fingerId == finger) return &t;
    return nullptr;
}

// Applies one event to the touch array; false when it must wait for the next frame so that the
// phase the touch already shows this frame is not lost.
bool apply(const PointerEvent& e, const std::set<int>& begunNow) {
    Touch* t = find(e.finger);
    // A finger that began this frame, or whose end is already listed, takes nothing more until the
    // next BeginFrame. With Began and Ended fed together, one frame shows Began and the following
    // one Ended.
    if (t && (begunNow.count(e.finger) || isOver(t->phase))) return false;
    switch (e.phase) {
        case TouchPhase::Began:
            if (t) {  // still down: a repeated press is a move
                t->deltaPosition += e.pos - t->position;
                if (e.pos != t->position) t->phase = TouchPhase::Moved;
                t->position = e.pos;
                return true;
            }
            // A finger that ended this frame is still listed in touches, so with multi-touch off
            // it too makes a new finger be refused.
            if (!g.multiTouch && !g.touches.empty()) {
                g.ignored.insert(e.finger);
                return true;
            }
            g.ignored.erase(e.finger);
            g.touches.push_back({e.finger, e.pos, {}, TouchPhase::Began});
            return true;
        case TouchPhase::Moved:
        case TouchPhase::Stationary:
            if (!t) return true;
            // Adds to the delta instead of setting it, so several moves in one frame sum up: from
            // x = 0 to 3 and then to 5 gives 3 + 2 = 5.
            t->deltaPosition += e.pos - t->position;
            if (e.pos != t->position) t->phase = TouchPhase::Moved;
            t->position = e.pos;
            return true;
        case TouchPhase::Ended:
        case TouchPhase::Canceled:
            if (!t) {
                g.ignored.erase(e.finger);
                return true;
            }
            t->deltaPosition += e.pos - t->position;
            t->position = e.pos;
            t->phase = e.phase;
            return true;
    }
    return true;
}
}  // namespace

int Input::touchCount() { return static_cast<int>(g.touches.size()); }

Touch Input::GetTouch(int index) {
    if (index < 0 || index >= touchCount())
        throw std::out_of_range("Input::GetTouch(" + std::to_string(index) + "): there are " +
                                std::to_string(touchCount()) + " touches");
    return g.touches[index];
}

const std::vector<Touch>& Input::touches() { return g.touches; }
bool Input::multiTouchEnabled() { return g.multiTouch; }
void Input::SetMultiTouchEnabled(bool enabled) { g.multiTouch = enabled; }

void Input::FeedPointer(int fingerId, TouchPhase phase, Vec2 screenPos) {
    g.pending.push_back({fingerId, phase, screenPos});
}
void Input::FeedStickKey(StickKey key, bool held) {
    // A count, not a flag, because two keys can steer the same way: with both held, releasing one
    // leaves 1 and the direction stays on. The clamp at zero absorbs releases that arrive after
    // ReleaseStickKeys, which would otherwise cancel a later press.
    int& n = g.stickHeld[static_cast<size_t>(key)];
    n = held ? n + 1 : std::max(0, n - 1);
}
// Only the counts are cleared here; the finger lifts when the next BeginFrame finds no key held
// and queues its Ended.
void Input::ReleaseStickKeys() { g.stickHeld = {}; }
void Input::SetKeyStick(Vec2 centre, float reach) {
    g.keyCentre = centre;
    g.keyReach = reach;
}

namespace {
// The keyboard's finger as pointer events, after those still waiting for it.
void feedKeyboardFinger() {
    const auto held = [](StickKey k) { return g.stickHeld[static_cast<size_t>(k)] > 0 ? 1.0f : 0.0f; };
    const bool any = std::any_of(g.stickHeld.begin(), g.stickHeld.end(), [](int n) { return n > 0; });
    // Opposite keys cancel to 0 on their axis, but they still count as held, so the finger stays
    // down.
    const Vec2 dir{held(StickKey::Right) - held(StickKey::Left), held(StickKey::Up) - held(StickKey::Down)};
    std::vector<PointerEvent> events;
    if (any && !g.keyDown) {
        g.keyDown = true;
        g.keyAt = g.keyCentre;
        events.push_back({Input::kKeyboardFinger, TouchPhase::Began, g.keyAt});
    }
    if (any) {
        // Normalizing keeps diagonals at the same reach: from centre (375, 300) with reach 100,
        // Right gives (475, 300) and Up with Right about (446, 371). On the first press this Moved
        // is queued right behind Began, and apply holds it back a frame so the centre is seen
        // first.
        const Vec2 to = g.keyCentre + dir.normalized() * g.keyReach;
        if (to != g.keyAt) events.push_back({Input::kKeyboardFinger, TouchPhase::Moved, to});
        g.keyAt = to;
    } else if (g.keyDown) {
        g.keyDown = false;
        events.push_back({Input::kKeyboardFinger, TouchPhase::Ended, g.keyAt});
    }
    g.pending.insert(g.pending.end(), events.begin(), events.end());
}
}  // namespace

void Input::FeedText(const std::string& utf8) { g.fedText += utf8; }
void Input::FeedKey(KeyCode key) { g.fedKeys.push_back(key); }

const std::string& Input::inputString() { return g.frameText; }
bool Input::GetKeyDown(KeyCode key) {
    return std::find(g.frameKeys.begin(), g.frameKeys.end(), key) != g.frameKeys.end();
}

void Input::BeginFrame() {
    std::erase_if(g.touches, [](const Touch& t) { return isOver(t.phase); });
    for (auto& t : g.touches) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = {};
    }
    // Must come before the swap below, or stick keys would show a frame late.
    feedKeyboardFinger();
    std::vector<PointerEvent> events;
    // Emptying pending first lets the loop put deferred events back into it, ahead of whatever is
    // fed later.
    events.swap(g.pending);
    std::set<int> begunNow, waiting;
    for (auto& e : events) {
        if (g.ignored.count(e.finger) && !find(e.finger)) {
            if (isOver(e.phase)) g.ignored.erase(e.finger);
            continue;
        }
        // Once one event of a finger waits, its later ones wait too; otherwise they could overtake
        // it.
        if (waiting.count(e.finger) || !apply(e, begunNow)) {
            waiting.insert(e.finger);
            g.pending.push_back(e);
            continue;
        }
        // A repeated press on a finger already down leaves Moved or Stationary, so it does not
        // count as a start and later events still apply this frame.
        if (e.phase == TouchPhase::Began && find(e.finger) && find(e.finger)->phase == TouchPhase::Began)
            begunNow.insert(e.finger);
    }
    g.frameText.clear();
    // Swapping with the cleared string leaves fedText empty, so typed text is visible for one
    // frame only; the keys below work the same way.
    g.frameText.swap(g.fedText);
    g.frameKeys.clear();
    g.frameKeys.swap(g.fedKeys);
}

void Input::Reset() { g = InputState{}; }

}  // namespace eng
