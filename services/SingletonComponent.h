#pragma once
// The ad library's per-type singleton base for scene components. The first component of type T to be
// created registers itself as T's instance (kept across scene loads while ShouldDontDestroy is set) and
// runs Initialize; a later one destroys its whole object at creation and never initialises. When the
// registered instance is destroyed it unregisters first, then runs DestroyEvent.
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"

template <class T>
class SingletonComponent : public eng::Component {
public:
    /// The registered instance, or nullptr.
    static T* Instance() { return instance_.Get(); }

    /// Keep the registered instance's object alive across scene loads.
    bool ShouldDontDestroy = true;

    void Awake() final { OnCreate(); }
    void OnDestroy() final { OnRemoved(); }

protected:
    virtual void OnCreate() {
        if (!instance_.Get()) {
            instance_.Reset(static_cast<T*>(this));
            registered_ = true;
            if (ShouldDontDestroy) eng::GameObject::DontDestroyOnLoad(&gameObject());
            Initialize();
        } else if (instance_.Get() != this) {
            eng::GameObject::Destroy(&gameObject());
        }
    }
    virtual void OnRemoved() {
        if (!registered_) return;
        registered_ = false;
        if (instance_.Get() == this) instance_.Reset();
        DestroyEvent();
    }
    /// Set-up of the registered instance (its object's fields are set).
    virtual void Initialize() {}
    /// Tear-down of the registered instance.
    virtual void DestroyEvent() {}

private:
    static inline eng::Handle<T> instance_;
    bool registered_ = false;
};
