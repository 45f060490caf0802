/*
 * Decides from the tag counts and the end of a text whether to cut a half-typed colour tag or
 * complete a closing one. Repair does the deciding with the three search helpers. Its length tests
 * count code points, so UTF-8 text passes through FromUtf8 before it and ToUtf8 after it. No state
 * is kept between calls.
 */
#include "core/ColorTagRepair.h"

namespace {
const std::u32string kOpen = U"<color=";
const std::u32string kClose = U"</color>";
}  // namespace

int ColorTagRepair::Occurrences(const std::u32string& value, const std::u32string& word) {
    if (word.empty()) return 0;
    int n = 0;
    for (size_t at = value.find(word); at != std::u32string::npos; at = value.find(word, at + 1)) ++n;
    return n;
}

std::u32string ColorTagRepair::TailPart(const std::u32string& value, const std::u32string& word) {
    size_t n = std::min(value.size(), word.size());
    // Both tags have their only "<" at the front, so for them at most one length k can match.
    for (size_t k = 1; k <= n; ++k)
        if (value.compare(value.size() - k, k, word, 0, k) == 0) return value.substr(value.size() - k);
    return U"";
}

std::u32string ColorTagRepair::HeadPart(const std::u32string& value, const std::u32string& word) {
    for (size_t start = 0; start < value.size() && start < word.size(); ++start) {
        std::u32string piece = value.substr(start, word.size());
        if (word.compare(0, piece.size(), piece) == 0) return piece;
    }
    return U"";
}

std::u32string ColorTagRepair::Repair(const std::u32string& input) {
    if (input.empty()) return input;
    std::u32string text;
    for (size_t i = 0; i < input.size();) {
        // Line breaks are replaced first because every length and position below refers to text.
        // Near the end compare sees fewer than four characters and simply differs.
        if (input.compare(i, 4, U"<br>") == 0) {
            text += U"\r\n";
            i += 4;
        } else {
            text += input[i++];
        }
    }
    const size_t L = text.size();
    if (L < 9) return HeadPart(text, kOpen).empty() ? text : U"";

    const int open = Occurrences(text, kOpen);
    const int close = Occurrences(text, kClose);
    const size_t from = L <= 19 ? 0 : L - 19;
    const size_t found = text.find(kOpen, from);
    // An index into the whole text, or -1 when no opening tag starts within the last 19
    // characters.
    const long i = found == std::u32string::npos ? -1 : static_cast<long>(found);

    if (open == close) {
        // With equal counts no colour is open, so only a begun opening tag can be left over:
        // "Hello wor<co" becomes "Hello wor".
        std::u32string t = TailPart(text, kOpen);
        if (!t.empty()) return text.substr(0, L - t.size());
        if (i >= 1) return text.substr(0, static_cast<size_t>(i));
        return text;
    }
    // The tag has no ">" yet, so its colour value is still being typed: "Hi there<color=re"
    // becomes "Hi there".
    if (i >= 1 && text.find(U'>', static_cast<size_t>(i)) == std::u32string::npos)
        return text.substr(0, static_cast<size_t>(i));
    // The text is nothing but an unfinished tag; 7 is the length of "<color=".
    if (i == 0 && text.find(U'>', 7) == std::u32string::npos) return U"";
    std::u32string t = TailPart(text, kClose);
    // Adds only what is lacking: after "</co" that is "lor>", and with no begun closing tag it is
    // the whole "</color>".
    return text + kClose.substr(t.size());
}

std::u32string ColorTagRepair::FromUtf8(const std::string& s) {
    std::u32string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size();) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        char32_t cp;
        size_t n;
        // The high bits of the first byte give the length n, and its low bits start the code
        // point. Bytes E3 81 82 give 3, then 0xC1, then 0x3042.
        if (c < 0x80) {
            cp = c;
            n = 1;
        } else if ((c >> 5) == 0x6) {
            cp = c & 0x1F;
            n = 2;
        } else if ((c >> 4) == 0xE) {
            cp = c & 0x0F;
            n = 3;
        } else if ((c >> 3) == 0x1E) {
            cp = c & 0x07;
            n = 4;
        } else {
            out += U'\uFFFD';
            ++i;
            continue;
        }  // a stray byte counts as one replacement character
        // A sequence cut off by the end of the string becomes one replacement character and ends
        // the loop.
        if (i + n > s.size()) {
            out += U'\uFFFD';
            break;
        }
        bool ok = true;
        for (size_t k = 1; k < n; ++k) {
            unsigned char cc = static_cast<unsigned char>(s[i + k]);
            if ((cc >> 6) != 0x2) {
                ok = false;
                break;
            }
            cp = (cp << 6) | (cc & 0x3F);
        }
        if (!ok) {
            out += U'\uFFFD';
            // Only the first byte is skipped, so the bytes after it are decoded afresh: E3 41 42
            // gives a replacement character, then "AB".
            ++i;
            continue;
        }
        out += cp;
        i += n;
    }
    return out;
}

std::string ColorTagRepair::ToUtf8(const std::u32string& s) {
    std::string out;
    out.reserve(s.size());
    for (char32_t cp : s) {
        if (cp < 0x80) {
            out += static_cast<char>(cp);
        } else if (cp < 0x800) {
            out += static_cast<char>(0xC0 | (cp >> 6));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            // Splits the value into 4, 6 and 6 bits: 0x3042 gives E3 81 82, the reverse of
            // FromUtf8.
            out += static_cast<char>(0xE0 | (cp >> 12));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (cp >> 18));
            out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        }
    }
    return out;
}
