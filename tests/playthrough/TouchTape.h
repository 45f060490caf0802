#pragma once
// The touches a test's hand feeds, written as a touch script (the format of --touches) when the environment
// variable ZOMBIE_RECORD_TOUCHES names a file: a scripted play saved, to be replayed headless or in a window.
// Each line carries the frame in which the engine will see the event (the frame about to run) and the
// position written in full, so the replay feeds the very same touches.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/core/Math.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/Touch.h"

namespace playthrough {

class TouchTape {
public:
    /// The tape of this run: open while ZOMBIE_RECORD_TOUCHES names a file and Stop was not called.
    static TouchTape& Instance() {
        static TouchTape tape;
        return tape;
    }
    bool Recording() const { return file_ != nullptr; }
    /// A line of comment at the head of the script.
    void Comment(const std::string& text) {
        if (file_) std::fprintf(file_, "# %s\n", text.c_str());
    }
    void Write(int finger, eng::TouchPhase phase, eng::Vec2 at) {
        if (!file_) return;
        std::fprintf(file_, "%lld %d %s %.9g %.9g\n", eng::Time::frameCount() + 1, finger,
                     eng::TouchPhaseName(phase), at.x, at.y);
    }
    /// Ends the recording (the rest of the run is not part of the script).
    void Stop() {
        if (file_) std::fclose(file_);
        file_ = nullptr;
    }

private:
    TouchTape() {
        const char* path = std::getenv("ZOMBIE_RECORD_TOUCHES");
        if (!path || !*path) return;
        file_ = std::fopen(path, "w");
        if (!file_) std::fprintf(stderr, "ZOMBIE_RECORD_TOUCHES: cannot write %s\n", path);
    }
    ~TouchTape() { Stop(); }
    std::FILE* file_ = nullptr;
};

/// What the hand feeds: the engine's input, and the tape when one is recording.
inline void Feed(int finger, eng::TouchPhase phase, eng::Vec2 at) {
    eng::Input::FeedPointer(finger, phase, at);
    TouchTape::Instance().Write(finger, phase, at);
}

}  // namespace playthrough
