#pragma once
// The system clipboard (text): SDL's while a window runs; headless runs and tests keep one in
// memory, so copying and pasting behave the same without a display.
#include <string>

namespace eng {

class Clipboard {
public:
    static void SetText(const std::string& utf8);
    /// Empty when the clipboard holds no text.
    static std::string GetText();
    static bool HasText();
};

}  // namespace eng
