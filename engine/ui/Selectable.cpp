/*
 * Tracks pointer, press and selection flags and turns them into one visual state for the target
 * graphic. The event handlers update a flag first and then call
 * EvaluateAndTransitionToSelectionState, which picks the state by priority and hands it to
 * DoStateTransition for a tint or a sprite swap. Enabling shows the current state without a fade,
 * and disabling clears the flags and the look. The selection itself belongs to the event system;
 * hasSelection_ is a local copy of it.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/JsonRead.h"
#include "engine/render/Image.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/PointerEventData.h"

namespace eng {

ENG_REGISTER_COMPONENT(Selectable);

static const bool kTransitionNames =
    EnumNames<Selectable::Transition>::Set({{"None", Selectable::Transition::None},
                                            {"ColorTint", Selectable::Transition::ColorTint},
                                            {"SpriteSwap", Selectable::Transition::SpriteSwap}});

SpriteState FieldCodec<SpriteState>::Parse(const nlohmann::json& j, const FieldContext& c) {
    if (!j.is_object()) c.Fail("expected a sprite state object, got " + JsonExcerpt(j));
    SpriteState s;
    for (auto& [k, v] : j.items()) {
        // The value is parsed before its key is checked. Members left out of the object stay null,
        // while an unknown key is reported as an error.
        SpritePtr sprite = FieldCodec<SpritePtr>::Parse(v, c);
        if (k == "highlightedSprite")
            s.highlightedSprite = sprite;
        else if (k == "pressedSprite")
            s.pressedSprite = sprite;
        else if (k == "selectedSprite")
            s.selectedSprite = sprite;
        else if (k == "disabledSprite")
            s.disabledSprite = sprite;
        else
            c.Fail("unknown sprite state member '" + k + "'");
    }
    return s;
}

void Selectable::SetInteractable(bool value) {
    if (interactable_ == value) return;
    interactable_ = value;
    // Gives up the event system's selection, so a disabled widget does not stay selected.
    // interactable_ is already false here, so an OnDeselect arriving during this call shows no
    // state of its own.
    if (!value && hasSelection_ && EventSystem::current() &&
        EventSystem::current()->currentSelectedGameObject() == &gameObject())
        EventSystem::current()->SetSelectedGameObject(nullptr);
    // Calls DoStateTransition directly because EvaluateAndTransitionToSelectionState returns early
    // when not interactable, and Disabled would never be shown.
    if (IsActive()) DoStateTransition(currentSelectionState(), false);
}

Image* Selectable::image() const { return dynamic_cast<Image*>(targetGraphic.Get()); }

void Selectable::Select() {
    if (auto* es = EventSystem::current()) es->SetSelectedGameObject(&gameObject());
}

// The order of the tests is the priority: a selected widget that is being pressed shows Pressed,
// and goes back to Selected on release even with the pointer still inside.
Selectable::SelectionState Selectable::currentSelectionState() const {
    if (!IsInteractable()) return SelectionState::Disabled;
    if (isPointerDown_) return SelectionState::Pressed;
    if (hasSelection_) return SelectionState::Selected;
    if (isPointerInside_) return SelectionState::Highlighted;
    return SelectionState::Normal;
}

void Selectable::Awake() {
    if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
}

void Selectable::OnEnable() {
    // InstantClearState dropped the flag on disable, so it is taken again from the event system if
    // this object is still selected there.
    if (auto* es = EventSystem::current(); es && es->currentSelectedGameObject() == &gameObject())
        hasSelection_ = true;
    isPointerDown_ = false;
    DoStateTransition(currentSelectionState(), true);
}

void Selectable::OnDisable() { InstantClearState(); }

void Selectable::OnPointerDown(PointerEventData&) {
    if (IsInteractable() && selectOnPress) Select();
    // Recorded even when not interactable, so that the right state is shown if the widget becomes
    // interactable during the press.
    isPointerDown_ = true;
    EvaluateAndTransitionToSelectionState();
}

void Selectable::OnPointerUp(PointerEventData&) {
    isPointerDown_ = false;
    EvaluateAndTransitionToSelectionState();
}

void Selectable::OnPointerEnter(PointerEventData&) {
    isPointerInside_ = true;
    EvaluateAndTransitionToSelectionState();
}

void Selectable::OnPointerExit(PointerEventData&) {
    isPointerInside_ = false;
    EvaluateAndTransitionToSelectionState();
}

void Selectable::OnSelect(BaseEventData&) {
    hasSelection_ = true;
    EvaluateAndTransitionToSelectionState();
}

void Selectable::OnDeselect(BaseEventData&) {
    hasSelection_ = false;
    EvaluateAndTransitionToSelectionState();
}

void Selectable::EvaluateAndTransitionToSelectionState() {
    if (!IsActive() || !IsInteractable()) return;
    DoStateTransition(currentSelectionState(), false);
}

void Selectable::DoStateTransition(SelectionState state, bool instant) {
    if (!gameObject().activeInHierarchy()) return;
    Color tint;
    SpritePtr sprite;
    switch (state) {
        // The sprite stays null here, which makes DoSpriteSwap put the image's own sprite back.
        case SelectionState::Normal:
            tint = colors.normalColor;
            break;
        case SelectionState::Highlighted:
            tint = colors.highlightedColor;
            sprite = spriteState.highlightedSprite;
            break;
        case SelectionState::Pressed:
            tint = colors.pressedColor;
            sprite = spriteState.pressedSprite;
            break;
        case SelectionState::Selected:
            tint = colors.selectedColor;
            sprite = spriteState.selectedSprite;
            break;
        case SelectionState::Disabled:
            tint = colors.disabledColor;
            sprite = spriteState.disabledSprite;
            break;
    }
    if (transition == Transition::ColorTint) {
        // The multiplier scales alpha too: a channel of 0.4 with a multiplier of 2 becomes 0.8.
        float m = colors.colorMultiplier;
        StartColorTween({tint.r * m, tint.g * m, tint.b * m, tint.a * m}, instant);
    } else if (transition == Transition::SpriteSwap) {
        DoSpriteSwap(sprite);
    }
}

// Resets the look directly instead of through DoStateTransition, which does nothing once the
// object is inactive. The tint goes to white, not to normalColor.
void Selectable::InstantClearState() {
    isPointerInside_ = isPointerDown_ = hasSelection_ = false;
    if (transition == Transition::ColorTint)
        StartColorTween(Color::white(), true);
    else if (transition == Transition::SpriteSwap)
        DoSpriteSwap(nullptr);
}

void Selectable::StartColorTween(Color target, bool instant) {
    if (Graphic* g = targetGraphic.Get())
        g->CrossFadeColor(target, instant ? 0 : colors.fadeDuration, true, true);
}

void Selectable::DoSpriteSwap(const SpritePtr& sprite) {
    Image* img = image();
    if (!img) return;
    // The own sprite is saved only while nothing is swapped in. Otherwise going from Highlighted
    // to Pressed would save the highlighted sprite and later restore that one.
    if (!swapped_) baseSprite_ = img->sprite;
    if (sprite) {
        img->sprite = sprite;
        swapped_ = true;
    } else if (swapped_) {
        img->sprite = baseSprite_;
        baseSprite_.reset();
        swapped_ = false;
    }
}

}  // namespace eng
