/*
 * Registers the input service and drives Input frame by frame; construction resets the shared
 * state and loads a touch script if one is named, and shutdown resets it again.
 */
#include "engine/input/InputSystem.h"

#include "engine/app/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"

namespace eng {

static const bool kRegistered = EngineSystems::Register(
    "input", InputSystem::kOrder, [](Engine& e) { return std::make_unique<InputSystem>(e); });

InputSystem::InputSystem(Engine& engine) {
    Input::Reset();
    const std::string& file = engine.options().touchesFile;
    if (file.empty()) return;
    script_ = TouchScript::Load(file);
    LogInfo("touch script ", file, ": ", script_.events().size(), " events, ", script_.errors().size(),
            " bad lines skipped");
}

void InputSystem::BeforeUpdate() {
    // Feeding comes first so that an event scripted for this frame shows in it; after BeginFrame
    // it would wait for the next.
    script_.FeedUpTo(Time::frameCount());
    Input::BeginFrame();
}

void InputSystem::Shutdown() { Input::Reset(); }

}  // namespace eng
