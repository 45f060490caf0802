/*
 * Types out queued blocks of rows one character at a time and steps through them on taps or after
 * a delay. Each poll of DisplayText advances displayCharacterCount when the typing timer elapses,
 * and shownText cuts the current row to that count. The existence of displayTextTimer is the
 * typing state: while it is set a tap completes the row, afterwards a tap moves to the next row,
 * the next block or the end of the queue.
 */
#include "core/MyTextController.h"

#include <algorithm>

#include "core/ColorTagRepair.h"

const std::string& MyTextController::currentRow() const {
    static const std::string empty;
    if (textList.empty()) return empty;
    const auto& block = textList.front();
    // DisplayTextIndex is public, so it is range-checked here; an empty queue, an empty block or a
    // bad index all read as an empty row.
    return DisplayTextIndex >= 0 && DisplayTextIndex < static_cast<int>(block.size())
               ? block[DisplayTextIndex]
               : empty;
}

// Counts UTF-32 characters, not bytes, to match the unit shownText cuts by; characters of colour
// tags count too.
size_t MyTextController::rowLength() const { return ColorTagRepair::FromUtf8(currentRow()).size(); }

void MyTextController::startTyping() {
    // With no speed, speed 0 or an empty row the timer stays null, so the row counts as fully
    // typed at once.
    displayTextTimer.reset();
    if (textSpeed && *textSpeed != 0 && !currentRow().empty())
        displayTextTimer = std::make_unique<Timer>(static_cast<float>(*textSpeed));
}

std::string MyTextController::shownText() const {
    const std::string& row = currentRow();
    if (row.empty()) return "";
    std::u32string full = ColorTagRepair::FromUtf8(row);
    std::u32string shown = full;
    if (textSpeed && *textSpeed != 0)
        shown = full.substr(0, static_cast<size_t>(std::max(displayCharacterCount, 0)));
    // The cut can fall inside a colour tag or between its ends, hence the repair after it and not
    // before.
    shown = ColorTagRepair::Repair(shown);
    // Pads with full-width spaces up to the length of the full row: 4 characters left of 10 get 6
    // spaces.
    if (insertSpace && shown.size() < full.size()) shown.append(full.size() - shown.size(), U'\u3000');
    return ColorTagRepair::ToUtf8(shown);
}

std::string MyTextController::DisplayTextInit(std::vector<std::string> rows, std::optional<int> speed,
                                              std::function<void()> closeAction,
                                              std::optional<float> autoNext, bool insert, bool loop) {
    textList.push_back(std::move(rows));
    textSpeed = speed;
    autoNextTime = autoNext;
    insertSpace = insert;
    loopFlag = loop;
    if (closeAction) textWindowCloseAction.push_back(std::move(closeAction));
    displayCharacterCount = 1;
    DisplayTextIndex = 0;
    startTyping();
    return shownText();
}

void MyTextController::AddDisplayText(std::vector<std::string> rows, std::function<void()> closeAction) {
    textList.push_back(std::move(rows));
    if (closeAction) textWindowCloseAction.push_back(std::move(closeAction));
}

std::optional<std::string> MyTextController::DisplayText() {
    if (isTyping()) {
        if (!pauseFlag && displayTextTimer->CheckElapd()) {
            ++displayCharacterCount;
            // The count starts at 1, so a row of 5 characters ends after 4 elapsed ticks. The
            // delay to the next row starts only here, once typing has run out.
            if (displayCharacterCount >= static_cast<int>(rowLength())) {
                displayTextTimer.reset();
                if (autoNextTime) autoNextTimer = std::make_unique<Timer>(*autoNextTime);
            }
        }
        return shownText();
    }
    if (autoNextTimer && autoNextTimer->CheckElapd()) {
        // Cleared first, so one expiry advances the text once.
        autoNextTimer.reset();
        return OnClick_NextButton();
    }
    return currentRow();
}

std::optional<std::string> MyTextController::OnClick_NextButton() {
    if (isTyping()) {
        displayCharacterCount = static_cast<int>(rowLength());
        displayTextTimer.reset();
        return shownText();
    }
    if (IsNowTextNext()) {
        displayCharacterCount = 1;
        ++DisplayTextIndex;
        startTyping();
        return shownText();
    }
    // A looping block stays at the front and replays from row 0 below; otherwise it is dropped and
    // the next block takes its place.
    if (!loopFlag && !textList.empty()) textList.erase(textList.begin());
    if (textList.empty()) {
        // Taken out before running, so an action that queues new text keeps its own close action.
        auto actions = std::move(textWindowCloseAction);
        textWindowCloseAction.clear();
        for (auto& a : actions) a();
        // No value tells the caller that the queue had ended, even if a close action has just
        // queued new text.
        return std::nullopt;
    }
    displayCharacterCount = 1;
    DisplayTextIndex = 0;
    startTyping();
    return shownText();
}

std::string MyTextController::OnClick_BackButton() {
    // Goes back within the current block only; on row 0 the text stays as it is.
    if (DisplayTextIndex > 0) {
        displayCharacterCount = 1;
        --DisplayTextIndex;
        displayTextTimer.reset();
        startTyping();
    }
    return shownText();
}

void MyTextController::Pause() {
    if (isTyping()) {
        // The flag is set only while a row is typing, and DisplayText then doesn't poll the timer;
        // the delay to the next row is paused on its own below.
        pauseFlag = true;
        displayTextTimer->Pause();
    }
    if (autoNextTimer) autoNextTimer->Pause();
}

void MyTextController::Restart() {
    if (pauseFlag && isTyping()) {
        pauseFlag = false;
        displayTextTimer->Restart();
    }
    if (autoNextTimer) autoNextTimer->Restart();
}

void MyTextController::End() {
    displayTextTimer.reset();
    autoNextTimer.reset();
    pauseFlag = false;  // a pause of the ended text must not hold the next one
}

bool MyTextController::IsNowTextNext() const {
    // For a block of 3 rows this is true at index 0 and 1 and false at 2; an empty block gives
    // false, so a tap moves past it.
    return !textList.empty() && DisplayTextIndex + 1 < static_cast<int>(textList.front().size());
}
