/*
 * Keeps the tree of objects, where a parent owns its children and an object owns its components.
 * Creating, attaching and switching follow one order: link the object or component in, bring the
 * cached activeInHierarchy_ flags up to date where they change, then tell World if the object is
 * live, so World sees a consistent tree. Changes to the structure or to activity also raise one
 * global version number. The searches at the end walk down from the roots of the scenes and skip
 * inactive subtrees.
 */
#include "engine/scene/GameObject.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"

namespace eng {

namespace {
// Only ever counts up, so a reader can keep the last value and compare it to learn whether
// anything changed.
uint64_t g_hierarchyVersion = 0;
}  // namespace

uint64_t GameObject::HierarchyVersion() { return g_hierarchyVersion; }
void GameObject::NoteHierarchyChange() { ++g_hierarchyVersion; }

GameObject::GameObject(std::string n, bool rect) : name(std::move(n)) {
    NoteHierarchyChange();
    std::unique_ptr<Transform> t;
    if (rect)
        t = std::make_unique<RectTransform>();
    else
        t = std::make_unique<Transform>();
    // The transform is put in by hand, not through attach, and is the first component, so
    // transform_ is valid for the object's whole life.
    transform_ = t.get();
    t->gameObject_ = this;
    components_.push_back(std::move(t));
}

GameObject::~GameObject() {
    NoteHierarchyChange();
    // Children first, then our components (the transform last).
    children_.clear();
    while (!components_.empty()) components_.pop_back();
}

GameObject* GameObject::Create(const std::string& name, Transform* parent, bool rect) {
    return adopt(std::make_unique<GameObject>(name, rect), parent);
}

// Takes ownership and returns a plain pointer that stays valid as long as the parent or scene
// keeps the object. Under a parent, the object becomes live only if the parent is; as a root of
// the active scene it does so at once.
GameObject* GameObject::adopt(std::unique_ptr<GameObject> obj, Transform* parent) {
    GameObject* raw = obj.get();
    bool live;
    if (parent) {
        GameObject& p = parent->gameObject();
        raw->parent_ = &p;
        p.children_.push_back(std::move(obj));
        live = p.live_;
    } else {
        SceneManager::GetActiveScene()->AddRoot(std::move(obj));
        live = true;
    }
    // Needs parent_ set above, and must come before MakeLive so that the flags of the whole
    // subtree are right by then.
    raw->updateActiveInHierarchy();
    if (live) World::Instance().MakeLive(*raw);
    return raw;
}

Event<GameObject&>& GameObject::LayerChanged() {
    static Event<GameObject&> e;
    return e;
}

void GameObject::SetLayer(int layer) {
    // Clamping comes before the comparison: 40 becomes 31, and on an object already in layer 31
    // that is no change and raises no event.
    layer = std::clamp(layer, 0, 31);
    if (layer == layer_) return;
    layer_ = layer;
    if (live_) LayerChanged().Invoke(*this);
}

RectTransform* GameObject::rectTransform() const { return dynamic_cast<RectTransform*>(transform_); }

// Only the root's scene_ is read, so moving a root to another scene needs no update of its
// descendants.
Scene* GameObject::scene() const {
    const GameObject* g = this;
    while (g->parent_) g = g->parent_;
    return g->scene_;
}

std::string GameObject::GetPath() const {
    std::string path = name;
    // Names are put in front while climbing: Button, then Panel/Button, then Canvas/Panel/Button.
    for (const GameObject* g = parent_; g; g = g->parent_) path = g->name + "/" + path;
    return path;
}

Component* GameObject::AddComponentOwned(std::unique_ptr<Component> c) {
    Component* raw = c.get();
    attach(std::move(c));
    return raw;
}

void GameObject::attach(std::unique_ptr<Component> c) {
    Component* raw = c.get();
    // Set before AddLive, so the component can reach its object from then on.
    raw->gameObject_ = this;
    component_cast::TypeSlotOf(*raw);  // while its type is whole (not in a constructor or destructor)
    components_.push_back(std::move(c));
    NoteHierarchyChange();
    if (live_) World::Instance().AddLive(*raw);
}

void GameObject::updateActiveInHierarchy() {
    NoteHierarchyChange();
    // Reads the parent's cached flag, so the parent must be up to date first; the recursion goes
    // downwards for that reason. A child with activeSelf_ true under an inactive parent gets
    // false, and true again once the parent is back.
    activeInHierarchy_ = activeSelf_ && (!parent_ || parent_->activeInHierarchy_);
    for (auto& ch : children_) ch->updateActiveInHierarchy();
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    updateActiveInHierarchy();
    if (live_) World::Instance().RefreshLive(*this);
}

bool GameObject::SendMessage(const std::string& method, const MessageArg& arg) {
    bool any = false;
    // Works on a copy of the pointers, because a called method may add components and so
    // invalidate iteration over components_. Those added meanwhile are not called.
    std::vector<Component*> comps;
    for (auto& c : components_) comps.push_back(c.get());
    // The call stands left of the || so that it still happens after an earlier component has
    // answered true.
    for (Component* c : comps) any = c->InvokeMethod(method, arg) || any;
    return any;
}

void GameObject::Destroy(Object* obj, float delay) { World::Instance().RequestDestroy(obj, delay); }

void GameObject::DontDestroyOnLoad(GameObject* obj) {
    if (!obj) return;
    // Scenes own only roots, so the whole tree containing obj moves, not obj alone.
    GameObject* root = obj;
    while (root->parent_) root = root->parent_;
    Scene* from = root->scene_;
    Scene& keep = SceneManager::Instance().dontDestroyScene();
    if (from == &keep || !from) return;
    auto owned = from->TakeRoot(root);
    if (owned) keep.AddRoot(std::move(owned));
}

std::vector<GameObject*> GameObject::AllRoots() {
    std::vector<GameObject*> out;
    for (Scene* s : SceneManager::Instance().allScenes())
        for (GameObject* r : s->GetRootGameObjects()) out.push_back(r);
    return out;
}

namespace {
// Depth first, a parent before its children: a deeper match in the first child's subtree wins over
// the second child itself.
GameObject* findByName(GameObject* g, const std::string& name) {
    if (!g->activeInHierarchy()) return nullptr;
    if (g->name == name) return g;
    for (auto& ch : g->children())
        if (auto* f = findByName(ch.get(), name)) return f;
    return nullptr;
}
void findByTag(GameObject* g, const std::string& tag, std::vector<GameObject*>& out, bool firstOnly) {
    // With firstOnly, the test of out also ends the calls for remaining siblings once a match is
    // stored.
    if (!g->activeInHierarchy() || (firstOnly && !out.empty())) return;
    if (g->tag == tag) out.push_back(g);
    for (auto& ch : g->children()) findByTag(ch.get(), tag, out, firstOnly);
}
}  // namespace

// Without a slash, the name may match at any depth. For UI/Menu/Start, a root named UI must be
// active and Menu/Start is looked up below it; if that is missing or inactive, the search goes on
// with the next root.
GameObject* GameObject::Find(const std::string& nameOrPath) {
    auto slash = nameOrPath.find('/');
    for (GameObject* root : AllRoots()) {
        if (slash == std::string::npos) {
            if (auto* f = findByName(root, nameOrPath)) return f;
        } else if (root->name == nameOrPath.substr(0, slash) && root->activeInHierarchy()) {
            if (Transform* t = root->transform().Find(nameOrPath.substr(slash + 1));
                t && t->gameObject().activeInHierarchy())
                return &t->gameObject();
        }
    }
    return nullptr;
}

GameObject* GameObject::FindWithTag(const std::string& tag) {
    std::vector<GameObject*> out;
    for (GameObject* root : AllRoots()) {
        findByTag(root, tag, out, true);
        if (!out.empty()) return out.front();
    }
    return nullptr;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(const std::string& tag) {
    std::vector<GameObject*> out;
    for (GameObject* root : AllRoots()) findByTag(root, tag, out, false);
    return out;
}

}  // namespace eng
