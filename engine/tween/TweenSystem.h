#pragma once
// The tween service: owns every running tween and advances them once per frame after the
// routines (engine/tween/Tween.h is the interface game code uses). A tween belongs to one object:
// it does not advance while that object is inactive or while it is paused, and it ends silently
// (no callbacks) once the object is destroyed.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/app/EngineSystem.h"
#include "engine/tween/TweenArgs.h"

namespace eng {

class Engine;
class GameObject;

/// Kinds of tween, for stopping, pausing and counting by kind.
enum class TweenType { Value, Move, Scale, Rotate, Color, Audio, Shake, Punch };

/// What one tween does to its object.
enum class TweenOp : uint8_t {
    ValueTo,
    MoveTo,
    MoveBy,
    MoveFrom,
    ScaleTo,
    ScaleBy,
    ScaleFrom,
    RotateTo,
    RotateBy,
    RotateFrom,
    ColorTo,
    ColorFrom,
    FadeTo,
    FadeFrom,
    AudioTo,
    ShakePosition,
    ShakeScale,
    ShakeRotation,
    PunchPosition,
    PunchScale,
    PunchRotation,
};

TweenType TweenTypeOf(TweenOp op);

/// Identifies one tween for as long as it runs; 0 is no tween.
using TweenId = uint64_t;

/// Which tweens of an object an operation applies to.
struct TweenFilter {
    std::optional<TweenType> type;
    std::optional<std::string> name;
    bool includeChildren = false;
};

class TweenSystem : public EngineSystem {
public:
    explicit TweenSystem(Engine& engine);
    ~TweenSystem() override;

    /// The service of the running engine, or nullptr.
    static TweenSystem* Current();

    /// Starts a tween on obj (copied args); 0 when obj is null.
    TweenId Start(GameObject* obj, TweenOp op, const TweenArgs& args);

    /// Stopped tweens keep the values they reached and call nothing. obj null: every object.
    void Stop(GameObject* obj, const TweenFilter& filter = {});
    void Pause(GameObject* obj, const TweenFilter& filter = {});
    void Resume(GameObject* obj, const TweenFilter& filter = {});
    /// Tweens of obj not yet ended (paused ones included).
    int Count(GameObject* obj, const TweenFilter& filter = {}) const;
    /// Whether obj has a tween that is not paused.
    bool IsRunning(GameObject* obj, const TweenFilter& filter = {}) const;

    bool IsAlive(TweenId id) const;
    void Stop(TweenId id);
    /// Every tween not yet ended, all objects.
    size_t activeCount() const;

    void AfterRoutines() override;
    void Shutdown() override;

    struct State;

private:
    template <class F>
    void forMatching(GameObject* obj, const TweenFilter& filter, F&& f) const;
    void advance(State& s, GameObject& obj, float dt);
    void begin(State& s, GameObject& obj);
    void apply(State& s, GameObject& obj, float progress);
    void finish(State& s);

    std::vector<std::unique_ptr<State>> tweens_;
    size_t dead_ = 0;
    TweenId nextId_ = 0;
    bool advancing_ = false;
};

}  // namespace eng
