#pragma once
// Keeps at most one of its toggles on; with allowSwitchOff false, also at least one (the first
// registered is switched on when none is).
#include <vector>

#include "engine/resources/ComponentRegistry.h"
#include "engine/scene/Handle.h"

namespace eng {

class Toggle;

class ToggleGroup : public Component {
public:
    bool allowSwitchOff = false;

    /// A toggle of the group was switched on: every other one goes off.
    void NotifyToggleOn(Toggle& toggle, bool sendCallback = true);
    void RegisterToggle(Toggle& toggle);
    void UnregisterToggle(Toggle& toggle);
    /// One on when switching off is not allowed; never more than one.
    void EnsureValidState();
    bool AnyTogglesOn() const;
    /// The toggles that are on, in registration order.
    std::vector<Toggle*> ActiveToggles() const;
    Toggle* GetFirstActiveToggle() const;
    /// Switches every toggle off, even when switching off is not allowed.
    void SetAllTogglesOff(bool sendCallback = true);

    static void Fields(Schema<ToggleGroup>& s) {
        s("allowSwitchOff", &ToggleGroup::allowSwitchOff);
        s.Method("EnsureValidState", &ToggleGroup::EnsureValidState);
    }

protected:
    void Start() override { EnsureValidState(); }
    void OnEnable() override { EnsureValidState(); }

private:
    std::vector<Handle<Toggle>> toggles_;
};

}  // namespace eng
