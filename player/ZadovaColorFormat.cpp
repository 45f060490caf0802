/*
 * Converts tints between numbers and hex text and builds the colon-separated line that a card
 * exports. CommitLine passes the hint through EscapeHint so that free text cannot break the line's
 * structure.
 */
#include "player/ZadovaColorFormat.h"

#include <algorithm>
#include <stdexcept>

namespace DontBuilds {

namespace {
int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
}  // namespace

// Short text is padded with zeros on the left, so "ff" reads as 0000ff, which is blue 255. Text
// over six characters or with a non-hex character throws; a partly filled result is never
// returned.
Rgb ParseHexColor(const std::string& text) {
    std::string padded = text.size() < 6 ? std::string(6 - text.size(), '0') + text : text;
    Rgb out{};
    bool ok = padded.size() == 6;
    for (size_t i = 0; ok && i < 3; ++i) {
        const int hi = hexDigit(padded[2 * i]), lo = hexDigit(padded[2 * i + 1]);
        ok = hi >= 0 && lo >= 0;
        out[i] = hi * 16 + lo;
    }
    if (!ok) throw std::invalid_argument("16進数にはできません　R : " + padded.substr(0, 2));
    return out;
}

std::string ToHexColor(const Rgb& rgb) {
    static const char* digits = "0123456789abcdef";
    std::string out;
    for (int v : rgb) {
        // Keeps both digit indexes within 0..15: 300 becomes ff, and 26 becomes 1a.
        v = std::clamp(v, 0, 255);
        out += digits[v / 16];
        out += digits[v % 16];
    }
    return out;
}

std::string EscapeHint(const std::string& hint) {
    std::string out;
    for (char c : hint) {
        switch (c) {
            // Escaping the backslash itself keeps a typed backslash followed by n distinct from a
            // real line break.
            case '\\':
                out += "\\\\";
                break;
            case ':':
                out += "\\:";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            default:
                out += c;
        }
    }
    return out;
}

// Area 1, sequence 2, image 5 with red hair and blue clothes gives 1:2:5:255:0:0:0:0:255: and then
// the hint.
std::string CommitLine(int areaId, int sequenceNo, int imageId, const Rgb& hair, const Rgb& clothes,
                       const std::string& hint) {
    std::string line =
        std::to_string(areaId) + ":" + std::to_string(sequenceNo) + ":" + std::to_string(imageId);
    for (int v : hair) line.append(":").append(std::to_string(v));
    for (int v : clothes) line.append(":").append(std::to_string(v));
    return line + ":" + EscapeHint(hint) + "\n";
}

}  // namespace DontBuilds
