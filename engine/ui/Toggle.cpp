/*
 * Keeps an on/off value, fades the check mark to match and settles each change with its group. A
 * toggle is registered with the group only while active, so enabling joins and disabling leaves.
 * In set the group switches the others off before this toggle's own callback runs.
 */
#include "engine/ui/Toggle.h"

#include "engine/ui/ToggleGroup.h"

namespace eng {

ENG_REGISTER_COMPONENT(Toggle);

static const bool kToggleNames = EnumNames<Toggle::ToggleTransition>::Set(
    {{"None", Toggle::ToggleTransition::None}, {"Fade", Toggle::ToggleTransition::Fade}});

void Toggle::OnEnable() {
    Selectable::OnEnable();
    setToggleGroup(group_.Get(), false);
    playEffect(true);
}

void Toggle::OnDisable() {
    if (ToggleGroup* g = group_.Get()) g->UnregisterToggle(*this);
    Selectable::OnDisable();
}

void Toggle::OnDestroy() {
    if (ToggleGroup* g = group_.Get()) g->UnregisterToggle(*this);
}

void Toggle::SetGroup(ToggleGroup* group) {
    setToggleGroup(group, true);
    playEffect(true);
}

void Toggle::setToggleGroup(ToggleGroup* group, bool setMember) {
    // Leaves the old group before group_ is overwritten. An inactive toggle only stores the new
    // group and registers in OnEnable.
    if (ToggleGroup* old = group_.Get()) old->UnregisterToggle(*this);
    if (setMember) group_ = group;
    if (group && IsActive()) {
        group->RegisterToggle(*this);
        if (isOn_) group->NotifyToggleOn(*this);
    }
}

void Toggle::set(bool value, bool sendCallback) {
    if (isOn_ == value) return;
    // Stored before the group is told: the others, when switched off, ask AnyTogglesOn and must
    // find this one on, or they would turn themselves back on.
    isOn_ = value;
    ToggleGroup* g = group_.Get();
    if (g && g->isActiveAndEnabled() && IsActive()) {
        // The last one on stays on when the group does not allow switching off.
        if (isOn_ || (!g->AnyTogglesOn() && !g->allowSwitchOff)) {
            isOn_ = true;
            g->NotifyToggleOn(*this, sendCallback);
        }
    }
    playEffect(toggleTransition == ToggleTransition::None);
    if (sendCallback) onValueChanged.Invoke(isOn_);
}

void Toggle::playEffect(bool instant) {
    if (Graphic* g = graphic.Get()) g->CrossFadeAlpha(isOn_ ? 1.0f : 0.0f, instant ? 0.0f : 0.1f, true);
}

void Toggle::OnPointerClick(PointerEventData&) {
    if (!IsActive() || !IsInteractable()) return;
    SetIsOn(!isOn_);
}

}  // namespace eng
