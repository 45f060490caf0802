#pragma once
// Base of every behaviour attached to a GameObject. Lifecycle hooks are called by the frame loop;
// see engine/README.md for their order.
#include <string>
#include <variant>
#include <vector>

#include "engine/routine/Routine.h"
#include "engine/routine/RoutineScheduler.h"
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

    // Physics callbacks, delivered after the physics step (never from inside it).
    virtual void OnTriggerEnter2D(Collider2D& /*other*/) {}
    virtual void OnTriggerStay2D(Collider2D& /*other*/) {}
    virtual void OnTriggerExit2D(Collider2D& /*other*/) {}
    virtual void OnCollisionEnter2D(Collision2D& /*collision*/) {}
    virtual void OnCollisionStay2D(Collision2D& /*collision*/) {}
    virtual void OnCollisionExit2D(Collision2D& /*collision*/) {}

    /// Calls a method registered by name on this component; false when it has none of that name.
    bool InvokeMethod(const std::string& method, const MessageArg& arg = {});

private:
    friend class GameObject;
    friend class World;
    friend class Template;
    GameObject* gameObject_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool live_ = false;  // OnEnable delivered and OnDisable not yet
    bool destroyed_ = false;
    bool startQueued_ = false;
    size_t worldIndex_ = static_cast<size_t>(-1);
};

}  // namespace eng

#include "engine/scene/GameObject.h"

namespace eng {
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
