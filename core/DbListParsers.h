#pragma once
// Parsers of the list columns of the master data. Integers are decimal (an optional '-' and digits), other
// numbers decimal with '.' as the decimal point; no '+', spaces or exponents. A piece that is not such a
// number throws std::invalid_argument naming it.
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/OrderedMap.h"

namespace db_lists {

/// Splits at sep, keeping empty pieces ("a,,b" gives three pieces; "" gives one empty piece).
std::vector<std::string> Split(std::string_view text, char sep);

std::optional<int> ParseInt(std::string_view text);
/// A decimal number ("2.7", "-3", ".5") in single precision.
std::optional<float> ParseFloat(std::string_view text);

/// "5,12" -> [5, 12]; every piece must be an integer (so "" and "1,,2" fail).
std::vector<int> ParseIntList(std::string_view text);

/// A gimmick's parameter list: pieces "key/value" joined by ','; values of a repeated key are appended
/// in order. "5/3,9/2,5/4" -> {5: [3, 4], 9: [2]}; an empty text gives an empty map.
OrderedMap<int, std::vector<float>> ParseTargetList(std::string_view text);

/// Speeches: ',' separates speeches (numbered from 0), '.' separates the lines of one speech.
/// "a.b,c" -> {0: [a, b], 1: [c]}; an empty text gives an empty map.
std::map<int, std::vector<std::string>> ParseSerifList(std::string_view text);

}  // namespace db_lists
