#pragma once
// Base of every behaviour attached to a GameObject. Lifecycle hooks are called by the frame loop;
// see engine/README.md for their order.
#include <string>
#include <variant>
#include <vector>

#include "engine/routine/Routine.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/scene/ComponentCast.h"
#include "engine/scene/Object.h"

namespace eng {

class GameObject;
class Transform;
class Collider2D;
struct Collision2D;

/// Argument of a method called by name (animation events, tween completions, SendMessage).
using MessageArg = std::variant<std::monostate, int, float, std::string>;

class Component : public Object {
public:
    Component() = default;
    ~Component() override;

    GameObject& gameObject() const { return *gameObject_; }
    Transform& transform() const;

    /// Whether the component takes part in the frame (a disabled one gets no Update).
    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool isActiveAndEnabled() const;
    /// The registered type name ("Image", "Door"), or the C++ name when unregistered.
    std::string GetTypeName() const;

    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;

    /// Starts a step routine owned by this component; it runs at once to its first wait.
    RoutineHandle StartCoroutine(Routine routine);
    void StopCoroutine(const RoutineHandle& handle);
    void StopAllCoroutines();

    // Lifecycle. Awake: once, when the object is first active (all fields of its template set).
    // OnEnable / OnDisable: each time it becomes active and enabled / stops being so.
    // Start: once, at the beginning of the frame after it was first enabled, before its first Update.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    /// Called once when the component or its object is destroyed (at the end of a frame, or unload).
    virtual void OnDestroy() {}
    /// true when the app goes to the background (window loses focus / minimised), false when it returns.
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationQuit() {}

    // Physics callbacks, delivered after the physics step (never from inside it). The defaults (doing
    // nothing) also tell the physics world that this type does not listen, so an override must not call
    // Component's own.
    virtual void OnTriggerEnter2D(Collider2D& /*other*/) { deaf(component_cast::kTriggerEnter); }
    virtual void OnTriggerStay2D(Collider2D& /*other*/) { deaf(component_cast::kTriggerStay); }
    virtual void OnTriggerExit2D(Collider2D& /*other*/) { deaf(component_cast::kTriggerExit); }
    virtual void OnCollisionEnter2D(Collision2D& /*collision*/) { deaf(component_cast::kCollisionEnter); }
    virtual void OnCollisionStay2D(Collision2D& /*collision*/) { deaf(component_cast::kCollisionStay); }
    virtual void OnCollisionExit2D(Collision2D& /*collision*/) { deaf(component_cast::kCollisionExit); }

    /// Calls a method registered by name on this component; false when it has none of that name.
    bool InvokeMethod(const std::string& method, const MessageArg& arg = {});
    /// Number of the component's concrete type (see ComponentCast.h).
    uint32_t typeSlot() const { return typeSlot_ ? typeSlot_ : component_cast::TypeSlotOf(*this); }

private:
    void deaf(uint8_t callback) const { component_cast::CallbackDeaf::Note(typeSlot(), callback); }
    friend class GameObject;
    friend class World;
    friend class Template;
    friend uint32_t component_cast::TypeSlotOf(const Component& c);
    template <class T>
    friend T* component_cast::Cast(Component* c);
    GameObject* gameObject_ = nullptr;
    mutable uint32_t typeSlot_ = 0;  // see ComponentCast.h; 0 until first asked
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool live_ = false;  // OnEnable delivered and OnDisable not yet
    bool destroyed_ = false;
    bool startQueued_ = false;
    size_t worldIndex_ = static_cast<size_t>(-1);
};

}  // namespace eng

#include <type_traits>

#include "engine/scene/GameObject.h"

namespace eng {
namespace component_cast {
/// The first cast of a component type to T: asks the language, then remembers the answer.
template <class T>
[[gnu::noinline]] T* Learn(Component* c, uint32_t slot) {
    T* t = dynamic_cast<T*>(c);
    std::vector<int32_t>& offsets = Table<T>::offsets;
    if (offsets.size() <= slot) offsets.resize(slot + 1, kUnknown);
    offsets[slot] =
        t ? static_cast<int32_t>(reinterpret_cast<const char*>(t) - reinterpret_cast<const char*>(c)) : kNone;
    return t;
}

template <class T>
T* Cast(Component* c) {
    if constexpr (std::is_same_v<std::remove_cv_t<T>, Component>) {
        return c;
    } else {
        // Within one concrete type, every T sits at the same place: the offset holds for all its objects.
        const uint32_t slot = c->typeSlot_ ? c->typeSlot_ : TypeSlotOf(*c);
        const std::vector<int32_t>& offsets = Table<T>::offsets;
        if (slot < offsets.size()) {
            const int32_t at = offsets[slot];
            if (at == kNone) return nullptr;
            if (at != kUnknown) return reinterpret_cast<T*>(reinterpret_cast<char*>(c) + at);
        }
        return Learn<T>(c, slot);
    }
}
}  // namespace component_cast

template <class T>
T* Component::GetComponent() const {
    return gameObject_->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool inc) const {
    return gameObject_->GetComponentInChildren<T>(inc);
}
template <class T>
T* Component::GetComponentInParent() const {
    return gameObject_->GetComponentInParent<T>();
}
}  // namespace eng
