// Shared set-up of the UI tests: a screen canvas, images placed by their centre on the screen,
// and taps and drags fed through the input service.
#pragma once
#include <string>

#include "engine/app/HeadlessHarness.h"
#include "engine/input/Input.h"
#include "engine/render/Canvas.h"
#include "engine/render/Image.h"
#include "engine/scene/Transform.h"

namespace uitest {

inline eng::Canvas* makeCanvas(const std::string& name = "Canvas", int sortingOrder = 0) {
    auto* go = eng::GameObject::Create(name, nullptr, true);
    auto* c = go->AddComponent<eng::Canvas>();
    c->sortingOrder = sortingOrder;
    return c;
}

/// A child rectangle of parent with its centre at a screen point (under a screen canvas without
/// scaling, world positions are screen positions).
inline eng::GameObject* makeRect(const std::string& name, eng::Transform& parent, eng::Vec2 screenCenter,
                                 eng::Vec2 size) {
    auto* go = eng::GameObject::Create(name, &parent, true);
    auto* rt = go->rectTransform();
    rt->sizeDelta = size;
    rt->SetPosition({screenCenter.x, screenCenter.y, 0});
    return go;
}

inline eng::Image* makeImage(const std::string& name, eng::Transform& parent, eng::Vec2 screenCenter,
                             eng::Vec2 size) {
    return makeRect(name, parent, screenCenter, size)->AddComponent<eng::Image>();
}

inline void tap(eng::HeadlessHarness& h, eng::Vec2 p, int finger = 0) {
    eng::Input::FeedPointer(finger, eng::TouchPhase::Began, p);
    h.Frames(1);
    eng::Input::FeedPointer(finger, eng::TouchPhase::Ended, p);
    h.Frames(1);
}

/// Presses at from, moves to `to` in steps frames, and (when release) lifts there.
inline void drag(eng::HeadlessHarness& h, eng::Vec2 from, eng::Vec2 to, int steps, bool release = true,
                 int finger = 0) {
    eng::Input::FeedPointer(finger, eng::TouchPhase::Began, from);
    h.Frames(1);
    for (int i = 1; i <= steps; ++i) {
        eng::Input::FeedPointer(finger, eng::TouchPhase::Moved, eng::Vec2::Lerp(from, to, float(i) / steps));
        h.Frames(1);
    }
    if (release) {
        eng::Input::FeedPointer(finger, eng::TouchPhase::Ended, to);
        h.Frames(1);
    }
}

}  // namespace uitest
