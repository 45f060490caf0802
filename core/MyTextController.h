#pragma once
// The second typewriter: plain blocks of strings without speaker pictures (story screen, raid car, talking
// follower). Polled once per frame for the text to show and advanced by taps, with the colour-tag repair of
// TextController. Differences: the speed is ms per character (no factor) and 0 disables typing; one close
// action for the whole queue, run once when the last block ends; looping restarts a block at its first
// row; End keeps the queue. The text operations read the first block: call them only while IsInit() is
// false.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/Timer.h"

class MyTextController {
public:
    MyTextController() = default;

    /// Appends the block, replaces the typing settings for the whole queue, adds the close action to the
    /// combined one and restarts the first block at row 0; returns the shown text.
    std::string DisplayTextInit(std::vector<std::string> textList,
                                std::optional<int> textSpeed = std::nullopt,
                                std::function<void()> textWindowCloseAction = {},
                                std::optional<float> autoNextTime = std::nullopt, bool insertSpace = false,
                                bool loopFlag = false);
    /// Appends a block and adds its close action; nothing else changes.
    void AddDisplayText(std::vector<std::string> textList, std::function<void()> textWindowCloseAction = {});

    std::optional<std::string> DisplayText();
    std::optional<std::string> OnClick_NextButton();
    std::string OnClick_BackButton();
    void Pause();
    void Restart();
    /// Drops both timers; the queue stays; no pause is left behind.
    void End();

    /// The first block has a row after the current one.
    bool IsNowTextNext() const;
    /// The queue is empty.
    bool IsInit() const { return textList.empty(); }

    int DisplayTextIndex = 0;

private:
    bool isTyping() const { return displayTextTimer != nullptr; }
    void startTyping();
    std::string shownText() const;
    const std::string& currentRow() const;
    size_t rowLength() const;

    std::unique_ptr<Timer> displayTextTimer;
    std::unique_ptr<Timer> autoNextTimer;
    int displayCharacterCount = 1;
    std::vector<std::vector<std::string>> textList;
    bool pauseFlag = false;
    std::optional<int> textSpeed;
    std::optional<float> autoNextTime;
    bool insertSpace = false;
    bool loopFlag = false;
    std::vector<std::function<void()>> textWindowCloseAction;
};
