#pragma once
// The text forms of the persisted store: lists packed with ',' between items and '-' between the parts of
// an item, base-16 numbers, digit strings and the flag integers. Every Parse returns nothing for a text it
// cannot read whole; the caller then falls back to the key's default. All forms are locale independent.
#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace save_codec {

using IntPair = std::array<int, 2>;
/// An equipment slot: (weapon id, level), or empty.
using Slot = std::optional<IntPair>;
/// weapon id -> level -> count (possessions, use counts); ordered by id, then level.
using LevelCounts = std::map<int, std::map<int, int>>;

/// The parts between the separators ("" gives one empty part).
std::vector<std::string_view> Split(std::string_view text, char separator);

/// A decimal integer with an optional '-', nothing else.
std::optional<int> ParseInt(std::string_view text);
std::optional<int64_t> ParseInt64(std::string_view text);
/// A decimal number with '.' as the point (exponents allowed).
std::optional<float> ParseFloat(std::string_view text);
/// The shortest text that reads back as the same float ("115", "40.5").
std::string FormatFloat(float v);

/// Base 16, written in lower case and read in either case; negative values in two's complement of their width
/// ("ffffffffffffff9c" is -100).
std::string FormatHex64(int64_t v);
std::optional<int64_t> ParseHex64(std::string_view text);
std::string FormatHex32(int32_t v);
std::optional<int32_t> ParseHex32(std::string_view text);

/// "id-lv".
std::string FormatPair(const IntPair& p);
std::optional<IntPair> ParsePair(std::string_view text);
/// Slots joined by ','; a filled slot is "id-lv", an empty one "".
std::string FormatSlots(const std::vector<Slot>& slots);
std::optional<std::vector<Slot>> ParseSlots(std::string_view text);
/// Rows "a-b" joined by ','; exactly `rows` rows.
std::string FormatPairs(const std::vector<IntPair>& rows);
std::optional<std::vector<IntPair>> ParsePairs(std::string_view text, size_t rows);

/// Items "id-lv-count" joined by ',', weapons in the given order (ids missing from it follow by id), levels
/// ascending. "" is the empty map. Counts below 0 do not parse.
std::string FormatLevelCounts(const LevelCounts& counts, const std::vector<int>& weaponOrder);
std::optional<LevelCounts> ParseLevelCounts(std::string_view text);
/// Item by item: the items that read; bad counts those that did not.
LevelCounts ParseLevelCountItems(std::string_view text, int& bad);
/// Item by item: a slot that does not read is empty; bad counts them.
std::vector<Slot> ParseSlotItems(std::string_view text, int& bad);

/// Decimal items joined by ','; "" is the empty list.
std::string FormatIntList(const std::vector<int>& items);
std::optional<std::vector<int>> ParseIntList(std::string_view text);
/// Item by item: the items that read; bad counts those that did not.
std::vector<int> ParseIntListItems(std::string_view text, int& bad);

/// One decimal digit per element, no separator. Elements outside 0..9 are written as the nearest digit.
std::string FormatDigits(const std::vector<int>& digits);
std::optional<std::vector<int>> ParseDigits(std::string_view text);

/// A row of at most 32 flags as the base-2 digits of a 32-bit integer, the first flag the most significant
/// of the used digits (with 32 flags the first flag is the sign bit).
int32_t PackFlags(const std::vector<bool>& flags);
/// The flags of a stored integer; nothing when it has bits above the `count` digits it should use.
std::optional<std::vector<bool>> UnpackFlags(int32_t value, int count);

/// The tutorial states (0 or 1 each) as the decimal text of an integer whose bit k is element k.
constexpr int TutorialCount = 10;
using TutorialStates = std::array<int, TutorialCount>;
std::string FormatTutorialState(const TutorialStates& states);
/// "" is all zeros; a value outside 0 .. 2^10 - 1 does not parse.
std::optional<TutorialStates> ParseTutorialState(std::string_view text);

}  // namespace save_codec
