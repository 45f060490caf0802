#pragma once
// Types the rows of a message window character by character at a set speed (one character per
// TextSpeed x 1.5 ms, at most one per DisplayText call), completes a row or moves to the next on a tap,
// advances by itself after AutoNextTime ms when asked to, runs a block's close action after its last row,
// and keeps colour tags well formed while a row is only partly shown. Draws nothing: the owner calls
// DisplayText once per frame and shows the result. The operations that read the current block need a
// queued block (ask IsDisplay first).
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/TextSentencesData.h"
#include "core/Timer.h"

class TextController {
public:
    /// textSpeed <= 0 is stored as none (rows appear whole). A given list becomes the queue and its first
    /// block's current row starts typing at once (the list must hold at least one block).
    explicit TextController(std::optional<std::vector<TextSentencesData>> textDataList = std::nullopt,
                            std::optional<int> textSpeed = std::nullopt,
                            std::optional<float> autoNextTime = std::nullopt, bool isInsertSpace = false,
                            bool isLoop = false, bool isWaitNext = false);

    /// Appends; when the queue now holds just this block, its current row starts typing.
    void AddTextData(TextSentencesData block);
    void InsertTextData(TextSentencesData block, int index);

    /// The text to show this frame (advances the typing); none when there is nothing to show.
    std::optional<std::string> DisplayText();
    /// The tap on the window: completes the row being typed, or goes to the next row or block; none when
    /// the queue ran out or the controller waits for the owner (IsWaitNext).
    std::optional<std::string> OnClick_NextButton();
    /// Back one row (nothing on row 0); returns the shown text.
    std::string OnClick_BackButton();
    void Pause();
    void Restart();
    /// Drops both timers and empties the queue; no pause is left behind.
    void End();

    /// The first queued block (the one shown).
    TextSentencesData& DisplayData() { return *TextDataList.front(); }
    bool IsDisplay() const { return !TextDataList.empty(); }

    std::vector<std::shared_ptr<TextSentencesData>> TextDataList;
    std::optional<int> TextSpeed;
    std::optional<float> AutoNextTime;
    bool IsInsertSpace = false;
    bool IsLoop = false;
    int DisplayCharacterCount = 1;
    std::unique_ptr<Timer> DisplayTextTimer;
    std::unique_ptr<Timer> AutoNextTimer;
    bool IsPause = false;
    bool IsWaitNext = false;
    bool IsWaitingNext = false;

private:
    void startTyping();
    std::string shownText();
    const std::string& currentRowText();
};
