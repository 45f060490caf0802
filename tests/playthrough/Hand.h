#pragma once
// A player's hand on the screen, for tests that play the game: taps with one finger and a steering drag with
// another, fed to the engine's input before each frame exactly as the window's touches are (canvas units,
// y up). A tap is down one frame and up the next, with a free frame after it; taps wait their turn.
#include <deque>
#include <optional>

#include "engine/core/Math.h"
#include "engine/input/Input.h"
#include "tests/playthrough/TouchTape.h"

namespace playthrough {

class Hand {
public:
    static constexpr int kTapFinger = 0;
    static constexpr int kStickFinger = 1;
    /// How far from the stick's centre the steering finger is held.
    static constexpr float kStickReach = 80;

    /// Queues a tap at a screen point.
    void Tap(eng::Vec2 at) { taps_.push_back(at); }
    /// Holds the steering finger on the stick at centre, pushed along direction (its length ignored); a zero
    /// direction lifts it.
    void Steer(eng::Vec2 centre, eng::Vec2 direction) {
        if (direction.magnitude() < 1e-3f) {
            Lift();
            return;
        }
        const eng::Vec2 at = centre + direction.normalized() * kStickReach;
        if (!stickDown_) {
            Feed(kStickFinger, eng::TouchPhase::Began, centre);
            stickDown_ = true;
            stickAt_ = centre;
        }
        if (at != stickAt_) Feed(kStickFinger, eng::TouchPhase::Moved, at);
        stickAt_ = at;
    }
    /// Lifts the steering finger.
    void Lift() {
        if (!stickDown_) return;
        Feed(kStickFinger, eng::TouchPhase::Ended, stickAt_);
        stickDown_ = false;
    }
    /// Feeds the tap finger's next event; call once before each frame.
    void BeforeFrame() {
        if (tapDown_) {
            Feed(kTapFinger, eng::TouchPhase::Ended, *tapDown_);
            tapDown_.reset();
            rest_ = true;
            return;
        }
        if (rest_) {
            rest_ = false;
            return;
        }
        if (taps_.empty()) return;
        tapDown_ = taps_.front();
        taps_.pop_front();
        Feed(kTapFinger, eng::TouchPhase::Began, *tapDown_);
    }
    /// Whether a tap is waiting or under way.
    bool Tapping() const { return !taps_.empty() || tapDown_ || rest_; }
    bool Steering() const { return stickDown_; }
    /// Drops the queued taps (a screen changed under them).
    void ForgetTaps() { taps_.clear(); }

private:
    std::deque<eng::Vec2> taps_;
    std::optional<eng::Vec2> tapDown_;
    bool rest_ = false;
    bool stickDown_ = false;
    eng::Vec2 stickAt_;
};

}  // namespace playthrough
