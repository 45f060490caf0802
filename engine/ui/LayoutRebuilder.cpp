/*
 * Keeps a registry of layout controllers and runs them in depth order, for the whole scene or for
 * one subtree. Each axis makes two trips over the same sorted list: backwards to calculate sizes,
 * then forwards to apply them. The x axis finishes completely before y starts, so height
 * calculations can depend on final widths.
 */
#include "engine/ui/LayoutRebuilder.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/scene/Transform.h"
#include "engine/ui/LayoutElement.h"

namespace eng {
namespace {
// The registry holds plain pointers without owning them, so a controller must unregister before it
// dies. Being a function-local static, it is built on first use.
std::vector<Component*>& controllers() {
    static std::vector<Component*> v;
    return v;
}

int depthOf(const Transform& t) {
    int d = 0;
    for (Transform* p = t.parent(); p; p = p->parent()) ++d;
    return d;
}

struct Entry {
    Component* component;
    int depth;
    bool self;
};

// Runs one step on a component, logging (not passing on) what it throws.
template <class F>
void guarded(Component* c, F&& f) {
    // A failing component is logged and the pass goes on with the next one.
    try {
        f();
    } catch (const std::exception& e) {
        LogError(c->gameObject().GetPath(), "#", c->GetTypeName(), ": layout: ", e.what());
    }
}
}  // namespace

void LayoutRebuilder::Register(Component* controller) {
    auto& v = controllers();
    // Keeps entries unique, so a repeated registration does not run a controller twice per pass.
    if (std::find(v.begin(), v.end(), controller) == v.end()) v.push_back(controller);
}

void LayoutRebuilder::Unregister(Component* controller) { std::erase(controllers(), controller); }

void LayoutRebuilder::RebuildAll() { rebuild(nullptr); }

void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform& rect) { rebuild(&rect); }

void LayoutRebuilder::rebuild(const RectTransform* root) {
    std::vector<Entry> list;
    for (Component* c : controllers()) {
        if (!c->isActiveAndEnabled() || !c->gameObject().rectTransform()) continue;
        // A null root selects everything; otherwise only controllers on root itself or below it
        // stay.
        if (root && c->gameObject().rectTransform() != root && !c->transform().IsChildOf(root)) continue;
        list.push_back({c, depthOf(c->transform()), dynamic_cast<ILayoutSelfController*>(c) != nullptr});
    }
    if (list.empty()) return;
    // Top-down order: parents before children; on one object the fitter before the group.
    std::stable_sort(list.begin(), list.end(), [](const Entry& a, const Entry& b) {
        // Entries equal in both depth and kind keep their registration order, because the sort is
        // stable.
        if (a.depth != b.depth) return a.depth < b.depth;
        return a.self && !b.self;
    });
    for (int axis = 0; axis < 2; ++axis) {
        // Reverse order puts children first: depths 0, 1, 2 are calculated as 2, 1, 0, so a parent
        // sums up finished values.
        for (auto it = list.rbegin(); it != list.rend(); ++it) {
            if (auto* e = dynamic_cast<ILayoutElement*>(it->component))
                guarded(it->component, [&] {
                    if (axis == 0)
                        e->CalculateLayoutInputHorizontal();
                    else
                        e->CalculateLayoutInputVertical();
                });
        }
        // Forward order lets a parent size its children before they divide that space among their
        // own.
        for (auto& entry : list) {
            auto* ctl = dynamic_cast<ILayoutController*>(entry.component);
            if (!ctl) continue;
            guarded(entry.component, [&] {
                if (axis == 0)
                    ctl->SetLayoutHorizontal();
                else
                    ctl->SetLayoutVertical();
            });
        }
    }
}

}  // namespace eng
