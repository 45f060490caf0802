/*
 * Turns styled runs into placed pieces in three passes: the runs are decoded into one flat list of
 * characters, that list is cut into lines as index ranges, and each line is cut into pieces that
 * belong to a single run. A character keeps its run and byte offset, so a range can be turned back
 * into UTF-8 for the font to measure. Line breaking is a closure over the list, so balancing can
 * repeat it at trial widths without decoding again.
 */
#include "engine/render/TextLayout.h"

#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <cstring>

#include "engine/render/Font.h"

namespace eng {
namespace {
struct Ch {
    uint32_t cp;
    int run;
    size_t byte, len;  // within its run's text
};

// The lead byte gives the length: E3 81 82 has length 3, keeps the low 4 bits (3) and shifts in 01
// and 02, giving 0x3042. A stray or cut-off sequence counts as one byte, so the caller always
// moves forward and never reads past the end.
uint32_t decode(const std::string& s, size_t i, size_t& len) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 1;
    if (i + len > s.size()) len = 1;
    if (len == 1) return c;
    uint32_t cp = c & (0xFF >> (len + 1));
    for (size_t k = 1; k < len; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
    return cp;
}

bool isSpace(uint32_t c) { return c == ' ' || c == '\t' || c == 0x3000; }
bool isCjk(uint32_t c) {
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x20000 && c <= 0x2FFFF);
}
// Marks no line may start with: closing brackets and quotes, punctuation, the long-vowel and iteration
// marks and the small kana (full and half width).
bool noStart(uint32_t c) {
    static const char32_t kList[] =
        U"、。，．,.!?！？‼⁇⁈⁉）)]｝}］」』】〕〉》〙〗〟’”»｠｣｡､ー－ｰ…‥・･：；:;"
        U"ぁぃぅぇぉっゃゅょゎゕゖァィゥェォッャュョヮヵヶㇰㇱㇲㇳㇴㇵㇶㇷㇸㇹㇺㇻㇼㇽㇾㇿｧｨｩｪｫｯｬｭｮ"
        U"々〻ゝゞヽヾ～〜％%";
    // The array ends with the literal's terminating zero; testing k keeps code point 0 from
    // matching it.
    for (char32_t k : kList)
        if (k && c == static_cast<uint32_t>(k)) return true;
    return false;
}
// Marks no line may end with: opening brackets and quotes.
bool noEnd(uint32_t c) {
    static const char32_t kList[] = U"（([［{｛「『【〔〈《〘〖〝‘“«｟｢";
    for (char32_t k : kList)
        if (k && c == static_cast<uint32_t>(k)) return true;
    return false;
}
}  // namespace

