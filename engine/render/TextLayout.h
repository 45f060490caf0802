#pragma once
// Line breaking and placement of rich-text runs: lines break at '\n', and when a width is given,
// after spaces and around Japanese characters (not before closing marks, punctuation or small kana, not
// after opening brackets); a word longer than the width breaks between characters.
#include <optional>
#include <string>
#include <vector>

#include "engine/render/RichText.h"

namespace eng {

class Font;

struct LaidPiece {
    std::string text;
    int size = 14;
    int style = 0;
    std::optional<Color> color;
    int line = 0;
    /// Top-left corner within the text block, y down, in pixels.
    float x = 0, y = 0;
    float width = 0, height = 0;
};

struct TextLayoutResult {
    std::vector<LaidPiece> pieces;
    /// Width of each line without its trailing spaces.
    std::vector<float> lineWidths;
    float width = 0, height = 0;
};

/// maxWidth <= 0: no wrapping. maxHeight > 0: lines that do not fit whole are dropped. balance: a text
/// that wraps is broken at the narrowest width that takes no more lines than maxWidth does, so its lines
/// come out of even length (no line left with the last word or two).
TextLayoutResult LayoutText(const Font& font, const std::vector<TextRun>& runs, float maxWidth,
                            float lineSpacing, float maxHeight = 0, bool balance = false);

}  // namespace eng
