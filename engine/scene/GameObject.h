#pragma once
// A node of a scene: name, tag, layer, active flag, its components (the first is always its
// Transform) and its children, which it owns. Create objects with GameObject::Create or by
// instantiating a template; destroy them with GameObject::Destroy (removed at the end of the frame).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <variant>
#include "engine/core/Event.h"
#include "engine/scene/ComponentCast.h"
#include "engine/scene/Object.h"

namespace eng {

class Component;
class Transform;
class RectTransform;
class Scene;
using MessageArg = std::variant<std::monostate, int, float, std::string>;

class GameObject : public Object {
public:
    /// A free object, in no scene yet. rect: whether its transform is a RectTransform.
    explicit GameObject(std::string name = "GameObject", bool rect = false);
    ~GameObject() override;

    /// Creates an object under parent (or as a root of the active scene); it is live at once.
    static GameObject* Create(const std::string& name, Transform* parent = nullptr, bool rect = false);

    std::string name;
    std::string tag = "Untagged";

    int layer() const { return layer_; }
    /// 0..31; colliders follow their object's layer at once.
    void SetLayer(int layer);
    bool CompareTag(const std::string& t) const { return tag == t; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);

    Transform& transform() const { return *transform_; }
    /// The RectTransform, or nullptr for a plain transform.
    RectTransform* rectTransform() const;
    Scene* scene() const;
    GameObject* parent() const { return parent_; }
    const std::vector<std::unique_ptr<GameObject>>& children() const { return children_; }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    /// "Root/Child/Leaf" from the scene root down to this object.
    std::string GetPath() const;
    /// Whether the object has been handed to a scene (its callbacks run).
    bool isLive() const { return live_; }
    bool isDestroyRequested() const { return destroyRequested_; }

    template <class T, class... A>
    T* AddComponent(A&&... args) {
        auto c = std::make_unique<T>(std::forward<A>(args)...);
        T* raw = c.get();
        attach(std::move(c));
        return raw;
    }
    Component* AddComponentOwned(std::unique_ptr<Component> c);
    template <class T>
    T* GetComponent() const;
    template <class T>
    void GetComponents(std::vector<T*>& out) const;
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> v;
        GetComponents(v);
        return v;
    }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> v;
        GetComponentsInChildren(v, includeInactive);
        return v;
    }
    template <class T>
    T* GetComponentInParent() const;

    /// Calls the named method on every component that registered one; false when none did.
    bool SendMessage(const std::string& method, const MessageArg& arg = {});

    /// Destroys an object (with its children) or a component at the end of the frame, or after
    /// delay game seconds.
    static void Destroy(Object* obj, float delay = 0);
    static void Destroy(GameObject* obj, float delay = 0) { Destroy(static_cast<Object*>(obj), delay); }
    /// Keeps a root object (and its children) across scene loads.
    static void DontDestroyOnLoad(GameObject* obj);

    /// First active object of that name, or a path "Root/Child" from a scene root.
    static GameObject* Find(const std::string& nameOrPath);
    static GameObject* FindWithTag(const std::string& tag);
    static std::vector<GameObject*> FindGameObjectsWithTag(const std::string& tag);
    template <class T>
    static T* FindObjectOfType(bool includeInactive = false);
    template <class T>
    static std::vector<T*> FindObjectsOfType(bool includeInactive = false);
    /// Every root object of every loaded scene (engine use).
    static std::vector<GameObject*> AllRoots();
    /// Raised after an object's layer changed (the physics layer follows it).
    static Event<GameObject&>& LayerChanged();
    /// Goes up whenever objects or components are made or removed, re-parented, reordered, shown,
    /// hidden, enabled or disabled: caches built over the hierarchy compare it with theirs.
    static uint64_t HierarchyVersion();
    static void NoteHierarchyChange();

private:
    friend class Transform;
    friend class World;
    friend class Scene;
    friend class SceneManager;
    friend class Template;
    void attach(std::unique_ptr<Component> c);
    void updateActiveInHierarchy();
    /// Takes a new object as the last child of parent's object (or as a root of the active scene), and makes
    /// it live at once when its new place is live. Create and Template::Instantiate end here.
    static GameObject* adopt(std::unique_ptr<GameObject> obj, Transform* parent);

    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool live_ = false;
    bool destroyRequested_ = false;
    Transform* transform_ = nullptr;
    GameObject* parent_ = nullptr;
    Scene* scene_ = nullptr;  // set on roots; children ask their root
    std::vector<std::unique_ptr<Component>> components_;
    std::vector<std::unique_ptr<GameObject>> children_;
};

template <class T>
T* GameObject::GetComponent() const {
    for (auto& c : components_)
        if (auto* t = component_cast::Cast<T>(c.get())) return t;
    return nullptr;
}

template <class T>
void GameObject::GetComponents(std::vector<T*>& out) const {
    for (auto& c : components_)
        if (auto* t = component_cast::Cast<T>(c.get())) out.push_back(t);
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_ && live_) return nullptr;
    if (auto* t = GetComponent<T>()) return t;
    for (auto& ch : children_)
        if (auto* t = ch->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

template <class T>
void GameObject::GetComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_ && live_) return;
    GetComponents(out);
    for (auto& ch : children_) ch->GetComponentsInChildren(out, includeInactive);
}

template <class T>
T* GameObject::GetComponentInParent() const {
    for (const GameObject* g = this; g; g = g->parent_)
        if (auto* t = g->GetComponent<T>()) return t;
    return nullptr;
}

template <class T>
T* GameObject::FindObjectOfType(bool includeInactive) {
    for (GameObject* root : AllRoots())
        if (auto* t = root->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::FindObjectsOfType(bool includeInactive) {
    std::vector<T*> out;
    for (GameObject* root : AllRoots()) root->GetComponentsInChildren(out, includeInactive);
    return out;
}

}  // namespace eng

#include "engine/scene/Component.h"
