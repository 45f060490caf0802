#pragma once
// The game played from its first screen, for tests: each frame a player looks at what is up (the terms, the
// title, the menu, the stage selection, the character choice, the one-time stick question, a tutorial
// image, the stage itself, the result) and answers with a tap through the hand, or with the scripted
// player's touches inside a stage. Which stage to open next is the walk's errand; everything else is
// answered as it comes.
#include <cstdint>
#include <string>

#include "engine/app/HeadlessHarness.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"
#include "tests/playthrough/Hand.h"
#include "tests/playthrough/ScriptedPlayer.h"

class GameController;

namespace playthrough {

/// The seed of the game and of the scripted player: 26, or ZOMBIE_PLAYTHROUGH_SEED to play another game.
uint64_t Seed();

class PlayWalk {
public:
    PlayWalk(eng::HeadlessHarness& harness, uint64_t seed) : harness_(harness), player_(hand_, seed) {}

    /// The stage the menus lead to (area, stage).
    void Aim(int area, int stage) {
        area_ = area;
        stage_ = stage;
    }
    /// One frame: the answer to what is up, then the frame itself.
    void Frame();
    /// Frames until done() holds (checked before each frame), at most maxFrames; whether it held.
    template <class F>
    bool Until(F&& done, long long maxFrames) {
        for (long long i = 0; i < maxFrames; ++i) {
            if (done()) return true;
            Frame();
        }
        return done();
    }
    /// The frames run by this walk (game time at the frame rate).
    long long Frames() const { return frames_; }
    const ScriptedPlayer& Player() const { return player_; }
    /// The play controller of the game scene that is up, or nullptr.
    static GameController* Play();

private:
    void answer();
    void answerTitle();
    void answerStageSelection();
    void answerGameScene(GameController& gc);
    void tap(const eng::GameObject& object);
    bool tapButton(const std::string& method, std::optional<int> arg = std::nullopt);

    eng::HeadlessHarness& harness_;
    Hand hand_;
    ScriptedPlayer player_;
    int area_ = 1, stage_ = 1;
    long long frames_ = 0;
    long long lastTap_ = -1000;
    std::string scene_;
    eng::Handle<GameController> play_;
    long long sceneSince_ = 0;
    /// The result's step as last seen, and since when.
    int resultStep_ = -1;
    long long resultStepSince_ = 0;
};

}  // namespace playthrough
