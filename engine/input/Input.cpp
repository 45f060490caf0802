#include "engine/input/Input.h"

#include <algorithm>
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
    if (t && (begunNow.count(e.finger) || isOver(t->phase))) return false;
    switch (e.phase) {
        case TouchPhase::Began:
            if (t) {  // still down: a repeated press is a move
                t->deltaPosition += e.pos - t->position;
                if (e.pos != t->position) t->phase = TouchPhase::Moved;
                t->position = e.pos;
                return true;
            }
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
    std::vector<PointerEvent> events;
    events.swap(g.pending);
    std::set<int> begunNow, waiting;
    for (auto& e : events) {
        if (g.ignored.count(e.finger) && !find(e.finger)) {
            if (isOver(e.phase)) g.ignored.erase(e.finger);
            continue;
        }
        if (waiting.count(e.finger) || !apply(e, begunNow)) {
            waiting.insert(e.finger);
            g.pending.push_back(e);
            continue;
        }
        if (e.phase == TouchPhase::Began && find(e.finger) && find(e.finger)->phase == TouchPhase::Began)
            begunNow.insert(e.finger);
    }
    g.frameText.clear();
    g.frameText.swap(g.fedText);
    g.frameKeys.clear();
    g.frameKeys.swap(g.fedKeys);
}

void Input::Reset() { g = InputState{}; }

}  // namespace eng
