#pragma once
// Where on the screen a player sees an object: the centre of its rectangle (or of its collider) as its canvas
// shows it, in canvas units with y up, and whether a control is up and takes taps.
#include <optional>
#include <string>
#include <type_traits>
#include "engine/physics/Collider2D.h"
#include "engine/render/Canvas.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"
#include "engine/scene/Transform.h"

#include "engine/ui/Button.h"
#include "engine/ui/Selectable.h"

namespace playthrough {

/// The screen point of a world point as the object's canvas shows it.
inline eng::Vec2 OnScreen(const eng::GameObject& object, eng::Vec3 world) {
    if (eng::Canvas* canvas = eng::Canvas::NearestCanvas(object)) return canvas->WorldToScreen(world);
    return {world.x, world.y};
}

/// The centre of an object's rectangle on the screen (its position when it has no rectangle).
inline eng::Vec2 CentreOf(const eng::GameObject& object) {
    if (const eng::RectTransform* rect = object.rectTransform()) {
        eng::Vec3 corners[4];
        rect->GetWorldCorners(corners);
        return OnScreen(object, (corners[0] + corners[2]) * 0.5f);
    }
    return OnScreen(object, object.transform().position());
}

/// The centre of a collider's outline on the screen.
inline eng::Vec2 CentreOf(const eng::Collider2D& collider) {
    const eng::Vec2 c = collider.bounds().center;
    return OnScreen(collider.gameObject(), {c.x, c.y, 0});
}

/// An object (or a component's object) that is shown, null being none.
inline bool Shown(const eng::GameObject* g) { return g && g->activeInHierarchy(); }
inline bool Shown(const eng::Component* c) { return c && Shown(&c->gameObject()); }
template <class T>
bool Shown(const eng::Handle<T>& h) {
    if constexpr (std::is_base_of_v<eng::GameObject, T>)
        return Shown(h.Get());
    else
        return Shown(static_cast<const eng::Component*>(h.Get()));
}

/// A control that is shown and takes taps.
inline bool Offered(const eng::Selectable* control) {
    return control && control->gameObject().activeInHierarchy() && control->IsInteractable() &&
           control->enabled();
}

/// The shown button bound in its scene to that method (with that argument, when given), or nullptr: what a
/// player finds by its picture, a test finds by what it does.
inline eng::Button* ButtonCalling(const std::string& method, std::optional<int> arg = std::nullopt) {
    for (eng::Button* button : eng::GameObject::FindObjectsOfType<eng::Button>()) {
        if (!Offered(button)) continue;
        for (const auto& call : button->onClick.persistentCalls)
            if (call.method == method && (!arg || (call.hasArg && call.arg == eng::MessageArg(*arg))))
                return button;
    }
    return nullptr;
}

}  // namespace playthrough
