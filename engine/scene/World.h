#pragma once
// The live set of components: delivers lifecycle callbacks, runs the per-frame passes and the
// end-of-frame destroys. One per engine.
#include <functional>
#include <memory>

#include <string>
#include <vector>
#include "engine/scene/Object.h"

namespace eng {

class Component;
class GameObject;
class Object;

class World {
public:
    static World& Instance();

    /// Makes a built object tree live: registers its components and delivers Awake / OnEnable
    /// (to the active ones) in tree order, all fields already set.
    void MakeLive(GameObject& root);
    /// A component added to a live object.
    void AddLive(Component& c);
    /// The object's active-in-hierarchy changed (or the component's enabled flag).
    void RefreshLive(GameObject& obj);
    void RefreshLive(Component& c);

    void RunStarts();
    void RunFixedUpdate();
    void RunUpdate();
    void RunLateUpdate();
    void SendApplicationPause(bool paused);
    void SendApplicationQuit();

    void RequestDestroy(Object* obj, float delay);
    /// Removes what was destroyed this frame (and delayed destroys that are due).
    void FlushDestroys();
    /// Destroys a tree at once (scene unload): OnDisable, OnDestroy, delete.
    void DestroyNow(std::unique_ptr<GameObject> root);
    void DestroyComponentNow(Component& c);

    /// Runs f, logging an exception with the object path and component type.
    static void Guard(Component& c, const char* callback, const std::function<void()>& f);
    size_t liveCount() const { return all_.size() - holes_; }
    void Clear();

private:
    template <class F>
    void forEachRunnable(F&& f);
    void deliverLive(Component& c);
    void unregister(Component& c);
    void tearDown(GameObject& obj);

    std::vector<Component*> all_;
    size_t holes_ = 0;
    std::vector<Component*> startQueue_;
    struct Delayed {
        std::shared_ptr<LifeToken> token;
        Object* obj;
        double at;
    };
    std::vector<Delayed> delayed_;
    std::vector<std::pair<std::shared_ptr<LifeToken>, Object*>> pending_;
};

}  // namespace eng
