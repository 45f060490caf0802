#pragma once
// Base of the scene components that exist once for the whole run (AppData, SoundManager, CommonHeader).
// The instance is found by type on first access and survives scene loads; a second copy placed in a later
// scene removes itself at creation. The slot of each concrete T is independent.
#include <string>
#include <typeindex>

#include "engine/core/Log.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"
#include "engine/scene/SceneManager.h"

template <class T>
class SceneSingleton : public eng::Component {
public:
    /// The cached instance; when none is cached (or it was destroyed) the loaded scenes are searched once
    /// for an object of type T. nullptr when there is none ("not found: T" goes to the debug log).
    static T* Instance() {
        if (T* cached = localInstance.Get()) return cached;
        localInstance.Reset(search());
        T* found = localInstance.Get();
        if (!found) {
            eng::LogInfo("not found: ", TypeName());
        } else {
            eng::LogInfo(TypeName(), " instance created in ", activeSceneName(), ".");
        }
        return found;
    }
    /// Whether an instance is cached now (no search).
    static bool HasCachedInstance() { return localInstance.Get() != nullptr; }
    /// The registered component name of T.
    static std::string TypeName() {
        if (auto* t = eng::ComponentRegistry::Instance().Find(std::type_index(typeid(T)))) return t->name;
        return typeid(T).name();
    }

    /// Creation of the component runs OnCreate (before its first frame).
    void Awake() override { OnCreate(); }

protected:
    /// Duplicate check and survival across loads. A subclass that overrides it must call the base's
    /// (or decide on purpose not to, like the menu header without AppData).
    virtual void OnCreate() {
        if (Instance() != static_cast<T*>(this)) {
            eng::LogInfo(TypeName(), " duplicate instance destoryed in ", activeSceneName(), ".");
            // Switched off first: the object goes at the end of the frame, and must not start meanwhile.
            gameObject().SetActive(false);
            eng::GameObject::Destroy(&gameObject());
            return;
        }
        eng::GameObject::DontDestroyOnLoad(&gameObject());
        AwakeAtOnce();
    }
    /// One-time initialisation of the surviving instance.
    virtual void AwakeAtOnce() {}

    /// Empties the slot, so that the next Instance read searches the scenes again.
    static void clearInstance() { localInstance.Reset(); }

private:
    static T* search() {
        for (T* t : eng::GameObject::FindObjectsOfType<T>()) {
            bool dying = false;
            for (const eng::GameObject* g = &t->gameObject(); g; g = g->parent())
                if (g->isDestroyRequested()) dying = true;
            if (!dying) return t;
        }
        return nullptr;
    }
    static std::string activeSceneName() {
        eng::Scene* s = eng::SceneManager::GetActiveScene();
        return s ? s->name() : std::string();
    }

    static inline eng::Handle<T> localInstance;
};
