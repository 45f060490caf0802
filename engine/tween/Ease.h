#pragma once
// Easing curves and loop kinds of the tween service.
#include <string>

namespace eng {

enum class EaseType {
    Linear,
    Spring,
    EaseInQuad,
    EaseOutQuad,
    EaseInOutQuad,
    EaseInCubic,
    EaseOutCubic,
    EaseInOutCubic,
    EaseInQuart,
    EaseOutQuart,
    EaseInOutQuart,
    EaseInQuint,
    EaseOutQuint,
    EaseInOutQuint,
    EaseInSine,
    EaseOutSine,
    EaseInOutSine,
    EaseInExpo,
    EaseOutExpo,
    EaseInOutExpo,
    EaseInCirc,
    EaseOutCirc,
    EaseInOutCirc,
    EaseInBack,
    EaseOutBack,
    EaseInOutBack,
    EaseInBounce,
    EaseOutBounce,
    EaseInOutBounce,
    EaseInElastic,
    EaseOutElastic,
    EaseInOutElastic,
    /// Out and back: 0 at both ends, peaking at 1 early on (the curve of the punch tweens).
    Punch,
};

/// None: one pass. Loop: start again from the beginning. PingPong: there and back, for ever.
enum class LoopType { None, Loop, PingPong };

/// The eased fraction for t in 0..1: 0 at t = 0 and 1 at t = 1 (Punch: 0 at both ends); Back,
/// Elastic and Spring overshoot on the way.
float Ease(EaseType type, float t);

/// Names as templates write them: "easeOutExpo" or "EaseOutExpo", "linear", "spring", "punch";
/// loop types "none", "loop", "pingPong". False when the name is unknown.
bool ParseEaseType(const std::string& name, EaseType& out);
bool ParseLoopType(const std::string& name, LoopType& out);
const char* EaseTypeName(EaseType type);

}  // namespace eng
