/*
 * Turns the manifest's text into SpriteSpec records, stopping at the first bad line. ParseManifest
 * goes line by line: split breaks a line into words, of which the first four are fixed fields and
 * the rest key=value options. Size and shape are checked here, so DrawSprite can rely on them.
 * Good lines are appended to out as they are read, so after a failure it still holds the sprites
 * before the fault.
 */
#include "tools/artgen/Manifest.h"

#include <charconv>
#include <set>
#include <sstream>

namespace artgen {
namespace {
// inside() in Draw.cpp tests for these names; one added only here would be accepted and then drawn
// as nothing, the way "none" is.
const std::set<std::string> kShapes = {"rect",    "roundrect", "ellipse", "circle", "triangle",
                                       "diamond", "star",      "ring",    "none"};

// The whole string must be a number: with 12px from_chars stops early and the call fails, as it
// does on a leading space or plus sign.
bool parseFloat(const std::string& s, float& out) {
    const char* b = s.data();
    const char* e = b + s.size();
    auto [p, ec] = std::from_chars(b, e, out);
    return ec == std::errc() && p == e;
}

// Splits a line into words; a double-quoted word may hold spaces (key="a b").
bool split(const std::string& line, std::vector<std::string>& words, std::string& error) {
    std::string cur;
    // `any` records that a word has begun, so a bare "" gives an empty word while a run of blanks
    // gives none. Quotes may open inside a word and are dropped: label="Big Key" becomes the
    // single word label=Big Key.
    bool quoted = false, any = false;
    for (char c : line) {
        if (c == '"') {
            quoted = !quoted;
            any = true;
        } else if ((c == ' ' || c == '\t') && !quoted) {
            if (any) words.push_back(cur);
            cur.clear();
            any = false;
        } else {
            cur += c;
            any = true;
        }
    }
    if (quoted) {
        error = "unclosed quote";
        return false;
    }
    if (any) words.push_back(cur);
    return true;
}

}  // namespace

bool ParseColor(const std::string& s, Rgba& out) {
    if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return false;
    // Alpha starts at 255 for the six-digit form. #FF800040 gives 1, 0.502, 0 and 0.251.
    unsigned v[4] = {0, 0, 0, 255};
    for (size_t i = 0; i * 2 + 1 < s.size(); ++i) {
        unsigned byte;
        auto [p, ec] = std::from_chars(s.data() + 1 + i * 2, s.data() + 3 + i * 2, byte, 16);
        // The end is compared as well because from_chars is content with one digit: 1G would
        // otherwise read as 1.
        if (ec != std::errc() || p != s.data() + 3 + i * 2) return false;
        v[i] = byte;
    }
    out = {v[0] / 255.0f, v[1] / 255.0f, v[2] / 255.0f, v[3] / 255.0f};
    return true;
}

bool ParseManifest(const std::string& text, const std::string& file, std::vector<SpriteSpec>& out,
                   std::string& error) {
    std::stringstream in(text);
    std::string line;
    std::set<std::string> seen;
    int n = 0;
    auto fail = [&](const std::string& what) {
        error = file + ":" + std::to_string(n) + ": " + what;
        return false;
    };
    while (std::getline(in, line)) {
        ++n;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        size_t first = line.find_first_not_of(" \t");
        // Only a # that leads the line makes a comment, since the fill further on starts with one
        // too.
        if (first == std::string::npos || line[first] == '#') continue;
        std::vector<std::string> w;
        std::string err;
        if (!split(line, w, err)) return fail(err);
        if (w.size() < 4) return fail("expected <path> <width>x<height> <shape> <fill> [options]");
        SpriteSpec s;
        s.line = n;
        s.path = w[0];
        if (!SafeResourcePath(s.path))
            return fail("path '" + s.path + "' must be relative and stay inside the resource tree");
        if (!seen.insert(s.path).second) return fail("'" + s.path + "' is listed twice");
        auto x = w[1].find('x');
        float fw, fh;
        // Reading the sizes as floats lets 64.0 pass while 64.5 fails. The range tests stand
        // before the casts, so a huge number never reaches a conversion to int that it would
        // overflow.
        if (x == std::string::npos || !parseFloat(w[1].substr(0, x), fw) ||
            !parseFloat(w[1].substr(x + 1), fh) || fw < 1 || fh < 1 || fw > 4096 || fh > 4096 ||
            fw != static_cast<int>(fw) || fh != static_cast<int>(fh))
            return fail("size '" + w[1] + "' must be <width>x<height>, whole numbers 1..4096");
        s.width = static_cast<int>(fw);
        s.height = static_cast<int>(fh);
        s.shape = w[2];
        if (!kShapes.count(s.shape)) return fail("unknown shape '" + s.shape + "'");
        if (!ParseColor(w[3], s.fill))
            return fail("fill '" + w[3] + "' is not a colour #RRGGBB or #RRGGBBAA");
        for (size_t i = 4; i < w.size(); ++i) {
            // The first = ends the key, so a value may contain more of them. A repeated option
            // overwrites the earlier one.
            auto eq = w[i].find('=');
            if (eq == std::string::npos) return fail("option '" + w[i] + "' needs key=value");
            std::string k = w[i].substr(0, eq), v = w[i].substr(eq + 1);
            if (k == "outline") {
                auto colon = v.find(':');
                Rgba c;
                // Without a colon, substr takes the whole value as the colour and the width stays
                // 2.
                float width = 2;
                if (!ParseColor(v.substr(0, colon), c) ||
                    (colon != std::string::npos && (!parseFloat(v.substr(colon + 1), width) || width <= 0)))
                    return fail("outline must be <colour>[:<width>]");
                s.outline = c;
                s.outlineWidth = width;
            } else if (k == "label") {
                s.label = v;
            } else if (k == "labelColor") {
                if (!ParseColor(v, s.labelColor)) return fail("labelColor is not a colour");
            } else if (k == "labelSize") {
                float f;
                if (!parseFloat(v, f) || f < 1 || f > 512) return fail("labelSize must be 1..512");
                // Fractions are cut off. The lower bound of 1 keeps the result from being 0, which
                // stands for a fitted label.
                s.labelSize = static_cast<int>(f);
            } else if (k == "radius") {
                // Negative values are refused because inside() takes them as the request for the
                // default radius.
                if (!parseFloat(v, s.radius) || s.radius < 0) return fail("radius must be 0 or more");
            } else if (k == "pivot") {
                std::array<float, 2> p;
                if (!ParseFloats(v, p.data(), 2)) return fail("pivot must be <x>,<y>");
                s.meta.pivot = p;
            } else if (k == "border") {
                std::array<float, 4> b;
                if (!ParseFloats(v, b.data(), 4)) return fail("border must be <left>,<bottom>,<right>,<top>");
                s.meta.border = b;
            } else if (k == "ppu") {
                float f;
                if (!parseFloat(v, f) || f <= 0) return fail("ppu must be above 0");
                s.meta.ppu = f;
            } else {
                return fail("unknown option '" + k + "'");
            }
        }
        out.push_back(std::move(s));
    }
    return true;
}

}  // namespace artgen
