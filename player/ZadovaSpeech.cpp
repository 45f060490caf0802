// The follower's speech balloon: group 0 calls for help before the rescue, group 1 thanks after it. With
// text speed 0 whole lines change every 500 ms; otherwise a line is typed one character per text-speed ms
// (the characters not yet shown stand as ideographic spaces, so the balloon keeps its size) and the next
// line follows 500 ms after the last character.
#include <algorithm>

#include "core/AppData.h"
#include "core/GameFormat.h"
#include "engine/ui/ToggleGroup.h"  // before the controller: Toggle.h needs the group complete
#include "player/Zadova.h"
#include "stage/IStage.h"

namespace {
// Without an AppData instance this reads as 0, which selects whole-line mode.
int textSpeed() {
    AppData* app = AppData::Instance();
    return app ? app->SaveData().TextSpeed() : 0;
}

/// The UTF-8 characters of a line.
std::vector<std::string> characters(const std::string& s) {
    std::vector<std::string> out;
    for (size_t i = 0; i < s.size();) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        // The lead byte gives the length: the bytes 41 E3 81 82 split into 1 + 3 and yield two
        // characters. A sequence cut off at the end is still taken, because substr stops there.
        const size_t n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        out.push_back(s.substr(i, n));
        i += n;
    }
    return out;
}
}  // namespace

// Null when there is no speech data or no group for the current pattern; otherwise it points into
// serifData's own list.
const std::vector<std::string>* Zadova::currentGroup() const {
    if (!serifData) return nullptr;
    auto it = serifData->SerifList.find(textDisplayTimingPattern);
    return it == serifData->SerifList.end() ? nullptr : &it->second;
}

void Zadova::showBalloon(bool show) {
    if (auto* frame = helpTextFrame.Get()) frame->gameObject().SetActive(show);
}

std::string Zadova::balloonText() const {
    const auto* group = currentGroup();
    if (!group || nowHelpTextIndex < 0 || nowHelpTextIndex >= static_cast<int>(group->size())) return "";
    const std::string& line = (*group)[static_cast<size_t>(nowHelpTextIndex)];
    if (line.empty() || textSpeed() == 0) return line;
    const auto chars = characters(line);
    // The count is raised to 0 before the cast, since a negative int would become a huge size_t.
    // With 5 characters and a count of 2, two are shown and three spaces follow.
    const size_t shown = std::min(chars.size(), static_cast<size_t>(std::max(0, displayCharacterCount)));
    std::string out;
    for (size_t i = 0; i < chars.size(); ++i) out += i < shown ? chars[i] : "\u3000";
    return out;
}

void Zadova::checkDisplayText() {
    const auto* group = currentGroup();
    // A group holding one empty line means silence. The size is tested first, so front() is not
    // called on an empty group.
    const bool shown = group && !(group->size() == 1 && group->front().empty());
    if (!shown) {
        showBalloon(false);
        displayTextTimer.reset();
        displayTextIntervalTimer.reset();
        return;
    }
    // The group was found, so serifData is set here. These lines go to the stage's text window as
    // a whole group instead of to the balloon.
    if (textDisplayTimingPattern == 1 && serifData->StopGameFlag) {
        showBalloon(false);
        displayTextTimer.reset();
        displayTextIntervalTimer.reset();
        if (IStage* gc = gameController.Get()) {
            const auto faces = SpriteColors();
            gc->DisplayTextWindow(
                TextSentencesData(*group, std::vector<SpriteColor>(faces.begin(), faces.end())), false);
        }
        return;
    }
    const int s = textSpeed();
    if (s == 0) {
        displayTextTimer.reset();
        displayTextIntervalTimer.emplace(TEXT_INTERVAL_TIME);
    } else {
        displayTextTimer.emplace(static_cast<float>(s));
        displayTextIntervalTimer.reset();
        // Must precede balloonText() below, which reads the count: the first character appears at
        // once, without waiting for the timer.
        displayCharacterCount = 1;
    }
    if (auto* text = helpText.Get()) text->text = balloonText();
    showBalloon(true);
}

// Moves the speech on when a timer has run out. The typing timer is set while characters are being
// added, the interval timer while a finished line stands. A 3-character line at speed 50 shows 1
// character at once, all 3 after 100 ms, and gives way at 600 ms.
void Zadova::displayTextValue() {
    const auto* group = currentGroup();
    if (!group) return;
    const int s = textSpeed();
    bool changed = false;
    bool shown = true;
    if (displayTextTimer && displayTextTimer->CheckElapd()) {
        displayCharacterCount += 1;
        const std::string& line = nowHelpTextIndex < static_cast<int>(group->size())
                                      ? (*group)[static_cast<size_t>(nowHelpTextIndex)]
                                      : "";
        if (displayCharacterCount >= static_cast<int>(characters(line).size())) {
            displayTextTimer.reset();
            displayTextIntervalTimer.emplace(TEXT_INTERVAL_TIME);
        }
        if (auto* text = helpText.Get()) text->text = balloonText();
        return;
    }
    if (displayTextIntervalTimer && displayTextIntervalTimer->CheckElapd()) {
        displayCharacterCount = 1;
        nowHelpTextIndex += 1;
        changed = true;
        if (nowHelpTextIndex >= static_cast<int>(group->size())) {
            // Past the last line, group 0 with LoopFlag starts over; otherwise the index stays at
            // the group's size, for which balloonText() gives an empty string.
            if (textDisplayTimingPattern == 0 && serifData->LoopFlag)
                nowHelpTextIndex = 0;
            else
                shown = false;
        }
    }
    if (!changed) return;
    if (!shown) {
        showBalloon(false);
        displayTextTimer.reset();
        displayTextIntervalTimer.reset();
        return;
    }
    if (auto* text = helpText.Get()) text->text = balloonText();
    // At speed 0 the interval timer stays set for the next line; otherwise typing takes its place.
    if (s > 0) {
        displayTextTimer.emplace(static_cast<float>(s));
        displayTextIntervalTimer.reset();
    }
}
