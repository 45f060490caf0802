#pragma once
// Developer tool: while it lives, every error written to the log is passed to DisplayLogAction (when set)
// as "<color=red>message</color>\n" followed by the stack trace (none is kept: empty). Other messages are
// ignored. The action runs on the thread that logged.
#include <functional>
#include <string>

class DebugLog {
public:
    DebugLog();
    ~DebugLog();
    DebugLog(const DebugLog&) = delete;
    DebugLog& operator=(const DebugLog&) = delete;

    std::function<void(const std::string&)> DisplayLogAction;

private:
    int listener = 0;
};
