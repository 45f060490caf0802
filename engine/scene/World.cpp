/*
 * Keeps a flat list of the components in live object trees and walks it to deliver their
 * callbacks. A tree enters through MakeLive, which registers its components and hands those on
 * active objects to deliverLive for Awake, OnEnable and a place in the start queue. RunStarts
 * drains that queue, and the per-frame passes reach only components that are both started and
 * live, so a new component sees no update before RunStarts has run. Destroy requests queue up
 * until FlushDestroys carries them out. Removal blanks a list slot instead of erasing it, so a
 * running pass keeps its indices.
 */
#include "engine/scene/World.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"

namespace eng {

namespace {
// Callers set the state flag (awoken_, live_, started_, destroyed_) before coming here, so a
// callback that throws is logged and not delivered again, and the loop around it goes on with the
// next component.
template <class F>
inline void guarded(Component& c, const char* callback, F&& f) {
    try {
        f();
    } catch (const std::exception& ex) {
        LogError("exception in ", c.gameObject().GetPath(), " ", c.GetTypeName(), ".", callback, ": ",
                 ex.what());
    } catch (...) {
        LogError("unknown exception in ", c.gameObject().GetPath(), " ", c.GetTypeName(), ".", callback);
    }
}

// Parents come before their children, which gives the callbacks their tree order. The result is a
// snapshot, so objects added by a callback are not in it.
void collect(GameObject& obj, std::vector<GameObject*>& out) {
    out.push_back(&obj);
    for (auto& ch : obj.children()) collect(*ch, out);
}
}  // namespace

World& World::Instance() {
    static World w;
    return w;
}

void World::Guard(Component& c, const char* callback, const std::function<void()>& f) {
    guarded(c, callback, f);
}

void World::MakeLive(GameObject& root) {
    std::vector<GameObject*> objs;
    collect(root, objs);
    root.updateActiveInHierarchy();
    // The whole tree is registered before the first Awake, so a callback that reaches another
    // object of the tree finds it already live.
    for (GameObject* o : objs) {
        o->live_ = true;
        for (auto& c : o->components_) {
            c->worldIndex_ = all_.size();
            all_.push_back(c.get());
        }
    }
    for (GameObject* o : objs) {
        // Components of an inactive object stay registered without Awake; RefreshLive delivers it
        // once the object becomes active.
        if (!o->activeInHierarchy_) continue;
        // Copy: Awake may add components.
        std::vector<Component*> comps;
        for (auto& c : o->components_) comps.push_back(c.get());
        for (Component* c : comps) deliverLive(*c);
    }
}

void World::AddLive(Component& c) {
    c.worldIndex_ = all_.size();
    all_.push_back(&c);
    deliverLive(c);
}

// Brings a component as far as its state allows, and can be called repeatedly because each step
// checks its own flag. Awake needs only an active object, while OnEnable and the start queue also
// need the enabled flag.
void World::deliverLive(Component& c) {
    if (c.destroyed_ || !c.gameObject_->activeInHierarchy_) return;
    if (!c.awoken_) {
        c.awoken_ = true;
        guarded(c, "Awake", [&] { c.Awake(); });
        // Awake may have destroyed the component or deactivated its object, so both are checked
        // again before OnEnable.
        if (c.destroyed_ || !c.gameObject_->activeInHierarchy_) return;
    }
    if (c.enabled_ && !c.live_) {
        c.live_ = true;
        guarded(c, "OnEnable", [&] { c.OnEnable(); });
    }
    // live_ is read again because OnEnable may have switched the component off. A component that
    // is enabled a second time gets OnEnable but no second Start.
    if (c.enabled_ && c.live_ && !c.started_ && !c.startQueued_) {
        c.startQueued_ = true;
        startQueue_.push_back(&c);
    }
}

void World::RefreshLive(Component& c) {
    if (c.destroyed_ || !c.gameObject_->live_) return;
    bool want = c.enabled_ && c.gameObject_->activeInHierarchy_;
    if (want) {
        deliverLive(c);
    } else if (c.live_) {
        c.live_ = false;
        guarded(c, "OnDisable", [&] { c.OnDisable(); });
    }
}

// Reads activeInHierarchy_ but does not compute it, so the flags of the whole subtree must be up
// to date before the call.
void World::RefreshLive(GameObject& obj) {
    if (!obj.live_) return;
    std::vector<GameObject*> objs;
    collect(obj, objs);
    for (GameObject* o : objs) {
        std::vector<Component*> comps;
        for (auto& c : o->components_) comps.push_back(c.get());
        for (Component* c : comps) {
            // Routines end when the object goes inactive, even for a component that was not live.
            // Clearing only a component's enabled flag does not stop them here.
            if (!o->activeInHierarchy_) RoutineScheduler::Instance().StopAll(c);
            RefreshLive(*c);
        }
    }
}

void World::RunStarts() {
    std::vector<Component*> queue;
    // Swapping leaves startQueue_ empty, so a component enabled during a Start is queued for the
    // next call and the loop does not grow.
    queue.swap(startQueue_);
    for (Component* c : queue) {
        if (!c) continue;
        c->startQueued_ = false;
        // A component switched off since it was queued is dropped here; with startQueued_ cleared,
        // deliverLive can queue it again when it is enabled.
        if (c->destroyed_ || c->started_ || !c->live_) continue;
        c->started_ = true;
        guarded(*c, "Start", [&] { c->Start(); });
    }
}

template <class F>
void World::forEachRunnable(F&& f) {
    // The size is fixed up front, so components added during the pass wait for the next one.
    // Access is by index because push_back may reallocate all_.
    size_t n = all_.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = all_[i];
        if (c && c->started_ && c->live_) f(*c);
    }
}

