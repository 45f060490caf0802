#pragma once
// A UI text: UTF-8, font size in canvas units, colour, alignment in its rectangle, line spacing,
// wrapping, and rich-text tags (see RichText.h). Lines are laid out and rendered only when the text
// or its settings change; colours (the text's, a tag's) are applied while drawing, so fading or
// recolouring costs nothing.
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Graphic.h"
#include "engine/render/TextLayout.h"

namespace eng {

class Font;
class Texture;

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};
enum class HorizontalWrapMode { Wrap, Overflow };
enum class VerticalWrapMode { Truncate, Overflow };
enum class FontStyle { Normal, Bold, Italic, BoldAndItalic };

class Text : public Graphic {
public:
    Text();

    std::string text;
    int fontSize = 14;
    FontStyle fontStyle = FontStyle::Normal;
    TextAnchor alignment = TextAnchor::UpperLeft;
    float lineSpacing = 1;
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
    bool supportRichText = true;
    /// A text that wraps gets lines of even length (see LayoutText): off for a text typed out a letter at a
    /// time, whose lines must not move while it grows.
    bool balanceLines = true;
    /// nullptr: the game's font (Font::Default()).
    std::shared_ptr<Font> font;
    /// An outline drawn around the letters (the text's own alpha applies): readable on light and dark
    /// grounds alike. Alpha 0: none.
    Color outlineColor{0, 0, 0, 0};
    /// Width of the outline in canvas units.
    float outlineWidth = 2;

    /// Width of the text on one line per hard line break (no wrapping), in canvas units.
    float preferredWidth();
    /// Height of the text wrapped to the current rectangle's width.
    float preferredHeight();
    /// How many times lines were laid out and rendered (tests check that unchanged text costs nothing).
    int renderCount() const { return renderCount_; }

    void Paint(PaintContext& ctx, const Matrix2D& world) override;

    template <class S>
    static void Fields(S& s) {
        GraphicFields(s);
        s("text", &Text::text);
        s("fontSize", &Text::fontSize);
        s("fontStyle", &Text::fontStyle);
        s("alignment", &Text::alignment);
        s("lineSpacing", &Text::lineSpacing);
        s("horizontalOverflow", &Text::horizontalOverflow);
        s("verticalOverflow", &Text::verticalOverflow);
        s("supportRichText", &Text::supportRichText);
        s("balanceLines", &Text::balanceLines);
        s("outlineColor", &Text::outlineColor);
        s("outlineWidth", &Text::outlineWidth);
        s.Set("font", &Text::SetFontPath);
    }
    /// Loads the font at a resource path ("Fonts/ipag"); an unknown path keeps the game's font (warned).
    void SetFontPath(std::string path);

private:
    struct Key {
        std::string text;
        int size = 0, style = 0;
        float width = 0, height = 0, spacing = 0;
        bool wrap = false, truncate = false, rich = false, balance = false;
        const Font* font = nullptr;
        bool operator==(const Key&) const = default;
    };
    struct Piece {
        LaidPiece laid;
        std::shared_ptr<Texture> texture;
        /// The run rendered at twice the size, made when first drawn magnified (a large window, a zoom).
        std::shared_ptr<Texture> texture2x;
    };
    const Font* currentFont();
    /// Lays out (and renders) for the key when it differs from the cached one.
    void ensure(const Key& key, bool render);
    Key keyFor(float width, float height) const;
    /// Whether the cached lines are those of the current settings (compared in place: no copies).
    bool cacheMatches(float width, float height, const Font* font) const;

    Key cached_;
    bool hasCache_ = false;
    bool rendered_ = false;
    TextLayoutResult layout_;
    std::vector<Piece> pieces_;
    int renderCount_ = 0;
    std::shared_ptr<Font> resolvedFont_;
};

}  // namespace eng
