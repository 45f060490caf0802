#pragma once
// Keeps the rich-text colour tags of a partly typed row well formed, so a text window never shows a
// half-typed tag or leaves a colour open. Shared by TextController and MyTextController. Works on code
// points (one per character the window counts).
#include <string>

class ColorTagRepair {
public:
    ColorTagRepair() = delete;

    /// The repaired text: "<br>" becomes "\r\n"; a half-typed opening tag is cut off; an opened colour
    /// gets the rest of its closing tag appended.
    static std::u32string Repair(const std::u32string& text);

    /// Places where word occurs, each search starting one character after the previous match.
    static int Occurrences(const std::u32string& value, const std::u32string& word);
    /// The shortest end of value that is a beginning of word; "" when none.
    static std::u32string TailPart(const std::u32string& value, const std::u32string& word);
    /// The first piece of value (from some start, as long as word or up to the end) that is a beginning of
    /// word; "" when none.
    static std::u32string HeadPart(const std::u32string& value, const std::u32string& word);

    static std::u32string FromUtf8(const std::string& s);
    static std::string ToUtf8(const std::u32string& s);
};
