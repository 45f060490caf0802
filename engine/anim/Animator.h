#pragma once
// Plays the states of an AnimatorController on its object and the object's children: sprite
// frames (through ISpriteTarget), property tracks and animation events (a named method of the
// object's components, called through SendMessage once per pass). Advances in game time after
// the routines; an animator whose object is inactive does not advance. Like the platform the game
// was made for, an animator that is disabled and enabled again starts over in its default state
// unless keepStateOnDisable is set.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimatorController.h"
#include "engine/anim/IColorTarget.h"
#include "engine/anim/ISpriteTarget.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

namespace eng {

struct AnimatorStateInfo {
    std::string name;
    /// Passes played: 0 at the start, 1 at the end of the first pass, above 1 afterwards (also
    /// for a state that does not loop, which holds its last pose).
    float normalizedTime = 0;
    /// Seconds of one pass.
    float length = 0;
    bool loop = false;
    float speed = 1;
    bool IsName(const std::string& n) const { return name == n; }
};

class Animator : public Component {
public:
    std::shared_ptr<const AnimatorController> controller;
    /// Multiplies every state's speed; 0 freezes the animator.
    float speed = 1;
    /// Advance in real time (a game paused by the time scale does not stop it).
    bool ignoreTimeScale = false;
    bool keepStateOnDisable = false;

    /// Plays (or restarts) a state from normalizedTime (0..1 of its first pass). An unknown state
    /// is logged and changes nothing.
    void Play(const std::string& state, float normalizedTime = 0);
    /// Blends from the current pose into a state over seconds (IsInTransition meanwhile).
    void CrossFade(const std::string& state, float seconds, float normalizedTime = 0);
    bool HasState(const std::string& state) const;
    /// The state playing; during a transition the one being left.
    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer = 0) const;
    /// The state a transition goes to (empty name when there is no transition).
    AnimatorStateInfo GetNextAnimatorStateInfo(int layer = 0) const;
    bool IsInTransition(int layer = 0) const;
    /// Replaces the states; the default state starts.
    void SetController(std::shared_ptr<const AnimatorController> c);

    /// The animator service, once per frame: dt game (or real) seconds.
    void Advance(float dt);

    static void Fields(Schema<Animator>& s) {
        s("controller", &Animator::controller);
        s("speed", &Animator::speed);
        s("ignoreTimeScale", &Animator::ignoreTimeScale);
        s("keepStateOnDisable", &Animator::keepStateOnDisable);
        s.Method("Play", &Animator::playByMessage);
    }

    ~Animator() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class AnimatorSystem;
    struct Target {
        Handle<GameObject> object;
        Handle<ISpriteTarget> sprite;
        Handle<IColorTarget> color;
    };
    struct StateTargets {
        bool resolved = false;
        std::vector<Target> sprites, tracks;
    };
    struct Playing {
        int state = -1;
        /// Seconds since the state began (not wrapped).
        double time = 0;
        /// Not yet advanced: events at the start time fire on the first advance.
        bool fresh = true;
        std::vector<int> frames;
    };

    void playByMessage(const std::string& state) { Play(state); }
    void enter(Playing& p, int state, double time);
    void beginTransition(int state, float seconds, double time);
    Target resolve(const std::string& path, const AnimatorState& s);
    StateTargets& targets(int state);
    /// Fires the events of the state between from and to (seconds since its start); false when an
    /// event changed the state or destroyed the animator.
    bool fireEvents(const AnimatorState& s, double from, double to, bool inclusive);
    /// Poses the state's targets at its time (atEnd: at the end of its pass), blended by weight.
    void apply(Playing& p, float weight, bool atEnd = false);
    float normalized(const Playing& p) const;
    AnimatorStateInfo info(const Playing& p) const;

    Playing cur_, next_;
    bool inTransition_ = false;
    float transitionElapsed_ = 0, transitionLength_ = 0;
    std::vector<std::array<float, 4>> snapshot_;
    std::vector<StateTargets> targets_;
    uint64_t serial_ = 0;
    bool wasDisabled_ = false;
    std::vector<std::string> warned_;
    size_t serviceIndex_ = static_cast<size_t>(-1);
};

}  // namespace eng
