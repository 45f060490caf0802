/*
 * Runs a queue of text blocks as a small state machine, driven by DisplayText every frame and by
 * taps. A live DisplayTextTimer means the front block's row is still being typed; without it the
 * row is complete, and AutoNextTimer may be counting towards the next. Taps and the automatic
 * advance both move on through OnClick_NextButton, so close actions and queue removal happen in
 * one place.
 */
#include "core/TextController.h"

#include <algorithm>

#include "core/ColorTagRepair.h"

TextController::TextController(std::optional<std::vector<TextSentencesData>> textDataList,
                               std::optional<int> textSpeed, std::optional<float> autoNextTime,
                               bool isInsertSpace, bool isLoop, bool isWaitNext)
    : AutoNextTime(autoNextTime), IsInsertSpace(isInsertSpace), IsLoop(isLoop), IsWaitNext(isWaitNext) {
    if (textSpeed && *textSpeed > 0) TextSpeed = textSpeed;
    if (textDataList) {
        for (auto& block : *textDataList)
            TextDataList.push_back(std::make_shared<TextSentencesData>(std::move(block)));
        if (IsDisplay()) startTyping();
    }
}

void TextController::AddTextData(TextSentencesData block) {
    TextDataList.push_back(std::make_shared<TextSentencesData>(std::move(block)));
    if (TextDataList.size() == 1) startTyping();
}

void TextController::InsertTextData(TextSentencesData block, int index) {
    // Clamping turns an index of -1 into the front and one past the end into an append.
    index = std::clamp(index, 0, static_cast<int>(TextDataList.size()));
    TextDataList.insert(TextDataList.begin() + index, std::make_shared<TextSentencesData>(std::move(block)));
    if (TextDataList.size() == 1) startTyping();
}

const std::string& TextController::currentRowText() { return DisplayData().DisplayData().TextData; }

void TextController::startTyping() {
    DisplayTextTimer.reset();
    // Without a speed, or on an empty row, no timer is made, and the other methods then treat the
    // row as complete. A speed of 20 gives a 30 ms timer.
    if (TextSpeed && !currentRowText().empty()) DisplayTextTimer = std::make_unique<Timer>(*TextSpeed * 1.5f);
}

std::string TextController::shownText() {
    const std::string& row = currentRowText();
    if (row.empty()) return "";
    // The row is cut in UTF-32 so that the count means characters and never splits a UTF-8
    // sequence.
    std::u32string full = ColorTagRepair::FromUtf8(row);
    std::u32string shown = full;
    if (TextSpeed) shown = full.substr(0, static_cast<size_t>(std::max(DisplayCharacterCount, 0)));
    // Repair must follow the cut, which can leave a colour tag open or broken.
    shown = ColorTagRepair::Repair(shown);
    // Full-width spaces fill the untyped rest: 4 characters of a 10-character row get 6.
    if (IsInsertSpace && shown.size() < full.size()) shown.append(full.size() - shown.size(), U'\u3000');
    return ColorTagRepair::ToUtf8(shown);
}

std::optional<std::string> TextController::DisplayText() {
    if (IsWaitingNext) {
        IsWaitingNext = false;
        startTyping();
    }
    if (!DisplayTextTimer) {
        if (AutoNextTimer && AutoNextTimer->CheckElapd()) {
            // Dropped before moving on, so that the elapsed timer cannot also turn the following
            // row.
            AutoNextTimer.reset();
            return OnClick_NextButton();
        }
        return currentRowText();
    }
    if (!IsPause && DisplayTextTimer->CheckElapd()) {
        // From a count of 1, a five-character row is complete after four ticks.
        ++DisplayCharacterCount;
        // A row of one character is complete from the start; >= keeps it from typing for ever.
        if (DisplayCharacterCount >= static_cast<int>(ColorTagRepair::FromUtf8(currentRowText()).size())) {
            DisplayTextTimer.reset();
            if (AutoNextTime) AutoNextTimer = std::make_unique<Timer>(*AutoNextTime);
        }
    }
    return shownText();
}

std::optional<std::string> TextController::OnClick_NextButton() {
    // A tap during typing only completes the row; it takes another tap to leave it.
    if (DisplayTextTimer) {
        DisplayCharacterCount = static_cast<int>(ColorTagRepair::FromUtf8(currentRowText()).size());
        DisplayTextTimer.reset();
        return shownText();
    }
    // This shared pointer keeps the block alive if the close action empties the queue, and lets
    // the erase below find it by identity even if the action put other blocks in front.
    std::shared_ptr<TextSentencesData> block = TextDataList.front();
    if (block->Index + 1 < static_cast<int>(block->TextRowDataList.size())) {
        ++block->Index;
        DisplayCharacterCount = 1;
        startTyping();
        return shownText();
    }
    if (block->TextWindowCloseAction) {
        auto action = block->TextWindowCloseAction;  // the action may change the queue
        action();
    }
    if (!IsLoop) std::erase(TextDataList, block);
    // Tested after the action, which may have added blocks or ended the text.
    if (TextDataList.empty()) return std::nullopt;
    DisplayCharacterCount = 1;
    if (IsWaitNext) {
        // The next block stays queued, and its typing starts at the next DisplayText call.
        IsWaitingNext = true;
        return std::nullopt;
    }
    startTyping();
    return shownText();
}

std::string TextController::OnClick_BackButton() {
    TextSentencesData& block = DisplayData();
    if (block.Index > 0) {
        // The earlier row is typed again from its first character rather than shown whole.
        DisplayCharacterCount = 1;
        --block.Index;
        DisplayTextTimer.reset();
        startTyping();
    }
    return shownText();
}

void TextController::Pause() {
    if (DisplayTextTimer) {
        // IsPause is set only while a row is typing; a pending automatic advance is held by its
        // own timer alone.
        IsPause = true;
        DisplayTextTimer->Pause();
    }
    if (AutoNextTimer) AutoNextTimer->Pause();
}

void TextController::Restart() {
    if (IsPause && DisplayTextTimer) {
        IsPause = false;
        DisplayTextTimer->Restart();
    }
    if (AutoNextTimer) AutoNextTimer->Restart();
}

void TextController::End() {
    DisplayTextTimer.reset();
    AutoNextTimer.reset();
    TextDataList.clear();
    IsPause = false;  // a pause of the ended text must not hold the next one
}
