#pragma once
// The definition of one tween, copied by the tween service when the tween starts. Options are
// named after the keys the game's data uses ("time", "easetype", "oncomplete", ...):
//
//   eng::Tween::MoveTo(knob, {.x = 9, .time = 1, .islocal = true});
//   eng::Tween::ValueTo(&gameObject(), {.from = 0, .to = 1, .time = 0.833f, .easetype =
//   eng::EaseType::EaseOutCirc,
//                                       .looptype = eng::LoopType::PingPong, .onupdate =
//                                       "updatecomboTextA"});
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "engine/core/Math.h"
#include "engine/resources/FieldCodec.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/tween/Ease.h"

namespace eng {

class AudioSource;

struct TweenArgs {
    // Targets (move, scale, rotate) and amounts (by, shake, punch): a whole vector, or axis by axis;
    // an axis given by x / y / z overrides the vector, an axis given by neither keeps its value.
    std::optional<float> x{}, y{}, z{};
    std::optional<Vec3> position{}, scale{}, rotation{}, amount{};
    /// Value tweens run from `from` to `to`.
    float from = 0, to = 0;
    /// Colour tweens: the colour (ColorTo) and / or the alpha (FadeTo, or ColorTo's alpha).
    std::optional<Color> color{};
    std::optional<float> alpha{};
    /// Audio tweens: target volume and pitch of `audiosource` (default: the object's own source).
    std::optional<float> volume{}, pitch{};
    Handle<AudioSource> audiosource{};

    /// Seconds per pass; with `speed` set (units per second) the time follows from the distance.
    float time = 1;
    std::optional<float> speed{};
    /// Seconds before the tween starts; its start values are read when the delay is over.
    float delay = 0;
    EaseType easetype = EaseType::EaseOutExpo;
    LoopType looptype = LoopType::None;
    /// Move and rotate in the parent's space instead of the world's.
    bool islocal = false;
    /// Advance in real time (a paused game, timeScale 0, does not stop it).
    bool ignoretimescale = false;
    /// Colour tweens also tint the children's colour targets.
    bool includechildren = false;
    /// Tweens can be stopped by this name.
    std::string name{};

    // Callbacks by method name: SendMessage on the target object (default: the tweened object).
    // onupdate gets the current value (value tweens) or the eased progress; oncomplete runs at the
    // end of every pass (a looping tween reports each pass) with oncompleteparams.
    std::string onstart{}, onupdate{}, oncomplete{};
    Handle<GameObject> onstarttarget{}, onupdatetarget{}, oncompletetarget{};
    MessageArg onstartparams{}, oncompleteparams{};

    // Plain callables, run before the method-name callbacks of the same moment.
    std::function<void()> onStartAction{};
    std::function<void(float)> onUpdateAction{};
    std::function<void()> onCompleteAction{};
};

/// Templates may carry tween definitions: an object with the keys above (vectors as arrays,
/// colours as "#RRGGBB[AA]", easetype / looptype by name, callbacks by method name on the
/// tweened object; targets and plain callables are set by code).
template <>
struct FieldCodec<TweenArgs> {
    static TweenArgs Parse(const nlohmann::json& j, const FieldContext& c);
};

}  // namespace eng
