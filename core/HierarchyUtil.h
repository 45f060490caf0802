#pragma once
// Developer tool: an object's place in the hierarchy as text.
#include <string>

#include "engine/scene/GameObject.h"

class HierarchyUtil {
public:
    HierarchyUtil() = delete;
    /// The root's name, or the parent's full path + "/" + the object's name.
    static std::string GetFullPath(const eng::GameObject& obj) { return obj.GetPath(); }
};
