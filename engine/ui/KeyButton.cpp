/*
 * Ties a key to a button: on the update in which the key goes down, the Button on the same object
 * is pressed.
 */
#include "engine/ui/KeyButton.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"

namespace eng {

ENG_REGISTER_COMPONENT(KeyButton);

// These are the key names registered here for use as text.
static const bool kKeyNames = EnumNames<KeyCode>::Set({{"Backspace", KeyCode::Backspace},
                                                       {"Delete", KeyCode::Delete},
                                                       {"Return", KeyCode::Return},
                                                       {"Escape", KeyCode::Escape},
                                                       {"LeftArrow", KeyCode::LeftArrow},
                                                       {"RightArrow", KeyCode::RightArrow},
                                                       {"Home", KeyCode::Home},
                                                       {"End", KeyCode::End}});

void KeyButton::Update() {
    if (!Input::GetKeyDown(key)) return;
    // The button is looked up at each key press; an object without one ignores the key.
    if (auto* button = gameObject().GetComponent<Button>()) button->Press();
}

}  // namespace eng
