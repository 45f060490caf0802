/*
 * Reads a ColorBoundary field from JSON by handing its two parts to the float and Color codecs, so
 * each part follows the rules of its own codec.
 */
#pragma once
// ColorBoundary in templates and scenes: {"Boundary": 5, "Color": "#RRGGBB[AA]"} (or [boundary, colour]).
#include "core/ColorBoundary.h"
#include "engine/core/JsonRead.h"
#include "engine/resources/FieldCodec.h"

namespace eng {
template <>
struct FieldCodec<ColorBoundary> {
    static ColorBoundary Parse(const nlohmann::json& j, const FieldContext& c) {
        if (j.is_array() && j.size() == 2)
            return {FieldCodec<float>::Parse(j[0], c), FieldCodec<Color>::Parse(j[1], c)};
        // An array of another length is not an object, so it is reported here too.
        if (!j.is_object() || !j.contains("Boundary") || !j.contains("Color"))
            c.Fail("expected {\"Boundary\": number, \"Color\": colour}, got " + eng::JsonExcerpt(j));
        return {FieldCodec<float>::Parse(j["Boundary"], c), FieldCodec<Color>::Parse(j["Color"], c)};
    }
};
}  // namespace eng
