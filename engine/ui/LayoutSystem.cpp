/*
 * Registers the layout system during static initialization and rebuilds all layouts on each Draw
 * call.
 */
#include "engine/ui/LayoutSystem.h"

#include "engine/ui/LayoutRebuilder.h"

namespace eng {

static const bool kRegistered = EngineSystems::Register(
    "layout", LayoutSystem::kOrder, [](Engine&) { return std::make_unique<LayoutSystem>(); });

void LayoutSystem::Draw() { LayoutRebuilder::RebuildAll(); }

}  // namespace eng