TextLayoutResult LayoutText(const Font& font, const std::vector<TextRun>& runs, float maxWidth,
                            float lineSpacing, float maxHeight, bool balance) {
    TextLayoutResult out;
    std::vector<Ch> chars;
    for (int r = 0; r < static_cast<int>(runs.size()); ++r) {
        const std::string& t = runs[r].text;
        for (size_t i = 0; i < t.size();) {
            size_t len;
            uint32_t cp = decode(t, i, len);
            chars.push_back({cp, r, i, len});
            i += len;
        }
    }
    // Gives a height to lines that hold no characters.
    int baseSize = runs.empty() ? 14 : runs.front().size;
    // Each stretch of one run is measured as a whole string, not as a sum of its characters. A
    // stretch the font cannot measure adds nothing.
    auto widthOf = [&](size_t from, size_t to) {
        float w = 0;
        size_t i = from;
        while (i < to) {
            size_t j = i;
            while (j < to && chars[j].run == chars[i].run && chars[j].cp != '\n') ++j;
            // True only on a '\n'; without this step the loop would stand still.
            if (j == i) {
                ++i;
                continue;
            }
            const TextRun& run = runs[chars[i].run];
            int pw, ph;
            std::string piece =
                run.text.substr(chars[i].byte, chars[j - 1].byte + chars[j - 1].len - chars[i].byte);
            if (font.Measure(piece, run.size, run.style, pw, ph)) w += static_cast<float>(pw);
            i = j;
        }
        return w;
    };

    // Lines as ranges of characters, broken to a width (<= 0: only at '\n').
    bool splitUnit = false;  // a unit wider than the line was broken between its characters
    // Greedy breaking. The parameter hides the outer maxWidth, so a trial width takes its place
    // throughout.
    auto breakLines = [&](float maxWidth) {
        std::vector<std::pair<size_t, size_t>> lines;
        size_t lineStart = 0;
        float lineW = 0;
        bool wrap = maxWidth > 0;
        size_t i = 0;
        while (i < chars.size()) {
            // The '\n' belongs to neither line, and one at the very end leaves an empty last line:
            // "a\n" gives [0,1) and [2,2).
            if (chars[i].cp == '\n') {
                lines.push_back({lineStart, i});
                lineStart = i + 1;
                lineW = 0;
                ++i;
                continue;
            }
            // The next unbreakable unit [i, j).
            size_t j = i + 1;
            while (j < chars.size() && chars[j].cp != '\n') {
                uint32_t prev = chars[j - 1].cp, cur = chars[j].cp;
                // Spaces stay with the unit before them. 0x3000 is in the CJK range too, so the
                // test on cur is what stops a break in front of it.
                bool allowed =
                    (isSpace(prev) && !isSpace(cur)) || ((isCjk(cur) || isCjk(prev)) && !isSpace(cur));
                // The marks overrule an allowed break: "あ。い" becomes the units "あ。" and "い".
                if (allowed && !noStart(cur) && !noEnd(prev)) break;
                ++j;
            }
            float w = widthOf(i, j);
            // i stays put, so the unit is tried again on the new line. Without i > lineStart, a
            // unit wider than the line would be moved down forever.
            if (wrap && lineW + w > maxWidth + 0.01f && i > lineStart) {
                lines.push_back({lineStart, i});
                lineStart = i;
                lineW = 0;
                continue;
            }
            // The line is still empty here. With characters 4 wide and a width of 10, "abcde"
            // becomes "ab", "cd", "e".
            if (wrap && w > maxWidth + 0.01f && j - i > 1) {
                splitUnit = true;
                // A unit wider than the line: as many characters as fit (at least one).
                size_t k = i + 1;
                while (k < j && widthOf(i, k + 1) <= maxWidth + 0.01f) ++k;
                lines.push_back({lineStart, k});
                lineStart = k;
                lineW = 0;
                i = k;
                continue;
            }
            lineW += w;
            i = j;
        }
        // Pushed even for an empty text, so there is at least one line and the height is not zero.
        lines.push_back({lineStart, chars.size()});
        return lines;
    };
    auto lines = breakLines(maxWidth);
    if (balance && maxWidth > 0 && lines.size() > 1) {
        // The narrowest width that needs no more lines: the lines come out even, so none is left with a
        // word or two of its own.
        size_t hardLines = 1;
        for (const Ch& c : chars) hardLines += c.cp == '\n';
        if (lines.size() > hardLines) {
            // Halving search: hi is a width known to keep the line count, lo one taken as too
            // narrow. From 300 it stops after 10 steps.
            float lo = 0, hi = maxWidth;
            for (int step = 0; step < 14 && hi - lo > 0.5f; ++step) {
                float mid = (lo + hi) / 2;
                // Reset for each trial, since a width that cuts a word is refused even when the
                // line count matches. If maxWidth itself cuts a word, every trial does too and the
                // lines stay as they were.
                splitUnit = false;
                if (breakLines(mid).size() == lines.size() && !splitUnit)
                    hi = mid;
                else
                    lo = mid;
            }
            lines = breakLines(hi);
        }
    }

    float y = 0;
    for (size_t li = 0; li < lines.size(); ++li) {
        auto [from, to] = lines[li];
        // Trailing spaces get no piece and no width, but the heights below use the full range, so
        // a line of spaces keeps its run's height.
        size_t visibleTo = to;
        while (visibleTo > from && isSpace(chars[visibleTo - 1].cp)) --visibleTo;
        int skip = 0;
        for (size_t k = from; k < to; ++k)
            if (k == from || chars[k].run != chars[k - 1].run)
                skip = std::max(skip, font.LineSkip(runs[chars[k].run].size));
        if (skip == 0) skip = font.LineSkip(baseSize);
        float lineH = skip * lineSpacing;
        // Tested with the bare skip, since spacing below the last line needs no room. With skip
        // 20, spacing 1.5 and height 50, the line at 30 still fits.
        if (maxHeight > 0 && y + skip > maxHeight + 0.5f) break;
        // The line's shared baseline: beside an ascent of 30, a run with ascent 20 starts 10
        // lower.
        int maxAscent = 0;
        for (size_t q = from; q < to; ++q) {
            if (q > from && chars[q].run == chars[q - 1].run) continue;
            if (TTF_Font* fq = font.Get(runs[chars[q].run].size, runs[chars[q].run].style))
                maxAscent = std::max(maxAscent, TTF_FontAscent(fq));
        }
        // Pieces: consecutive characters of one run.
        float x = 0;
        size_t k = from;
        while (k < visibleTo) {
            size_t e = k;
            while (e < visibleTo && chars[e].run == chars[k].run) ++e;
            const TextRun& run = runs[chars[k].run];
            LaidPiece p;
            p.text = run.text.substr(chars[k].byte, chars[e - 1].byte + chars[e - 1].len - chars[k].byte);
            p.size = run.size;
            p.style = run.style;
            p.color = run.color;
            // The line's width is pushed after its pieces, so the count so far is this line's
            // index.
            p.line = static_cast<int>(out.lineWidths.size());
            int pw = 0, ph = 0;
            font.Measure(p.text, run.size, run.style, pw, ph);
            p.width = static_cast<float>(pw);
            p.height = static_cast<float>(ph);
            p.x = x;
            // Baselines line up: smaller runs sit lower by the difference of ascents.
            TTF_Font* f = font.Get(run.size, run.style);
            p.y = y + (f ? static_cast<float>(maxAscent - TTF_FontAscent(f)) : 0.0f);
            x += p.width;
            out.pieces.push_back(std::move(p));
            k = e;
        }
        out.lineWidths.push_back(x);
        out.width = std::max(out.width, x);
        // Spacing lies only between lines: two lines of 20 at spacing 1.5 take 30 + 20 = 50.
        y += (li + 1 < lines.size()) ? lineH : static_cast<float>(skip);
    }
    out.height = y;
    return out;
}

}  // namespace eng
