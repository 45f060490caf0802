/*
 * Keeps the component types in two maps, by name and by C++ type. Registration runs from static
 * initialisers, so the table is a local static built on first use, whatever order the source files
 * start in.
 */
#include "engine/resources/ComponentRegistry.h"

#include <cstdio>
#include <cstdlib>

#include "engine/scene/Transform.h"

namespace eng {

ComponentRegistry& ComponentRegistry::Instance() {
    static ComponentRegistry r;
    return r;
}

bool ComponentRegistry::add(std::unique_ptr<ComponentType> t) {
    if (byName_.count(t->name)) {
        // Two types under one name is a programming error: stop at start-up.
        std::fprintf(stderr, "component type name registered twice: %s\n", t->name.c_str());
        std::abort();
    }
    // The name map owns the entry; moving the unique_ptr below leaves the object in place, so this
    // pointer stays valid.
    byType_[t->type] = t.get();
    byName_[t->name] = std::move(t);
    return true;
}

const ComponentType* ComponentRegistry::Find(const std::string& name) const {
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : it->second.get();
}

const ComponentType* ComponentRegistry::Find(std::type_index type) const {
    auto it = byType_.find(type);
    return it == byType_.end() ? nullptr : it->second;
}

std::vector<std::string> ComponentRegistry::Names() const {
    std::vector<std::string> v;
    // The order is that of a hash map, so callers must not rely on it.
    for (auto& [n, t] : byName_) v.push_back(n);
    return v;
}

ENG_REGISTER_COMPONENT(Transform);
ENG_REGISTER_COMPONENT(RectTransform);

}  // namespace eng
