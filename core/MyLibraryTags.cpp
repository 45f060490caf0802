/*
 * Follows Transform links to find tagged objects, upward in a loop and downward by recursion as
 * deep as the hierarchy. A null start gives null in both directions, and inactive objects are not
 * filtered out.
 */
#include "core/MyLibrary.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace my_library {

eng::Transform* SelectParentByTag(eng::Transform* t, const std::string& tag) {
    for (; t; t = t->parent())
        if (t->gameObject().CompareTag(tag)) return t;
    return nullptr;
}

eng::Transform* SelectChildByTag(eng::Transform* t, const std::string& tag) {
    if (!t) return nullptr;
    if (t->gameObject().CompareTag(tag)) return t;
    for (int i = 0; i < t->childCount(); ++i)
        if (eng::Transform* found = SelectChildByTag(t->GetChild(i), tag)) return found;
    return nullptr;
}

}  // namespace my_library
