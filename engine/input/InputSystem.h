#pragma once
// The input service: at the start of each frame's BeforeUpdate (before the UI event system) it
// feeds the touch script's events of this frame, then builds the frame's touches from
// everything fed since the last frame.
#include <memory>

#include "engine/app/EngineSystem.h"
#include "engine/input/TouchScript.h"

namespace eng {

class Engine;

class InputSystem : public EngineSystem {
public:
    /// Runs before the UI event system (order 30).
    static constexpr int kOrder = 20;

    explicit InputSystem(Engine& engine);
    void BeforeUpdate() override;
    void Shutdown() override;

    /// The script given with --touches (empty when none).
    const TouchScript& script() const { return script_; }

private:
    TouchScript script_;
};

}  // namespace eng
