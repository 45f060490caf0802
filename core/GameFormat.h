/*
 * Format turns each argument into text with ToText and passes the list to FillArgs, which scans
 * the format once from left to right. Inserted text is not scanned again, so "{1}" inside an
 * argument stays literal.
 */
#pragma once
// Fills "{0}", "{1}", ... placeholders of the game's message formats with the given values in turn.
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace game_format {

inline std::string FillArgs(std::string_view format, const std::vector<std::string>& args) {
    std::string out;
    out.reserve(format.size() + 16);
    for (size_t i = 0; i < format.size(); ++i) {
        if (format[i] == '{') {
            size_t close = format.find('}', i);
            if (close != std::string_view::npos && close > i + 1) {
                std::string_view digits = format.substr(i + 1, close - i - 1);
                bool numeric = digits.find_first_not_of("0123456789") == std::string_view::npos;
                if (numeric) {
                    size_t n = std::stoul(std::string(digits));
                    // An index without an argument falls through, as do empty or non-numeric
                    // braces: only the "{" is copied and the scan goes on behind it, so "{a{0}"
                    // with "x" gives "{ax".
                    if (n < args.size()) {
                        out += args[n];
                        i = close;
                        continue;
                    }
                }
            }
        }
        out += format[i];
    }
    return out;
}

template <class T>
std::string ToText(const T& v) {
    // Strings are copied directly; other types need an operator<<, so true becomes "1".
    if constexpr (std::is_convertible_v<T, std::string_view>) {
        return std::string(std::string_view(v));
    } else {
        std::ostringstream s;
        s << v;
        return s.str();
    }
}

}  // namespace game_format

/// Format("{0}進数は変換できません。", 1) -> "1進数は変換できません。"
template <class... A>
std::string Format(std::string_view format, const A&... args) {
    return game_format::FillArgs(format, {game_format::ToText(args)...});
}
