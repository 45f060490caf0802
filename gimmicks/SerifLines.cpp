/*
 * Looks up text rows in the app's database and reduces them to what a stage object can show.
 * FirstLine builds on FirstSpeech, which never returns an empty list, so taking its front element
 * needs no further check.
 */
#include "gimmicks/SerifLines.h"

#include "core/AppData.h"
#include "engine/core/Log.h"

namespace serif_lines {

std::optional<std::vector<std::string>> FirstSpeech(int serifId) {
    AppData* app = AppData::Instance();
    if (!app) return std::nullopt;
    auto serif = app->Db().GetSerifByKey(serifId);
    if (!serif) {
        eng::LogError("m_serif [serif_id=", serifId, "]: no such text");
        return std::nullopt;
    }
    auto it = serif->SerifList.find(0);
    if (it == serif->SerifList.end() || it->second.empty()) return std::nullopt;
    return it->second;
}

std::optional<std::string> FirstLine(int serifId) {
    auto speech = FirstSpeech(serifId);
    if (!speech) return std::nullopt;
    return speech->front();
}

namespace {
/// The length in UTF-16 units: a character beyond the basic plane (4 bytes in UTF-8) counts twice.
size_t utf16Length(const std::string& s) {
    size_t n = 0;
    for (unsigned char c : s) {
        // Continuation bytes (10xxxxxx) belong to a character already counted at its lead byte.
        if ((c & 0xC0) == 0x80) continue;
        n += c >= 0xF0 ? 2 : 1;
    }
    return n;
}
}  // namespace

// Two characters of 4 bytes each make 4 units and are padded; three make 6 and are not.
std::string PadSignText(const std::string& text) { return utf16Length(text) <= 4 ? " " + text + " " : text; }

}  // namespace serif_lines
