/*
 * Registers the UI system with the engine and passes its per-frame update and its shutdown to the
 * EventSystem.
 */
#include "engine/ui/UiSystem.h"

namespace eng {

static const bool kRegistered =
    EngineSystems::Register("ui", UiSystem::kOrder, [](Engine& e) { return std::make_unique<UiSystem>(e); });

UiSystem::UiSystem(Engine&) {}
UiSystem::~UiSystem() = default;

void UiSystem::BeforeUpdate() { events_.Process(); }

void UiSystem::Shutdown() { events_.CancelAll(); }

}  // namespace eng
