#pragma once
// A button: a tap (press and release on it without a drag) runs its click event while it is
// active, enabled and interactable — the calls bound in the scene, then the listeners added in
// code, in order. Derived buttons may refuse a click by overriding OnPointerClick.
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace eng {

class Button : public Selectable, public IPointerClickHandler {
public:
    using ButtonClickedEvent = UiEvent<>;
    ButtonClickedEvent onClick;

    void OnPointerClick(PointerEventData& eventData) override;
    /// Clicks it from code, with the same checks as a tap.
    void Press();

    template <class T>
    static void AddFields(Schema<T>& s) {
        Selectable::AddFields(s);
        UiEventField(s, "onClick", &Button::onClick);
        s.Method("Press", &Button::Press);
    }
    static void Fields(Schema<Button>& s) { AddFields(s); }
};

}  // namespace eng
