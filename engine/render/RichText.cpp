/*
 * Turns marked-up text into runs of one look each, in two passes. The first collects the tags that
 * readTag accepts and pairs opening with closing ones; the second walks the pairs with a stack of
 * looks and cuts the text between them. Tags without a partner are not cut out, so they reach the
 * runs as ordinary characters.
 */
#include "engine/render/RichText.h"

#include <cctype>
#include <charconv>

#include "engine/render/Font.h"
#include "engine/resources/FieldCodec.h"

namespace eng {
namespace {
enum class Kind { B, I, Size, Color };

// One recognised tag. The size and color fields count only for an opening tag of that kind, and
// matched stays false until pass 1 finds the partner.
struct Tag {
    size_t begin, end;  // [begin, end) in the text
    Kind kind;
    bool closing;
    int size = 0;
    Color color;
    bool matched = false;
};

// Names are compared exactly, so "Red" is not found.
bool namedColor(const std::string& n, Color& out) {
    static const std::pair<const char*, const char*> kNames[] = {
        {"aqua", "#00FFFF"},   {"black", "#000000"},     {"blue", "#0000FF"},    {"brown", "#A52A2A"},
        {"cyan", "#00FFFF"},   {"darkblue", "#0000A0"},  {"fuchsia", "#FF00FF"}, {"green", "#008000"},
        {"grey", "#808080"},   {"lightblue", "#ADD8E6"}, {"lime", "#00FF00"},    {"magenta", "#FF00FF"},
        {"maroon", "#800000"}, {"navy", "#000080"},      {"olive", "#808000"},   {"orange", "#FFA500"},
        {"purple", "#800080"}, {"red", "#FF0000"},       {"silver", "#C0C0C0"},  {"teal", "#008080"},
        {"white", "#FFFFFF"},  {"yellow", "#FFFF00"}};
    for (auto& [name, hex] : kNames)
        if (n == name) return ParseHexColor(hex, out);
    return false;
}

// Reads the tag starting at text[pos] == '<'; false when it is no tag we know.
bool readTag(const std::string& text, size_t pos, Tag& t) {
    size_t close = text.find('>', pos + 1);
    if (close == std::string::npos) return false;
    std::string body = text.substr(pos + 1, close - pos - 1);
    t.begin = pos;
    t.end = close + 1;
    t.closing = !body.empty() && body[0] == '/';
    if (t.closing) body.erase(0, 1);
    // For size="20" the name becomes size and the value 20, without the quotes.
    std::string name = body, value;
    if (auto eq = body.find('='); eq != std::string::npos) {
        name = body.substr(0, eq);
        value = body.substr(eq + 1);
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
            value = value.substr(1, value.size() - 2);
    }
    if (t.closing && body.find('=') != std::string::npos) return false;
    if (name == "b" || name == "i") {
        // The search for '=' also refuses "<b=>", whose value is empty.
        if (!value.empty() || body.find('=') != std::string::npos) return false;
        t.kind = name == "b" ? Kind::B : Kind::I;
        return true;
    }
    if (name == "size") {
        t.kind = Kind::Size;
        if (t.closing) return true;
        int n = 0;
        auto [p, ec] = std::from_chars(value.data(), value.data() + value.size(), n);
        // The whole value must be a number from 1 to 512: "12px" stops at the p and is refused, as
        // are "0" and an empty value.
        if (ec != std::errc() || p != value.data() + value.size() || n <= 0 || n > 512) return false;
        t.size = n;
        return true;
    }
    if (name == "color") {
        t.kind = Kind::Color;
        if (t.closing) return true;
        return ParseHexColor(value, t.color) || namedColor(value, t.color);
    }
    return false;
}
}  // namespace

std::vector<TextRun> ParseRichText(const std::string& text, int baseSize, int baseStyle, bool richText) {
    std::vector<TextRun> runs;
    if (!richText || text.find('<') == std::string::npos) {
        if (!text.empty()) runs.push_back({text, std::nullopt, baseSize, baseStyle});
        return runs;
    }
    // Pass 1: find the tags and pair them like brackets.
    std::vector<Tag> tags;
    // After a refused '<' the search goes on at the next character, not after the '>'. In "a <
    // <b>x</b>" the first '<' reads as far as the '>' of <b> and is refused, yet <b> itself is
    // still found.
    for (size_t pos = text.find('<'); pos != std::string::npos; pos = text.find('<', pos + 1)) {
        Tag t;
        if (readTag(text, pos, t)) {
            tags.push_back(t);
            pos = t.end - 1;
        }
    }
    // Indices of opening tags still waiting for a partner, innermost last. A closing tag is
    // compared with the innermost one alone: in "<b><i>x</b></i>" the </b> meets <i> and stays
    // text, </i> closes <i>, and <b> is left open, which gives "<b>" plain and "x</b>" italic.
    std::vector<size_t> open;
    for (size_t i = 0; i < tags.size(); ++i) {
        if (!tags[i].closing) {
            open.push_back(i);
        } else if (!open.empty() && tags[open.back()].kind == tags[i].kind) {
            tags[open.back()].matched = tags[i].matched = true;
            open.pop_back();
        }
    }
    // Pass 2: emit text between matched tags with the style of the open ones.
    struct Look {
        std::optional<Color> color;
        int size;
        int style;
    };
    // The bottom entry is the text's own look and is never popped. Each opening tag pushes a
    // changed copy of the top, so inner tags inherit the outer look and a closing tag restores it
    // exactly.
    std::vector<Look> stack{{std::nullopt, baseSize, baseStyle}};
    auto emit = [&](size_t from, size_t to) {
        if (to <= from) return;
        const Look& l = stack.back();
        std::string piece = text.substr(from, to - from);
        // Equal neighbours are joined: "a<b></b>c" has nothing between its tags and comes out as
        // the single run "ac".
        if (!runs.empty() && runs.back().color == l.color && runs.back().size == l.size &&
            runs.back().style == l.style)
            runs.back().text += piece;
        else
            runs.push_back({std::move(piece), l.color, l.size, l.style});
    };
    size_t cursor = 0;
    for (const Tag& t : tags) {
        if (!t.matched) continue;
        emit(cursor, t.begin);
        cursor = t.end;
        if (t.closing) {
            if (stack.size() > 1) stack.pop_back();
            continue;
        }
        Look l = stack.back();
        switch (t.kind) {
            case Kind::B:
                l.style |= kFontBold;
                break;
            case Kind::I:
                l.style |= kFontItalic;
                break;
            case Kind::Size:
                l.size = t.size;
                break;
            case Kind::Color:
                l.color = t.color;
                break;
        }
        stack.push_back(l);
    }
    emit(cursor, text.size());
    return runs;
}

}  // namespace eng
