#pragma once
// The text rules of the follower colour tool: a tint as six hexadecimal digits RRGGBB, and the line a card
// copies to the clipboard (area:sequence:image:hair R:G:B:clothes R:G:B:hint). The hint is free text from
// the master data: a backslash, a colon or a line break in it is written as \\, \: or \n (\r for a carriage
// return), so every copied line keeps ten fields and one line per follower.
#include <array>
#include <string>

namespace DontBuilds {

using Rgb = std::array<int, 3>;

/// The text left-padded with "0" to six characters, read as R, G, B. Throws std::invalid_argument with
/// "16進数にはできません　R : " and the first two characters when a piece is not hexadecimal (or the text
/// is longer than six).
Rgb ParseHexColor(const std::string& text);
/// Lowercase RRGGBB of channels 0..255 (clamped).
std::string ToHexColor(const Rgb& rgb);
/// The hint with backslashes, colons and line breaks escaped.
std::string EscapeHint(const std::string& hint);
std::string CommitLine(int areaId, int sequenceNo, int imageId, const Rgb& hair, const Rgb& clothes,
                       const std::string& hint);

}  // namespace DontBuilds
