/*
 * Turns an accepted click into a value change under the input lock that MyButton also checks, and
 * repeats the state tint on the extra graphics. The lock is normally cleared by the value-change
 * listener, so Click compares the value before and after to catch a change that did not happen.
 */
#include "screens/MyToggle.h"
#include "engine/render/Image.h"
#include "screens/ToggleMigration.h"

#include "core/AppData.h"
#include "core/SelectableController.h"

ENG_REGISTER_COMPONENT(MyToggle);

void MyToggle::Awake() {
    eng::Toggle::Awake();
    if (IsAddEvent && !addedEvent) {
        addedEvent = true;
        onValueChanged.AddListener([](bool) { SelectableController::IsPress = false; });
    }
}

void MyToggle::OnPointerClick(eng::PointerEventData&) { Click(); }

void MyToggle::Click() {
    if (!IsActive() || !IsInteractable()) return;
    if (SelectableController::IsPress) return;
    // Must precede SetIsOn, whose change event clears the lock again.
    SelectableController::IsPress = true;
    if (IsPlaySe)
        if (AppData* app = AppData::Instance())
            app->PlaySe(std::string(ConstValue::Name(Se)), false, 0, true, "");
    bool before = isOn();
    SetIsOn(!before);
    // With IsAddEvent off the lock is left alone here too, as no release listener was added.
    if (isOn() == before && IsAddEvent) SelectableController::IsPress = false;
}

void MyToggle::DoStateTransition(SelectionState state, bool instant) {
    eng::Toggle::DoStateTransition(state, instant);
    if (!gameObject().activeInHierarchy() || transition != Transition::ColorTint) return;
    for (auto& sub : SubTargetGraphics) sub.StartColorTween(SubTargetGraphic::FromWidgetState(state), true);
}

void MyToggle::InstantClearState() {
    eng::Toggle::InstantClearState();
    if (transition != Transition::ColorTint) return;
    for (auto& sub : SubTargetGraphics) sub.StartColorTween(eng::Color::white(), true);
}

void MyToggle::Migration(const eng::Toggle& source, bool enabled) {
    CopyToggleSettings(*this, source, enabled);
    IsPlaySe = true;
    Se = ConstValue::SeIndex::ButtonPress;
}