void World::RunFixedUpdate() {
    forEachRunnable([](Component& c) { guarded(c, "FixedUpdate", [&] { c.FixedUpdate(); }); });
}
void World::RunUpdate() {
    forEachRunnable([](Component& c) { guarded(c, "Update", [&] { c.Update(); }); });
}
void World::RunLateUpdate() {
    forEachRunnable([](Component& c) { guarded(c, "LateUpdate", [&] { c.LateUpdate(); }); });
}

void World::SendApplicationPause(bool paused) {
    size_t n = all_.size();
    for (size_t i = 0; i < n; ++i)
        if (Component* c = all_[i]; c && c->live_)
            guarded(*c, "OnApplicationPause", [&] { c->OnApplicationPause(paused); });
}

// Goes to every awoken component that is not destroyed, disabled ones included, whereas the pause
// message above needs live_.
void World::SendApplicationQuit() {
    size_t n = all_.size();
    for (size_t i = 0; i < n; ++i)
        if (Component* c = all_[i]; c && c->awoken_ && !c->destroyed_)
            guarded(*c, "OnApplicationQuit", [&] { c->OnApplicationQuit(); });
}

void World::RequestDestroy(Object* obj, float delay) {
    if (!obj) return;
    if (auto* go = dynamic_cast<GameObject*>(obj)) {
        // Marked at once only for an immediate request; with a delay the mark is set in tearDown.
        if (delay <= 0) go->destroyRequested_ = true;
    } else if (dynamic_cast<Transform*>(obj)) {
        LogWarning("a Transform cannot be destroyed; destroy its GameObject instead");
        return;
    }
    if (delay > 0)
        delayed_.push_back({obj->lifeToken(), obj, Time::time() + delay});
    else
        pending_.push_back({obj->lifeToken(), obj});
}

// Safe to repeat: the index becomes the largest size_t, so a second call fails the range check and
// counts no second hole.
void World::unregister(Component& c) {
    if (c.worldIndex_ < all_.size() && all_[c.worldIndex_] == &c) {
        all_[c.worldIndex_] = nullptr;
        ++holes_;
    }
    c.worldIndex_ = static_cast<size_t>(-1);
    if (c.startQueued_) {
        for (auto& q : startQueue_)
            if (q == &c) q = nullptr;
        c.startQueued_ = false;
    }
    RoutineScheduler::Instance().StopAll(&c);
}

