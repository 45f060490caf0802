/*
 * Turns the text of list cells into numbers, lists and maps. Each number is first checked against
 * a strict grammar by the private helpers and only then converted by std::from_chars. The
 * single-number parsers answer a bad text with nullopt, and the list parsers cut the text with
 * Split and turn that nullopt into an exception quoting both the piece and the whole text. No
 * state is kept between calls.
 */
#include "core/DbListParsers.h"

#include <charconv>
#include <cmath>
#include <stdexcept>

namespace db_lists {
namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

/// A decimal integer: an optional '-', then digits; nothing else (no '+', spaces or exponent).
bool decimalInteger(std::string_view s) {
    // Only one sign is taken off: "--5" still holds a '-' and fails the digit test, and a lone "-"
    // becomes empty and is refused.
    if (!s.empty() && s.front() == '-') s.remove_prefix(1);
    if (s.empty()) return false;
    for (char c : s)
        if (!isDigit(c)) return false;
    return true;
}

/// A decimal number with '.' as the point: an integer, optionally followed by '.' and digits ("2.7",
/// "-0.5", "3."), or '.' and digits (".5").
bool decimalNumber(std::string_view s) {
    if (!s.empty() && s.front() == '-') s.remove_prefix(1);
    // A second point ends up in the fraction and fails there: "1.2.3" splits into "1" and "2.3".
    size_t dot = s.find('.');
    std::string_view whole = s.substr(0, dot),
                     fraction = dot == std::string_view::npos ? "" : s.substr(dot + 1);
    if (whole.empty() && fraction.empty()) return false;
    for (char c : whole)
        if (!isDigit(c)) return false;
    for (char c : fraction)
        if (!isDigit(c)) return false;
    return true;
}

}  // namespace

std::vector<std::string> Split(std::string_view text, char sep) {
    std::vector<std::string> out;
    size_t start = 0;
    while (true) {
        size_t at = text.find(sep, start);
        if (at == std::string_view::npos) {
            // A text ending in sep gets here with start equal to its size, where substr is still
            // valid and yields the final empty piece.
            out.emplace_back(text.substr(start));
            return out;
        }
        out.emplace_back(text.substr(start, at - start));
        start = at + 1;
    }
}

std::optional<int> ParseInt(std::string_view s) {
    if (!decimalInteger(s)) return std::nullopt;
    int v = 0;
    // The grammar is already checked, so what can still fail is the range: "2147483648" gives
    // nullopt, not a wrapped value.
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
    return v;
}

std::optional<float> ParseFloat(std::string_view s) {
    // Needed before from_chars, which would also accept "inf" and "nan".
    if (!decimalNumber(s)) return std::nullopt;
    float v = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v, std::chars_format::fixed);
    if (ec != std::errc() || end != s.data() + s.size() || !std::isfinite(v)) return std::nullopt;
    return v;
}

std::vector<int> ParseIntList(std::string_view text) {
    std::vector<int> out;
    for (const std::string& piece : Split(text, ',')) {
        auto v = ParseInt(piece);
        if (!v)
            throw std::invalid_argument("the piece \"" + piece + "\" of \"" + std::string(text) +
                                        "\" is not an integer");
        out.push_back(*v);
    }
    return out;
}

OrderedMap<int, std::vector<float>> ParseTargetList(std::string_view text) {
    OrderedMap<int, std::vector<float>> out;
    // Without this, Split would return one empty piece, which has no '/' and would throw.
    if (text.empty()) return out;
    for (const std::string& piece : Split(text, ',')) {
        std::vector<std::string> parts = Split(piece, '/');
        if (parts.size() < 2)
            throw std::invalid_argument("the piece \"" + piece + "\" of \"" + std::string(text) +
                                        "\" is not of the form key/value");
        auto key = ParseInt(parts[0]);
        if (!key)
            throw std::invalid_argument("the key \"" + parts[0] + "\" of \"" + std::string(text) +
                                        "\" is not an integer");
        // The range test below uses the floats nearest the int limits: -2147483904 is the next
        // float under -2147483648, so the lowest int passes, while 2147483648 itself is refused.
        auto value = ParseFloat(parts[1]);
        if (!value)
            throw std::invalid_argument("the value \"" + parts[1] + "\" of \"" + std::string(text) +
                                        "\" is not a number");
        // Values are read as integers by most keys: one no int can hold is refused here.
        if (!(*value > -2147483904.0f && *value < 2147483648.0f))
            throw std::invalid_argument("the value \"" + parts[1] + "\" of \"" + std::string(text) +
                                        "\" is out of range");
        out.GetOrAdd(*key).push_back(*value);
    }
    return out;
}

std::map<int, std::vector<std::string>> ParseSerifList(std::string_view text) {
    std::map<int, std::vector<std::string>> out;
    if (text.empty()) return out;
    int i = 0;
    // An empty speech keeps its number and holds one empty line: "a,,b" gives {0: [a], 1: [""], 2:
    // [b]}.
    for (const std::string& speech : Split(text, ',')) out.emplace(i++, Split(speech, '.'));
    return out;
}

}  // namespace db_lists
