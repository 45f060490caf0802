#pragma once
// Reading JSON text from outside (scenes, templates, sprite sidecars, settings, the data folder's files).
// nlohmann's parser is iterative, but dumping, copying and our own readers walk a value recursively: a
// text nested a hundred thousand levels deep would overflow the stack there. Every reader parses through
// ParseJson, which refuses such a text, and error messages quote a value through JsonExcerpt.
#include <cstddef>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace eng {

/// How deep arrays and objects may nest in a JSON text the game reads: room for a template's 200 levels of
/// children (two levels each), far below what overflows the stack.
inline constexpr int kMaxJsonDepth = 512;

/// The byte offset of the first '[' or '{' (outside strings) that opens level maxDepth + 1; npos when none.
std::size_t FindTooDeep(std::string_view text, int maxDepth = kMaxJsonDepth);

/// Why a text is refused for its depth: "nested deeper than 512 levels".
std::string TooDeepMessage(int maxDepth = kMaxJsonDepth);

/// nlohmann::json::parse with the depth capped: a deeper text throws nlohmann::json::parse_error, as a
/// syntax error does, so existing handlers report it.
nlohmann::json ParseJson(std::string_view text);

namespace detail {
template <class J>
void excerptInto(const J& j, std::string& out, std::size_t limit) {
    if (out.size() > limit) return;
    if (j.is_array() || j.is_object()) {
        out += j.is_array() ? '[' : '{';
        bool first = true;
        for (auto it = j.begin(); it != j.end() && out.size() <= limit; ++it) {
            if (!first) out += ',';
            first = false;
            if (j.is_object()) out += J(it.key()).dump(-1, ' ', false, J::error_handler_t::replace) + ':';
            excerptInto(*it, out, limit);
        }
        out += j.is_array() ? ']' : '}';
        return;
    }
    std::string s = j.dump(-1, ' ', false, J::error_handler_t::replace);
    out.append(s, 0, limit + 1 - out.size());
}
}  // namespace detail

/// At most about maxBytes of the value's JSON text, ending in "..." when cut; safe at any depth and size
/// (every level written costs at least one byte of the budget).
template <class J>
std::string JsonExcerpt(const J& j, std::size_t maxBytes = 80) {
    std::string out;
    detail::excerptInto(j, out, maxBytes);
    if (out.size() <= maxBytes) return out;
    out.resize(maxBytes);
    // Never end inside a UTF-8 sequence.
    while (!out.empty() && (static_cast<unsigned char>(out.back()) & 0xC0) == 0x80) out.pop_back();
    if (!out.empty() && static_cast<unsigned char>(out.back()) >= 0xC0) out.pop_back();
    return out + "...";
}

}  // namespace eng