// Works in three passes over the tree: every OnDisable comes before the first OnDestroy, and
// components are unregistered only after both. Only components that were awoken get OnDestroy.
void World::tearDown(GameObject& root) {
    std::vector<GameObject*> objs;
    collect(root, objs);
    for (GameObject* o : objs) {
        o->destroyRequested_ = true;
        for (auto& c : o->components_)
            if (c->live_) {
                c->live_ = false;
                guarded(*c, "OnDisable", [&] { c->OnDisable(); });
            }
    }
    for (GameObject* o : objs)
        for (auto& c : o->components_)
            if (!c->destroyed_) {
                c->destroyed_ = true;
                if (c->awoken_) guarded(*c, "OnDestroy", [&] { c->OnDestroy(); });
            }
    for (GameObject* o : objs) {
        for (auto& c : o->components_) unregister(*c);
        o->live_ = false;
    }
}

void World::DestroyNow(std::unique_ptr<GameObject> root) {
    if (!root) return;
    tearDown(*root);
    root.reset();
}

void World::DestroyComponentNow(Component& c) {
    GameObject& owner = c.gameObject();
    if (c.live_) {
        c.live_ = false;
        guarded(c, "OnDisable", [&] { c.OnDisable(); });
    }
    if (!c.destroyed_) {
        c.destroyed_ = true;
        if (c.awoken_) guarded(c, "OnDestroy", [&] { c.OnDestroy(); });
    }
    unregister(c);
    auto& list = owner.components_;
    // Looked up only now, since the callbacks above may have changed the list. The erase deletes
    // c, so nothing may touch it afterwards.
    auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == &c; });
    if (it != list.end()) list.erase(it);
}

void World::FlushDestroys() {
    double now = Time::time();
    for (auto it = delayed_.begin(); it != delayed_.end();) {
        // The token is tested before the raw pointer is used, because the object may have gone
        // while its delay ran.
        if (!it->token->alive) {
            it = delayed_.erase(it);
        } else if (it->at <= now + 1e-9) {
            pending_.push_back({it->token, it->obj});
            it = delayed_.erase(it);
        } else {
            ++it;
        }
    }
    // OnDestroy may destroy more; run until nothing is left.
    for (int round = 0; !pending_.empty() && round < 64; ++round) {
        auto batch = std::move(pending_);
        pending_.clear();
        for (auto& [token, obj] : batch) {
            if (!token->alive) continue;
            if (auto* go = dynamic_cast<GameObject*>(obj)) {
                std::unique_ptr<GameObject> owned;
                if (GameObject* p = go->parent_) {
                    auto& ch = p->children_;
                    auto it = std::find_if(ch.begin(), ch.end(), [&](auto& x) { return x.get() == go; });
                    if (it != ch.end()) {
                        // Ownership leaves the parent's list before the callbacks run, so the
                        // parent no longer lists the object during its teardown.
                        owned = std::move(*it);
                        ch.erase(it);
                    }
                } else if (Scene* s = go->scene_) {
                    owned = s->TakeRoot(go);
                }
                if (owned)
                    DestroyNow(std::move(owned));
                else
                    tearDown(*go);  // a free object owned elsewhere: callbacks only
            } else if (auto* c = dynamic_cast<Component*>(obj)) {
                DestroyComponentNow(*c);
            }
        }
    }
    // Compacts only when holes exceed both 64 and a quarter of the list: 65 holes in 259 slots
    // qualify (260 > 259), in 260 slots they do not. Each survivor's worldIndex_ must follow its
    // move, or unregister would miss it.
    if (holes_ > 64 && holes_ * 4 > all_.size()) {
        size_t w = 0;
        for (Component* c : all_)
            if (c) {
                c->worldIndex_ = w;
                all_[w++] = c;
            }
        all_.resize(w);
        holes_ = 0;
    }
}

// Drops the bookkeeping without running callbacks or deleting objects. Components keep their old
// worldIndex_, which unregister tolerates because it compares the slot with the component.
void World::Clear() {
    all_.clear();
    holes_ = 0;
    startQueue_.clear();
    delayed_.clear();
    pending_.clear();
}

}  // namespace eng
