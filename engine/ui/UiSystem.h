#pragma once
// The UI service: routes this frame's touches through the event system in BeforeUpdate, after
// the input service has built them. (Layouts run in LayoutSystem, before drawing.)
#include <memory>

#include "engine/app/EngineSystem.h"
#include "engine/ui/EventSystem.h"

namespace eng {

class Engine;

class UiSystem : public EngineSystem {
public:
    /// After the input service (20).
    static constexpr int kOrder = 30;

    explicit UiSystem(Engine& engine);
    ~UiSystem() override;
    void BeforeUpdate() override;
    void Shutdown() override;

    EventSystem& eventSystem() { return events_; }

private:
    EventSystem events_;
};

}  // namespace eng
