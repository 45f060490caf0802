#pragma once
// Base of the widgets a finger operates (buttons, toggles, sliders, scrollbars, text fields): the
// interactable switch and the visual state — Normal, Highlighted (finger over it), Pressed,
// Selected (the event system's selection, e.g. a text field being edited) and Disabled (not
// interactable) — shown on the target graphic by a colour tint that fades (real time) or by a
// sprite swap. Derived widgets may override the state change (DoStateTransition) and the
// clear (InstantClearState); both are called with the state's position in SelectionState.
#include <memory>

#include "engine/render/Graphic.h"
#include "engine/render/Sprite.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/scene/Handle.h"
#include "engine/ui/ColorBlock.h"
#include "engine/ui/EventHandlers.h"

namespace eng {

class Image;

/// The sprites of a sprite-swap transition; null keeps the image's own sprite.
struct SpriteState {
    SpritePtr highlightedSprite, pressedSprite, selectedSprite, disabledSprite;
};

/// {"highlightedSprite": path, "pressedSprite": .., "selectedSprite": .., "disabledSprite": ..}.
template <>
struct FieldCodec<SpriteState> {
    static SpriteState Parse(const nlohmann::json& j, const FieldContext& c);
};

class Selectable : public Component,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public ISelectHandler,
                   public IDeselectHandler {
public:
    enum class Transition { None, ColorTint, SpriteSwap };
    enum class SelectionState { Normal, Highlighted, Pressed, Selected, Disabled };

    Transition transition = Transition::ColorTint;
    ColorBlock colors;
    SpriteState spriteState;
    /// What the transition tints or swaps; when unset at Awake, a Graphic on the same object.
    Handle<Graphic> targetGraphic;
    /// Whether a press selects it (text fields do; buttons and toggles do not by default).
    bool selectOnPress = false;

    bool interactable() const { return interactable_; }
    /// Changing it shows the new state at once (a fade when a fade is set).
    void SetInteractable(bool value);
    /// Whether it takes input now: interactable (derived widgets may add conditions).
    virtual bool IsInteractable() const { return interactable_; }
    /// Active in the hierarchy and enabled.
    bool IsActive() const { return isActiveAndEnabled(); }
    /// The target graphic when it is an Image.
    Image* image() const;
    /// Makes it the event system's selection.
    void Select();

    SelectionState currentSelectionState() const;
    bool isPointerInside() const { return isPointerInside_; }
    bool isPointerDown() const { return isPointerDown_; }
    bool hasSelection() const { return hasSelection_; }

    void OnPointerDown(PointerEventData& eventData) override;
    void OnPointerUp(PointerEventData& eventData) override;
    void OnPointerEnter(PointerEventData& eventData) override;
    void OnPointerExit(PointerEventData& eventData) override;
    void OnSelect(BaseEventData& eventData) override;
    void OnDeselect(BaseEventData& eventData) override;

    template <class T>
    static void AddFields(Schema<T>& s) {
        s("interactable", &Selectable::interactable_);
        s("transition", &Selectable::transition);
        s("colors", &Selectable::colors);
        s("spriteState", &Selectable::spriteState);
        s("targetGraphic", &Selectable::targetGraphic);
        s("selectOnPress", &Selectable::selectOnPress);
        s.Method("Select", &Selectable::Select);
    }
    static void Fields(Schema<Selectable>& s) { AddFields(s); }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    /// Shows a state; instant: no fade. Does nothing while the object is inactive.
    virtual void DoStateTransition(SelectionState state, bool instant);
    /// Forgets pointer and selection and shows the plain look at once (on disable).
    virtual void InstantClearState();
    /// Shows the current state when active and interactable.
    void EvaluateAndTransitionToSelectionState();
    /// Fades the target graphic's tint (real time).
    void StartColorTween(Color target, bool instant);
    void DoSpriteSwap(const SpritePtr& sprite);

private:
    bool interactable_ = true;
    bool isPointerInside_ = false, isPointerDown_ = false, hasSelection_ = false;
    SpritePtr baseSprite_;  // the image's own sprite while another is swapped in
    bool swapped_ = false;
};

}  // namespace eng
