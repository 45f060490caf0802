#pragma once
// Rich-text markup of texts: <color=#RRGGBB[AA]> (or a colour name such as red), <size=N>, <b>, <i>
// and their closing tags, nested properly. A tag that is malformed, closes nothing or is never
// closed is shown as it is written.
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace eng {

struct TextRun {
    std::string text;
    /// Set inside a <color> tag; otherwise the text's own colour applies.
    std::optional<Color> color;
    /// Font size in pixels.
    int size = 14;
    /// FontStyleBits.
    int style = 0;
    bool operator==(const TextRun&) const = default;
};

/// The runs of a text in order; adjacent runs of the same look are merged. Without rich text the
/// whole text is one run.
std::vector<TextRun> ParseRichText(const std::string& text, int baseSize, int baseStyle,
                                   bool richText = true);

}  // namespace eng
