/*
 * Keeps an ordered, owning list of root objects and hands ownership in and out through AddRoot and
 * TakeRoot, which also keep each root's scene_ pointer in step. None of this runs object callbacks
 * or notes a hierarchy change; callers such as Transform::SetParent and SetSiblingIndex do that
 * themselves.
 */
#include "engine/scene/Scene.h"

#include <algorithm>

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace eng {

Scene::Scene(std::string name, int buildIndex) : name_(std::move(name)), buildIndex_(buildIndex) {}

Scene::~Scene() {
    // Roots are normally torn down by the scene manager; whatever is left goes without callbacks.
    roots_.clear();
}

std::vector<GameObject*> Scene::GetRootGameObjects() const {
    std::vector<GameObject*> v;
    v.reserve(roots_.size());
    for (auto& r : roots_) v.push_back(r.get());
    return v;
}

GameObject* Scene::AddRoot(std::unique_ptr<GameObject> obj, int index) {
    GameObject* raw = obj.get();
    raw->scene_ = this;
    raw->parent_ = nullptr;
    if (index < 0 || index >= static_cast<int>(roots_.size()))
        roots_.push_back(std::move(obj));
    else
        roots_.insert(roots_.begin() + index, std::move(obj));
    return raw;
}

// The caller must keep the result: dropping it destroys the object and its children.
std::unique_ptr<GameObject> Scene::TakeRoot(GameObject* obj) {
    auto it = std::find_if(roots_.begin(), roots_.end(), [&](auto& r) { return r.get() == obj; });
    if (it == roots_.end()) return nullptr;
    auto out = std::move(*it);
    roots_.erase(it);
    out->scene_ = nullptr;
    return out;
}

int Scene::RootIndex(const GameObject* obj) const {
    for (size_t i = 0; i < roots_.size(); ++i)
        if (roots_[i].get() == obj) return static_cast<int>(i);
    return -1;
}

void Scene::MoveRoot(const GameObject* obj, int index) {
    int from = RootIndex(obj);
    if (from < 0) return;
    auto p = std::move(roots_[from]);
    roots_.erase(roots_.begin() + from);
    // The index counts positions after the removal: with roots A, B, C, moving A to 1 gives B, A,
    // C.
    index = std::clamp(index, 0, static_cast<int>(roots_.size()));
    roots_.insert(roots_.begin() + index, std::move(p));
}

}  // namespace eng
