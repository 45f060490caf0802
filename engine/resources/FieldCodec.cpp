/*
 * Turns JSON colours into Color values: text goes through ParseHexColor, and anything else must be
 * an array that detail::floats accepts.
 */
#include "engine/resources/FieldCodec.h"
#include "engine/core/JsonRead.h"

namespace eng {

bool ParseHexColor(const std::string& s, Color& out) {
    if (s.size() != 7 && s.size() != 9) return false;
    if (s[0] != '#') return false;
    unsigned v[4] = {0, 0, 0, 255};
    // Six digits give three passes and leave v[3] at 255, so the colour is opaque; eight digits
    // give four passes. "#FF8000" yields 255, 128 and 0, stored as 1.0, about 0.5 and 0.
    for (size_t i = 0; i * 2 + 1 < s.size(); ++i) {
        unsigned byte = 0;
        for (int k = 0; k < 2; ++k) {
            char ch = s[1 + i * 2 + k];
            unsigned d;
            if (ch >= '0' && ch <= '9')
                d = ch - '0';
            else if (ch >= 'a' && ch <= 'f')
                d = ch - 'a' + 10;
            else if (ch >= 'A' && ch <= 'F')
                d = ch - 'A' + 10;
            else
                return false;
            byte = byte * 16 + d;
        }
        v[i] = byte;
    }
    out = {v[0] / 255.0f, v[1] / 255.0f, v[2] / 255.0f, v[3] / 255.0f};
    return true;
}

Color FieldCodec<Color>::Parse(const nlohmann::json& j, const FieldContext& c) {
    if (j.is_string()) {
        Color col;
        if (!ParseHexColor(j.get<std::string>(), col))
            c.Fail("expected a colour \"#RRGGBB[AA]\", got " + JsonExcerpt(j));
        return col;
    }
    auto v = detail::floats(j, c, 3, 4);
    return {v[0], v[1], v[2], v.size() > 3 ? v[3] : 1.0f};
}

}  // namespace eng
