#pragma once
// A key that presses the button on its own object, as a tap would (the same checks: active, enabled,
// interactable), in the frame the key goes down: Escape for a pause button on a desktop.
#include "engine/input/Input.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/scene/Component.h"

namespace eng {

class KeyButton : public Component {
public:
    KeyCode key = KeyCode::Escape;

    static void Fields(Schema<KeyButton>& s) { s("key", &KeyButton::key); }

protected:
    void Update() override;
};

}  // namespace eng
