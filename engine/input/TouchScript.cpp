/*
 * Reads touch events from text and replays them into Input by frame number. Parse works in two
 * passes: it first checks each line by itself, then sorts the survivors by frame and checks that
 * each finger's presses and lifts make sense in time order. Problems are logged and kept in
 * errors_ without stopping the parse. FeedUpTo then walks events_ with the next_ cursor, so each
 * event is fed once.
 */
#include "engine/input/TouchScript.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <map>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/device/Device.h"
#include "engine/input/Input.h"

namespace eng {
namespace {
template <class T>
bool parseInt(const std::string& s, T& out) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    // The whole word must be consumed, so "12a" fails instead of passing as 12; a number too large
    // for T fails through ec.
    return ec == std::errc() && p == s.data() + s.size();
}

bool parseFloat(const std::string& s, float& out) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    // from_chars accepts "inf" and "nan", which would spoil later position arithmetic, hence the
    // finite check.
    return ec == std::errc() && p == s.data() + s.size() && std::isfinite(out);
}
}  // namespace

TouchScript TouchScript::Load(const std::string& file) {
    auto text = Device::ReadFile(file);
    if (!text) {
        TouchScript s;
        s.errors_.push_back(file + ": the touch script cannot be read");
        LogError(s.errors_.back());
        return s;
    }
    return Parse(*text, file);
}

TouchScript TouchScript::Parse(const std::string& text, const std::string& file) {
    TouchScript s;
    std::istringstream in(text);
    std::string lineText;
    int lineNo = 0;
    auto bad = [&](int line, const std::string& what) {
        s.errors_.push_back(file + ":" + std::to_string(line) + ": " + what);
        LogError(s.errors_.back());
    };
    std::vector<TouchScriptEvent> parsed;
    while (std::getline(in, lineText)) {
        ++lineNo;
        // getline strips only the newline, so a file with CRLF line ends would leave a carriage
        // return in the quoted error text.
        if (!lineText.empty() && lineText.back() == '\r') lineText.pop_back();
        std::istringstream ls(lineText);
        std::vector<std::string> f;
        for (std::string w; ls >> w;) f.push_back(w);
        if (f.empty() || f[0][0] == '#') continue;
        if (f.size() != 5) {
            bad(lineNo, "expected 'frame finger phase x y', got '" + lineText + "'");
            continue;
        }
        TouchScriptEvent e;
        e.line = lineNo;
        if (!parseInt(f[0], e.frame) || e.frame < 1) {
            bad(lineNo, "frame '" + f[0] + "' is not a whole number from 1");
            continue;
        }
        if (!parseInt(f[1], e.finger) || e.finger < 0) {
            bad(lineNo, "finger '" + f[1] + "' is not a whole number from 0");
            continue;
        }
        if (!ParseTouchPhase(f[2], e.phase)) {
            bad(lineNo, "unknown phase '" + f[2] + "' (Began, Moved, Stationary, Ended or Canceled)");
            continue;
        }
        if (!parseFloat(f[3], e.position.x) || !parseFloat(f[4], e.position.y)) {
            bad(lineNo, "position '" + f[3] + " " + f[4] + "' is not two numbers");
            continue;
        }
        parsed.push_back(e);
    }
    // Sorting comes before the finger check because lines may stand in any frame order; stability
    // keeps a Began ahead of a Moved written after it for the same frame.
    std::stable_sort(parsed.begin(), parsed.end(), [](auto& a, auto& b) { return a.frame < b.frame; });
    // Each finger must go down before it moves or lifts, and lift before it goes down again.
    std::map<int, bool> down;
    for (auto& e : parsed) {
        // A finger not seen before gets a false entry here, so it starts as up.
        bool isDown = down[e.finger];
        if (e.phase == TouchPhase::Began && isDown) {
            bad(e.line, "finger " + std::to_string(e.finger) + " goes down again without lifting");
            continue;
        }
        if (e.phase != TouchPhase::Began && !isDown) {
            bad(e.line, std::string(TouchPhaseName(e.phase)) + " of finger " + std::to_string(e.finger) +
                            ", which is not down");
            continue;
        }
        // Only accepted events change the state. Began at frame 1, Ended at 5 and Moved at 7 drops
        // the last, since the finger is up by then.
        down[e.finger] =
            e.phase == TouchPhase::Began || e.phase == TouchPhase::Moved || e.phase == TouchPhase::Stationary;
        s.events_.push_back(e);
    }
    return s;
}

void TouchScript::FeedUpTo(long long frame) {
    // Comparing with <= also catches up on events of frames that were passed over.
    while (next_ < events_.size() && events_[next_].frame <= frame) {
        auto& e = events_[next_++];
        Input::FeedPointer(e.finger, e.phase, e.position);
    }
}

}  // namespace eng
