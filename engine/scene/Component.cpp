/*
 * Links a component to its object, to World and to the registry of types. Changes of the enabled
 * flag are passed to World only when the object is live, routines go to the shared scheduler with
 * this component as owner, and names and callable methods are looked up by the concrete type.
 */
#include "engine/scene/Component.h"

#include <cxxabi.h>

#include <cstdlib>
#include <typeindex>
#include <unordered_map>

#include "engine/core/Log.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"

namespace eng {

Component::~Component() { GameObject::NoteHierarchyChange(); }

uint32_t component_cast::TypeSlotOf(const Component& c) {
    static std::unordered_map<std::type_index, uint32_t> slots;
    // The size is read before the insertion, so the first type gets 1 and 0 stays free to mean not
    // yet asked. A known type keeps its earlier number.
    auto [it, added] = slots.try_emplace(std::type_index(typeid(c)), static_cast<uint32_t>(slots.size() + 1));
    c.typeSlot_ = it->second;
    return it->second;
}

Transform& Component::transform() const { return gameObject_->transform(); }

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    GameObject::NoteHierarchyChange();
    if (gameObject_ && gameObject_->isLive()) World::Instance().RefreshLive(*this);
}

// False as soon as destroyed_ is set, even while the memory still exists.
bool Component::isActiveAndEnabled() const {
    return enabled_ && gameObject_ && gameObject_->activeInHierarchy() && !destroyed_;
}

std::string Component::GetTypeName() const {
    if (const auto* t = ComponentRegistry::Instance().Find(std::type_index(typeid(*this)))) return t->name;
    int status = 0;
    char* demangled = abi::__cxa_demangle(typeid(*this).name(), nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : typeid(*this).name();
    // The demangler allocates its result with malloc, so it is freed here after the copy; null is
    // fine.
    std::free(demangled);
    return name;
}

RoutineHandle Component::StartCoroutine(Routine routine) {
    if (!gameObject_ || !gameObject_->activeInHierarchy()) {
        LogWarning("a routine cannot start on the inactive object ",
                   gameObject_ ? gameObject_->GetPath() : "?", " (", GetTypeName(), ")");
        // The routine is destroyed without running any of its body, since it starts suspended; the
        // empty handle reads as not running.
        return {};
    }
    return RoutineScheduler::Instance().Start(this, std::move(routine));
}

void Component::StopCoroutine(const RoutineHandle& handle) { RoutineScheduler::Instance().Stop(handle); }
void Component::StopAllCoroutines() { RoutineScheduler::Instance().StopAll(this); }

// True means a method was found and called, not that it had an effect. An unregistered type gives
// false.
bool Component::InvokeMethod(const std::string& method, const MessageArg& arg) {
    const auto* t = ComponentRegistry::Instance().Find(std::type_index(typeid(*this)));
    if (!t) return false;
    auto it = t->schema.methods.find(method);
    if (it == t->schema.methods.end()) return false;
    it->second(*this, arg);
    return true;
}

}  // namespace eng
