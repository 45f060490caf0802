/*
 * Turns the store's texts into values and back. Text is split into parts, and the number readers
 * accept a part only when every character of it is used, so a failure travels up as nullopt. The
 * list parsers come in two kinds: the strict ones refuse the whole list for one bad item, while
 * the Items ones keep what reads and add to the caller's bad counter. No state is kept between
 * calls.
 */
#include "core/SaveCodec.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>

namespace save_codec {
namespace {

// from_chars stops at the first character it cannot use, so the end pointer must be checked: "12x"
// stops at 'x' and is refused. A leading space or '+' and a number too large for T are refused as
// well.
template <class T>
std::optional<T> parseWhole(std::string_view text, int base = 10) {
    if (text.empty()) return std::nullopt;
    T v{};
    auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), v, base);
    if (ec != std::errc() || p != text.data() + text.size()) return std::nullopt;
    return v;
}

// Hex digits only (from_chars also takes, for signed types, a '-').
template <class U>
std::optional<U> parseHex(std::string_view text) {
    // Two digits per byte: at most 16 for 64 bits and 8 for 32, leading zeros included.
    if (text.empty() || text.size() > sizeof(U) * 2) return std::nullopt;
    for (char c : text)
        if (!std::isxdigit(static_cast<unsigned char>(c))) return std::nullopt;
    return parseWhole<U>(text, 16);
}

template <class U>
std::string formatUnsigned(U v, int base) {
    // Room for the longest case, 64 digits of a 64-bit value in base 2, so the error code can be
    // ignored.
    char buf[72];
    auto [p, ec] = std::to_chars(buf, buf + sizeof buf, v, base);
    (void)ec;
    return std::string(buf, p);
}

template <class F>
std::string join(size_t n, F item) {
    std::string out;
    for (size_t i = 0; i < n; ++i) {
        if (i > 0) out += ',';
        out += item(i);
    }
    return out;
}

}  // namespace

std::vector<std::string_view> Split(std::string_view text, char separator) {
    std::vector<std::string_view> out;
    size_t start = 0;
    while (true) {
        size_t at = text.find(separator, start);
        if (at == std::string_view::npos) {
            // The rest after the last separator is always a part, so "a," gives "a" and "". The
            // parts are views into text and are valid only as long as its characters are.
            out.push_back(text.substr(start));
            return out;
        }
        out.push_back(text.substr(start, at - start));
        start = at + 1;
    }
}

std::optional<int> ParseInt(std::string_view text) { return parseWhole<int>(text); }
std::optional<int64_t> ParseInt64(std::string_view text) { return parseWhole<int64_t>(text); }

std::optional<float> ParseFloat(std::string_view text) {
    if (text.empty()) return std::nullopt;
    float v = 0;
    auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), v, std::chars_format::general);
    // from_chars also reads "inf" and "nan", which the isfinite check turns away.
    if (ec != std::errc() || p != text.data() + text.size() || !std::isfinite(v)) return std::nullopt;
    return v;
}

std::string FormatFloat(float v) {
    char buf[64];
    auto [p, ec] = std::to_chars(buf, buf + sizeof buf, v);
    (void)ec;
    return std::string(buf, p);
}

// The cast to unsigned gives the two's complement digits; to_chars on a negative signed value
// would write a '-' instead, which parseHex refuses.
std::string FormatHex64(int64_t v) { return formatUnsigned(static_cast<uint64_t>(v), 16); }
std::optional<int64_t> ParseHex64(std::string_view text) {
    auto u = parseHex<uint64_t>(text);
    if (!u) return std::nullopt;
    return static_cast<int64_t>(*u);
}
std::string FormatHex32(int32_t v) { return formatUnsigned(static_cast<uint32_t>(v), 16); }
std::optional<int32_t> ParseHex32(std::string_view text) {
    auto u = parseHex<uint32_t>(text);
    if (!u) return std::nullopt;
    return static_cast<int32_t>(*u);
}

std::string FormatPair(const IntPair& p) { return std::to_string(p[0]) + "-" + std::to_string(p[1]); }

std::optional<IntPair> ParsePair(std::string_view text) {
    // The first part may itself be negative ("-1-1"): split at the first '-' after the first character.
    size_t dash = text.empty() ? std::string_view::npos : text.find('-', 1);
    // A negative second part works too: "3--2" splits at index 1 into "3" and "-2".
    if (dash == std::string_view::npos) return std::nullopt;
    auto a = ParseInt(text.substr(0, dash));
    auto b = ParseInt(text.substr(dash + 1));
    if (!a || !b) return std::nullopt;
    return IntPair{*a, *b};
}

// An empty vector and a single empty slot both give "", which reads back as one empty slot.
std::string FormatSlots(const std::vector<Slot>& slots) {
    return join(slots.size(), [&](size_t i) { return slots[i] ? FormatPair(*slots[i]) : std::string(); });
}

std::vector<Slot> ParseSlotItems(std::string_view text, int& bad) {
    std::vector<Slot> out;
    for (std::string_view item : Split(text, ',')) {
        // A bad item still takes its place as an empty slot, so the slots after it keep their
        // positions.
        out.emplace_back(item.empty() ? std::nullopt : ParsePair(item));
        if (!item.empty() && !out.back()) ++bad;
    }
    return out;
}

std::optional<std::vector<Slot>> ParseSlots(std::string_view text) {
    std::vector<Slot> out;
    for (std::string_view item : Split(text, ',')) {
        if (item.empty()) {
            out.emplace_back();
            continue;
        }
        auto p = ParsePair(item);
        if (!p) return std::nullopt;
        out.emplace_back(*p);
    }
    return out;
}

