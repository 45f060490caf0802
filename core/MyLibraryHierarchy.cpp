// MyLibrary: the searches in the object hierarchy by tag, local positions and real rectangle sizes.
#include <algorithm>

#include "core/MyLibrary.h"
#include "core/MyMath.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace {

using Tags = std::vector<std::string>;

bool hasAny(const eng::GameObject& g, const Tags& tags) {
    return std::find(tags.begin(), tags.end(), g.tag) != tags.end();
}

eng::GameObject* firstDown(eng::GameObject& g, const Tags& tags) {
    if (hasAny(g, tags)) return &g;
    for (auto& child : g.children())
        if (eng::GameObject* found = firstDown(*child, tags)) return found;
    return nullptr;
}

void allDown(eng::GameObject& g, const Tags& tags, std::vector<eng::GameObject*>& out) {
    if (hasAny(g, tags)) out.push_back(&g);
    for (auto& child : g.children()) allDown(*child, tags, out);
}

}  // namespace

eng::GameObject* MyLibrary::SelectParentByTag(eng::GameObject* obj, const std::string& tag) {
    return SelectParentByTag(obj, Tags{tag});
}

eng::GameObject* MyLibrary::SelectParentByTag(eng::GameObject* obj, const std::vector<std::string>& tags) {
    for (eng::GameObject* g = tags.empty() ? nullptr : obj; g; g = g->parent())
        if (hasAny(*g, tags)) return g;
    return nullptr;
}

bool MyLibrary::IsEqualParent(eng::GameObject* a, eng::GameObject* b, const std::string& tag) {
    return SelectParentByTag(a, tag) == SelectParentByTag(b, tag);
}

bool MyLibrary::IsEqualParent(eng::GameObject* a, eng::GameObject* b, const std::vector<std::string>& tags) {
    return SelectParentByTag(a, tags) == SelectParentByTag(b, tags);
}

eng::GameObject* MyLibrary::SelectChildByTag(eng::GameObject* obj, const std::string& tag) {
    return SelectChildByTag(obj, Tags{tag});
}

eng::GameObject* MyLibrary::SelectChildByTag(eng::GameObject* obj, const std::vector<std::string>& tags) {
    return obj && !tags.empty() ? firstDown(*obj, tags) : nullptr;
}

std::vector<eng::GameObject*> MyLibrary::SelectChildByTagAll(eng::GameObject* obj, const std::string& tag) {
    return SelectChildByTagAll(obj, Tags{tag});
}

std::vector<eng::GameObject*> MyLibrary::SelectChildByTagAll(eng::GameObject* obj,
                                                             const std::vector<std::string>& tags) {
    std::vector<eng::GameObject*> out;
    if (obj && !tags.empty()) allDown(*obj, tags, out);  // an object is visited once, so listed once
    return out;
}

eng::Vec3 MyLibrary::GetLocalPos(const eng::GameObject& value, const eng::GameObject& parent) {
    return MyMath::DivisionVector(value.transform().position() - parent.transform().position(),
                                  parent.transform().lossyScale());
}

eng::Vec2 MyLibrary::GetSizeDelta(const eng::RectTransform& rect) {
    // On a stretched axis the difference of the local positions with the pivot at 1 and at 0 is the
    // rectangle's size along it, as on a point-anchored axis: the rectangle's own size either way.
    const eng::Rect r = rect.rect();
    return {r.width, r.height};
}
