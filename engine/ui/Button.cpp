/*
 * A tap and a press from code share one checked path to the click event.
 */
#include "engine/ui/Button.h"

namespace eng {

ENG_REGISTER_COMPONENT(Button);

void Button::OnPointerClick(PointerEventData&) { Press(); }

void Button::Press() {
    if (!IsActive() || !IsInteractable()) return;
    onClick.Invoke();
}

}  // namespace eng