std::string FormatPairs(const std::vector<IntPair>& rows) {
    return join(rows.size(), [&](size_t i) { return FormatPair(rows[i]); });
}

std::optional<std::vector<IntPair>> ParsePairs(std::string_view text, size_t rows) {
    std::vector<IntPair> out;
    for (std::string_view item : Split(text, ',')) {
        auto p = ParsePair(item);
        if (!p) return std::nullopt;
        out.push_back(*p);
    }
    // The row count is part of the format: a text with fewer or more rows is refused, not padded
    // or cut.
    if (out.size() != rows) return std::nullopt;
    return out;
}

std::string FormatLevelCounts(const LevelCounts& counts, const std::vector<int>& weaponOrder) {
    // First the ids of weaponOrder that have counts, each once even if the order repeats it, then
    // the remaining ids. With counts for 1, 2 and 5 and the order 5, 1 the result is 5, 1, 2.
    std::vector<int> ids;
    for (int id : weaponOrder)
        if (counts.count(id) && std::find(ids.begin(), ids.end(), id) == ids.end()) ids.push_back(id);
    for (const auto& [id, levels] : counts)
        if (std::find(ids.begin(), ids.end(), id) == ids.end()) ids.push_back(id);
    std::string out;
    for (int id : ids) {
        for (const auto& [lv, count] : counts.at(id)) {
            if (!out.empty()) out += ',';
            out += std::to_string(id) + "-" + std::to_string(lv) + "-" + std::to_string(count);
        }
    }
    return out;
}

LevelCounts ParseLevelCountItems(std::string_view text, int& bad) {
    LevelCounts out;
    // Split would give one empty part here, which would count as a bad item.
    if (text.empty()) return out;
    for (std::string_view item : Split(text, ',')) {
        std::vector<std::string_view> parts = Split(item, '-');
        std::optional<int> id, lv, count;
        // Every '-' separates, so a negative number adds a part and the item is bad: "-1-1-1" has
        // four parts.
        if (parts.size() == 3) {
            id = ParseInt(parts[0]);
            lv = ParseInt(parts[1]);
            count = ParseInt(parts[2]);
        }
        if (!id || !lv || !count || *count < 0) {
            ++bad;
            continue;
        }
        // When an id and level appear twice, the later count wins.
        out[*id][*lv] = *count;
    }
    return out;
}

std::optional<LevelCounts> ParseLevelCounts(std::string_view text) {
    int bad = 0;
    LevelCounts out = ParseLevelCountItems(text, bad);
    if (bad > 0) return std::nullopt;
    return out;
}

std::string FormatIntList(const std::vector<int>& items) {
    return join(items.size(), [&](size_t i) { return std::to_string(items[i]); });
}

std::vector<int> ParseIntListItems(std::string_view text, int& bad) {
    std::vector<int> out;
    if (text.empty()) return out;
    for (std::string_view item : Split(text, ',')) {
        if (auto v = ParseInt(item))
            out.push_back(*v);
        else
            ++bad;
    }
    return out;
}

std::optional<std::vector<int>> ParseIntList(std::string_view text) {
    std::vector<int> out;
    if (text.empty()) return out;
    for (std::string_view item : Split(text, ',')) {
        auto v = ParseInt(item);
        if (!v) return std::nullopt;
        out.push_back(*v);
    }
    return out;
}

std::string FormatDigits(const std::vector<int>& digits) {
    std::string out;
    out.reserve(digits.size());
    // Clamped to keep one character per element: 12 becomes '9' and -3 becomes '0'.
    for (int d : digits) out += static_cast<char>('0' + std::clamp(d, 0, 9));
    return out;
}

std::optional<std::vector<int>> ParseDigits(std::string_view text) {
    std::vector<int> out;
    out.reserve(text.size());
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        out.push_back(c - '0');
    }
    return out;
}

int32_t PackFlags(const std::vector<bool>& flags) {
    uint32_t v = 0;
    // Each flag pushes the earlier ones up a bit: true, false, true gives 1, 2, 5. Flags after the
    // 32nd are ignored.
    for (size_t i = 0; i < flags.size() && i < 32; ++i) v = (v << 1) | (flags[i] ? 1u : 0u);
    return static_cast<int32_t>(v);
}

std::optional<std::vector<bool>> UnpackFlags(int32_t value, int count) {
    count = std::clamp(count, 0, 32);
    uint32_t v = static_cast<uint32_t>(value);
    // The count < 32 test must come first, since shifting a 32-bit value by 32 is undefined.
    if (count < 32 && (v >> count) != 0) return std::nullopt;
    std::vector<bool> out(count);
    for (int i = 0; i < count; ++i) out[i] = ((v >> (count - 1 - i)) & 1u) != 0;
    return out;
}

std::string FormatTutorialState(const TutorialStates& states) {
    int64_t v = 0;
    // Runs from the last element down so that element 0 ends at bit 0: elements 0 and 2 set give 1
    // + 4 = 5. A state other than 1 is written as 0.
    for (int k = TutorialCount - 1; k >= 0; --k) v = (v << 1) | (states[k] == 1 ? 1 : 0);
    return std::to_string(v);
}

std::optional<TutorialStates> ParseTutorialState(std::string_view text) {
    TutorialStates out{};
    if (text.empty()) return out;
    auto v = ParseInt64(text);
    if (!v || *v < 0 || *v >= (int64_t{1} << TutorialCount)) return std::nullopt;
    for (int k = 0; k < TutorialCount; ++k) out[k] = static_cast<int>((*v >> k) & 1);
    return out;
}

}  // namespace save_codec
