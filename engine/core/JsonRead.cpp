/*
 * Measures the nesting of a JSON text in one pass before nlohmann parses it, so a text that is too
 * deep is refused without building a value.
 */
#include "engine/core/JsonRead.h"

namespace eng {

std::size_t FindTooDeep(std::string_view text, int maxDepth) {
    int depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            // Skips the escaped character, so an escaped quote does not end the string.
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            // With maxDepth 2, the text [[[ returns 2, the offset of the third bracket.
            if (++depth > maxDepth) return i;
        } else if (c == ']' || c == '}') {
            // A stray closer leaves the depth at 0; reporting it is left to the parser.
            if (depth > 0) --depth;
        }
    }
    return std::string_view::npos;
}

std::string TooDeepMessage(int maxDepth) {
    return "nested deeper than " + std::to_string(maxDepth) + " levels";
}

nlohmann::json ParseJson(std::string_view text) {
    if (std::size_t at = FindTooDeep(text); at != std::string_view::npos)
        throw nlohmann::json::parse_error::create(101, at + 1, TooDeepMessage(), nullptr);
    return nlohmann::json::parse(text);
}

}  // namespace eng
