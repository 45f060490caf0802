#pragma once
// The texts of m_serif as the stage objects show them.
#include <optional>
#include <string>
#include <vector>

namespace serif_lines {
/// Every line of the first speech of the row; nothing when the row is missing or the speech empty.
std::optional<std::vector<std::string>> FirstSpeech(int serifId);
/// The first line of the first speech.
std::optional<std::string> FirstLine(int serifId);
/// A sign's text: 4 UTF-16 units or fewer get one space before and after.
std::string PadSignText(const std::string& text);
}  // namespace serif_lines
