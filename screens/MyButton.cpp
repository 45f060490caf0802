/*
 * Guards clicks with the static flag SelectableController::IsPress, which MyToggle shares, so a
 * click accepted by one widget blocks the others until a listener clears it. Pointer clicks and
 * clicks from code take the same path through the checks, the lock, the sound and the event. State
 * changes are repeated on the extra graphics when the button uses colour tinting.
 */
#include "screens/MyButton.h"
#include "engine/render/Image.h"

#include "core/AppData.h"
#include "core/SelectableController.h"

ENG_REGISTER_COMPONENT(MyButton);

void MyButton::Awake() {
    eng::Button::Awake();
    // addedEvent keeps a repeated call from adding the release listener twice.
    if (IsAddEvent && !addedEvent) {
        addedEvent = true;
        onClick.AddListener([] { SelectableController::IsPress = false; });
    }
}

void MyButton::RemoveListenerAll() {
    onClick.RemoveAllListeners();
    // The removal takes the release listener along, so it is put back; otherwise the next accepted
    // click could leave the lock set.
    if (addedEvent) onClick.AddListener([] { SelectableController::IsPress = false; });
}

void MyButton::OnPointerClick(eng::PointerEventData&) { Click(); }

void MyButton::Click() {
    if (!IsActive() || !IsInteractable()) return;
    if (SelectableController::IsPress) return;
    // Set before Invoke, because the release listener runs inside it.
    if (IsPressSet) SelectableController::IsPress = true;
    if (IsPlaySe)
        if (AppData* app = AppData::Instance())
            app->PlaySe(std::string(ConstValue::Name(Se)), false, 0, true, "");
    onClick.Invoke();
}

void MyButton::DoStateTransition(SelectionState state, bool instant) {
    eng::Button::DoStateTransition(state, instant);
    if (!gameObject().activeInHierarchy() || transition != Transition::ColorTint) return;
    for (auto& sub : SubTargetGraphics) sub.StartColorTween(SubTargetGraphic::FromWidgetState(state), true);
}

void MyButton::InstantClearState() {
    eng::Button::InstantClearState();
    if (transition != Transition::ColorTint) return;
    for (auto& sub : SubTargetGraphics) sub.StartColorTween(eng::Color::white(), true);
}

void MyButton::Migration(const eng::Button& source, bool enabled) {
    colors = source.colors;
    SetEnabled(enabled);
    targetGraphic = source.image() ? eng::Handle<eng::Graphic>(source.image()) : source.targetGraphic;
    SetInteractable(source.interactable());
    onClick.persistentCalls = source.onClick.persistentCalls;
    spriteState = source.spriteState;
    transition = source.transition;
    IsPlaySe = true;
    Se = ConstValue::SeIndex::ButtonPress;
}
