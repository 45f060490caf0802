/*
 * Keeps the list of registered toggles and switches the rest off when one goes on. It works
 * together with Toggle::set, which calls NotifyToggleOn and consults AnyTogglesOn and
 * allowSwitchOff. Registration order decides which toggle counts as first.
 */
#include "engine/ui/ToggleGroup.h"

#include "engine/core/Log.h"
#include "engine/ui/Toggle.h"

namespace eng {

ENG_REGISTER_COMPONENT(ToggleGroup);

void ToggleGroup::NotifyToggleOn(Toggle& toggle, bool sendCallback) {
    bool member = false;
    for (auto& t : toggles_) member |= t.Get() == &toggle;
    if (!member) {
        LogWarning(gameObject().GetPath(), ": toggle ", toggle.gameObject().GetPath(),
                   " is not in this toggle group");
        return;
    }
    // Works on a copy, because callbacks run by SetIsOn may register or unregister toggles and
    // invalidate the iteration.
    auto list = toggles_;
    for (auto& h : list) {
        Toggle* t = h.Get();
        if (!t || t == &toggle) continue;
        if (sendCallback)
            t->SetIsOn(false);
        else
            t->SetIsOnWithoutNotify(false);
    }
}

void ToggleGroup::RegisterToggle(Toggle& toggle) {
    for (auto& t : toggles_)
        if (t.Get() == &toggle) return;
    toggles_.push_back(&toggle);
}

void ToggleGroup::UnregisterToggle(Toggle& toggle) {
    // Also drops handles whose toggle is gone; a toggle that is not registered is no error.
    std::erase_if(toggles_, [&](const Handle<Toggle>& t) { return !t.Get() || t.Get() == &toggle; });
}

void ToggleGroup::EnsureValidState() {
    // Dead handles go first, so that toggles_[0] below refers to a live toggle.
    std::erase_if(toggles_, [](const Handle<Toggle>& t) { return !t.Get(); });
    if (!allowSwitchOff && !AnyTogglesOn() && !toggles_.empty()) {
        toggles_[0]->SetIsOn(true);
        NotifyToggleOn(*toggles_[0].Get());
    }
    auto on = ActiveToggles();
    // The first toggle that is on wins: with A and C on, C is switched off.
    for (size_t i = 1; i < on.size(); ++i) on[i]->SetIsOn(false);
}

bool ToggleGroup::AnyTogglesOn() const { return GetFirstActiveToggle() != nullptr; }

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
    std::vector<Toggle*> out;
    for (auto& h : toggles_)
        if (Toggle* t = h.Get(); t && t->isOn()) out.push_back(t);
    return out;
}

Toggle* ToggleGroup::GetFirstActiveToggle() const {
    for (auto& h : toggles_)
        if (Toggle* t = h.Get(); t && t->isOn()) return t;
    return nullptr;
}

void ToggleGroup::SetAllTogglesOff(bool sendCallback) {
    bool old = allowSwitchOff;
    // Without this, Toggle::set would turn the last toggle back on. The former setting returns
    // after the loop.
    allowSwitchOff = true;
    auto list = toggles_;
    for (auto& h : list)
        if (Toggle* t = h.Get()) {
            if (sendCallback)
                t->SetIsOn(false);
            else
                t->SetIsOnWithoutNotify(false);
        }
    allowSwitchOff = old;
}

}  // namespace eng
