#pragma once
// The tints of a widget's states, and how fast it fades between them.
#include "engine/core/Math.h"
#include "engine/resources/FieldCodec.h"

namespace eng {

struct ColorBlock {
    Color normalColor{1, 1, 1, 1};
    Color highlightedColor{0.96f, 0.96f, 0.96f, 1};
    Color pressedColor{0.784f, 0.784f, 0.784f, 1};
    Color selectedColor{0.96f, 0.96f, 0.96f, 1};
    Color disabledColor{0.784f, 0.784f, 0.784f, 0.502f};
    /// Every state's colour is multiplied by this (1 to 5).
    float colorMultiplier = 1;
    /// Seconds of the fade between states (real time).
    float fadeDuration = 0.1f;

    static ColorBlock defaultColorBlock() { return {}; }
    bool operator==(const ColorBlock&) const = default;
};

/// {"normalColor": "#RRGGBB", "highlightedColor": .., "pressedColor": .., "selectedColor": ..,
///  "disabledColor": .., "colorMultiplier": 1, "fadeDuration": 0.1}; members left out keep the defaults.
template <>
struct FieldCodec<ColorBlock> {
    static ColorBlock Parse(const nlohmann::json& j, const FieldContext& c);
};

}  // namespace eng
