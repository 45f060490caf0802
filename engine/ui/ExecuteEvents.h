#pragma once
// Delivering one kind of event to the handlers of an object. Only active and enabled
// components receive events; what a handler throws is logged with the object's path and does
// not stop the others or the frame.
#include <exception>
#include <vector>

#include "engine/core/Log.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

namespace eng {

class ExecuteEvents {
public:
    /// Whether the object has an active, enabled component implementing H.
    template <class H>
    static bool CanHandle(const GameObject* obj) {
        if (!obj || !obj->activeInHierarchy()) return false;
        for (auto& c : obj->components())
            if (dynamic_cast<H*>(c.get()) && c->isActiveAndEnabled()) return true;
        return false;
    }

    /// The object at or above start that can handle H; nullptr when none.
    template <class H>
    static GameObject* GetEventHandler(GameObject* start) {
        for (GameObject* g = start; g; g = g->parent())
            if (CanHandle<H>(g)) return g;
        return nullptr;
    }

    /// Calls fn(handler) on every active, enabled H of target; whether there was one.
    template <class H, class F>
    static bool Execute(GameObject* target, F&& fn) {
        if (!target || !target->activeInHierarchy()) return false;
        std::vector<Component*> list;
        for (auto& c : target->components())
            if (dynamic_cast<H*>(c.get())) list.push_back(c.get());
        bool any = false;
        for (Component* c : list) {
            if (!c->isActiveAndEnabled()) continue;
            any = true;
            try {
                fn(*dynamic_cast<H*>(c));
            } catch (const std::exception& e) {
                LogError(target->GetPath(), "#", c->GetTypeName(), ": UI event handler: ", e.what());
            }
        }
        return any;
    }

    /// Execute on the first object at or above start that can handle H; that object, or nullptr.
    template <class H, class F>
    static GameObject* ExecuteHierarchy(GameObject* start, F&& fn) {
        GameObject* target = GetEventHandler<H>(start);
        if (target) Execute<H>(target, fn);
        return target;
    }
};

}  // namespace eng
