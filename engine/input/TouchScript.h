#pragma once
// The touch script of --touches FILE (headless, or replayed in a window): one touch event per line,
//   frame finger phase x y
// frame from 1 (the frame in which the event is seen), finger id from 0, phase one of Began,
// Moved, Stationary, Ended, Canceled, position in canvas units. Blank lines and lines starting
// with '#' are skipped. A bad line (wrong fields, or a finger that moves or lifts without being
// down, or goes down twice) is reported with the file and line number and skipped.
#include <string>
#include <vector>

#include "engine/input/Touch.h"

namespace eng {

struct TouchScriptEvent {
    long long frame = 1;
    int finger = 0;
    TouchPhase phase = TouchPhase::Began;
    Vec2 position;
    int line = 0;
};

class TouchScript {
public:
    /// Reads a script file; a missing or unreadable file is reported and yields no events.
    static TouchScript Load(const std::string& file);
    /// Parses script text; file names the source in messages.
    static TouchScript Parse(const std::string& text, const std::string& file);

    /// The good events, ordered by frame (lines of one frame keep their order).
    const std::vector<TouchScriptEvent>& events() const { return events_; }
    /// One message per bad line, "file:line: what".
    const std::vector<std::string>& errors() const { return errors_; }

    /// Feeds the events of that frame (and any earlier ones not fed yet) to Input.
    void FeedUpTo(long long frame);

private:
    std::vector<TouchScriptEvent> events_;
    std::vector<std::string> errors_;
    size_t next_ = 0;
};

}  // namespace eng
