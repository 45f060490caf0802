#pragma once
// The tween library game code calls: one function per kind of tween, each taking the object and
// a TweenArgs definition, and per-object stop / pause / resume / count. Every call is safe on a
// null object (it does nothing, or answers 0 / false).
//
//   eng::Tween::ScaleFrom(timeText, {.scale = eng::Vec3(1.5f, 1.5f, 1), .time = 0.51f});
//   eng::Tween::ShakePosition(flash, {.x = 30, .y = 30, .time = 1, .islocal = true, .oncomplete =
//   "OnShaken"}); eng::Tween::Stop(parent, eng::TweenType::Shake);
#include <string>

#include "engine/tween/TweenArgs.h"
#include "engine/tween/TweenSystem.h"

namespace eng {

class Tween {
public:
    /// From args.from to args.to; the value reaches onupdate / onUpdateAction on every step.
    static TweenId ValueTo(GameObject* obj, const TweenArgs& args);

    /// Position to args.position (or x / y / z), world space unless islocal.
    static TweenId MoveTo(GameObject* obj, const TweenArgs& args);
    /// Position by args.amount (or x / y / z).
    static TweenId MoveBy(GameObject* obj, const TweenArgs& args);
    /// Jumps to args.position and moves back to where the object stood.
    static TweenId MoveFrom(GameObject* obj, const TweenArgs& args);

    /// Local scale to args.scale (or x / y / z).
    static TweenId ScaleTo(GameObject* obj, const TweenArgs& args);
    /// Local scale multiplied by args.amount (or x / y / z; an axis not given keeps its scale).
    static TweenId ScaleBy(GameObject* obj, const TweenArgs& args);
    static TweenId ScaleFrom(GameObject* obj, const TweenArgs& args);

    /// Euler angles (degrees) to args.rotation by the shortest turn on each axis.
    static TweenId RotateTo(GameObject* obj, const TweenArgs& args);
    /// Euler angles plus args.amount degrees (several turns allowed).
    static TweenId RotateBy(GameObject* obj, const TweenArgs& args);
    static TweenId RotateFrom(GameObject* obj, const TweenArgs& args);

    /// Tint of the object's colour targets (with includechildren, its children's too) to
    /// args.color (args.alpha, when given, overrides the alpha).
    static TweenId ColorTo(GameObject* obj, const TweenArgs& args);
    static TweenId ColorFrom(GameObject* obj, const TweenArgs& args);
    /// Alpha of the colour targets to args.alpha, keeping red, green and blue.
    static TweenId FadeTo(GameObject* obj, const TweenArgs& args);
    static TweenId FadeFrom(GameObject* obj, const TweenArgs& args);

    /// Volume (args.volume) and pitch (args.pitch) of args.audiosource, or of the object's own source.
    static TweenId AudioTo(GameObject* obj, const TweenArgs& args);

    /// Random offsets of up to args.amount (or x / y / z), fading out over the time; back at the
    /// start values at the end.
    static TweenId ShakePosition(GameObject* obj, const TweenArgs& args);
    static TweenId ShakeScale(GameObject* obj, const TweenArgs& args);
    static TweenId ShakeRotation(GameObject* obj, const TweenArgs& args);
    /// A knock of args.amount that springs back to the start values.
    static TweenId PunchPosition(GameObject* obj, const TweenArgs& args);
    static TweenId PunchScale(GameObject* obj, const TweenArgs& args);
    static TweenId PunchRotation(GameObject* obj, const TweenArgs& args);

    /// Starts the tween op (the functions above are this with a fixed op).
    static TweenId Start(GameObject* obj, TweenOp op, const TweenArgs& args);

    // Per object (optionally with its children). Stopped tweens keep the values they reached and
    // call no callback.
    static void Stop(GameObject* obj, bool includeChildren = false);
    static void Stop(GameObject* obj, TweenType type, bool includeChildren = false);
    static void StopByName(GameObject* obj, const std::string& name, bool includeChildren = false);
    /// Every tween of that name, on any object.
    static void StopByName(const std::string& name);
    static void Stop(TweenId id);
    /// Every tween of every object.
    static void StopAll();

    /// A paused tween does not advance (nor does its delay) and resumes where it stood.
    static void Pause(GameObject* obj, bool includeChildren = false);
    static void Pause(GameObject* obj, TweenType type, bool includeChildren = false);
    static void Resume(GameObject* obj, bool includeChildren = false);
    static void Resume(GameObject* obj, TweenType type, bool includeChildren = false);

    /// Tweens of the object not yet ended, paused ones included.
    static int Count(GameObject* obj, bool includeChildren = false);
    static int Count(GameObject* obj, TweenType type, bool includeChildren = false);
    /// Whether the object has a tween that is not paused.
    static bool IsRunning(GameObject* obj, bool includeChildren = false);
    static bool IsAlive(TweenId id);
};

}  // namespace eng
