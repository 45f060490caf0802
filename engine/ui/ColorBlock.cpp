/*
 * Reads a widget's state tints from a JSON object, passing each value to the codec of its member's
 * type.
 */
#include "engine/ui/ColorBlock.h"
#include "engine/core/JsonRead.h"

namespace eng {

ColorBlock FieldCodec<ColorBlock>::Parse(const nlohmann::json& j, const FieldContext& c) {
    if (!j.is_object()) c.Fail("expected a colour block object, got " + JsonExcerpt(j));
    // Starts from the declared defaults: {"fadeDuration": 0.2} changes the fade and leaves the
    // tints alone.
    ColorBlock b;
    // Members may come in any order, but names must match exactly: "NormalColor" ends in the
    // unknown-member failure.
    for (auto& [k, v] : j.items()) {
        if (k == "normalColor")
            b.normalColor = FieldCodec<Color>::Parse(v, c);
        else if (k == "highlightedColor")
            b.highlightedColor = FieldCodec<Color>::Parse(v, c);
        else if (k == "pressedColor")
            b.pressedColor = FieldCodec<Color>::Parse(v, c);
        else if (k == "selectedColor")
            b.selectedColor = FieldCodec<Color>::Parse(v, c);
        else if (k == "disabledColor")
            b.disabledColor = FieldCodec<Color>::Parse(v, c);
        else if (k == "colorMultiplier")
            b.colorMultiplier = FieldCodec<float>::Parse(v, c);
        else if (k == "fadeDuration")
            b.fadeDuration = FieldCodec<float>::Parse(v, c);
        else
            c.Fail("unknown colour block member '" + k + "'");
    }
    return b;
}

}  // namespace eng
