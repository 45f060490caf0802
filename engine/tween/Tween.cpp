/*
 * A static front for the tween service: each call looks up TweenSystem::Current() and passes the
 * work on, keeping no state here. Starting goes through Start, which logs a warning when no
 * service exists, while stopping, pausing and querying then quietly do nothing or report 0 or
 * false. Calls aimed at an object ignore a null one, because a null object passed to the service
 * is how the calls that name no object are made.
 */
#include "engine/tween/Tween.h"

#include "engine/core/Log.h"

namespace eng {

namespace {

// Used only for starting, where a missing service means a lost tween worth a warning. The other
// calls ask for Current() directly, so they stay silent when no engine is running.
TweenSystem* service() {
    TweenSystem* s = TweenSystem::Current();
    if (!s) LogWarning("tweens need a running engine");
    return s;
}

// The filter's fields are type, name and the children flag, in that order; nullopt leaves a
// criterion unset, so this form selects by neither type nor name.
TweenFilter filter(bool children) { return {std::nullopt, std::nullopt, children}; }
TweenFilter filter(TweenType type, bool children) { return {type, std::nullopt, children}; }

}  // namespace

// Returns 0 when obj is null or no service runs, so 0 can be read as "nothing started". The null
// test comes first, so a null object causes no warning.
TweenId Tween::Start(GameObject* obj, TweenOp op, const TweenArgs& args) {
    if (!obj) return 0;
    TweenSystem* s = service();
    return s ? s->Start(obj, op, args) : 0;
}

// This and the wrappers below differ only in the op they pass; the arguments go through unchanged,
// and the null and service checks stay in Start.
TweenId Tween::ValueTo(GameObject* o, const TweenArgs& a) { return Start(o, TweenOp::ValueTo, a); }
TweenId Tween::MoveTo(GameObject* o, const TweenArgs& a) { return Start(o, TweenOp::MoveTo, a); }
TweenId Tween::MoveBy(GameObject* o, const TweenArgs& a) { return Start(o, TweenOp::MoveBy, a); }
TweenId Tween::MoveFrom(GameObject* o, const TweenArgs& a) { return Start(o, TweenOp::MoveFrom, a); }
TweenId Tween::ScaleTo(GameObject* o, const TweenArgs& a) { return Start(o, TweenOp::ScaleTo, a); }
TweenId Tween::ScaleBy(GameObject* o, const TweenArgs& a) { return Start(o, TweenOp::ScaleBy, a); }
TweenId Tween::ScaleFrom(GameObject* o, const TweenArgs& a) { return Start(o, TweenOp::ScaleFrom, a); }
TweenId Tween::RotateTo(GameObject* o, const TweenArgs& a) { return Start(o, TweenOp::RotateTo, a); }
TweenId Tween::RotateBy(GameObject* o, const TweenArgs& a) { return Start(o, TweenOp::RotateBy, a); }
TweenId Tween::RotateFrom(GameObject* o, const TweenArgs& a) { return Start(o, TweenOp::RotateFrom, a); }
TweenId Tween::ColorTo(GameObject* o, const TweenArgs& a) { return Start(o, TweenOp::ColorTo, a); }
TweenId Tween::ColorFrom(GameObject* o, const TweenArgs& a) { return Start(o, TweenOp::ColorFrom, a); }
TweenId Tween::FadeTo(GameObject* o, const TweenArgs& a) { return Start(o, TweenOp::FadeTo, a); }
TweenId Tween::FadeFrom(GameObject* o, const TweenArgs& a) { return Start(o, TweenOp::FadeFrom, a); }
TweenId Tween::AudioTo(GameObject* o, const TweenArgs& a) { return Start(o, TweenOp::AudioTo, a); }
TweenId Tween::ShakePosition(GameObject* o, const TweenArgs& a) {
    return Start(o, TweenOp::ShakePosition, a);
}
TweenId Tween::ShakeScale(GameObject* o, const TweenArgs& a) { return Start(o, TweenOp::ShakeScale, a); }
TweenId Tween::ShakeRotation(GameObject* o, const TweenArgs& a) {
    return Start(o, TweenOp::ShakeRotation, a);
}
TweenId Tween::PunchPosition(GameObject* o, const TweenArgs& a) {
    return Start(o, TweenOp::PunchPosition, a);
}
TweenId Tween::PunchScale(GameObject* o, const TweenArgs& a) { return Start(o, TweenOp::PunchScale, a); }
TweenId Tween::PunchRotation(GameObject* o, const TweenArgs& a) {
    return Start(o, TweenOp::PunchRotation, a);
}

void Tween::Stop(GameObject* obj, bool children) {
    // The obj test matters: a null object would otherwise reach the service in the form StopAll
    // uses, and a call meant for one object could turn into a wider stop.
    if (auto* s = TweenSystem::Current(); s && obj) s->Stop(obj, filter(children));
}
void Tween::Stop(GameObject* obj, TweenType type, bool children) {
    if (auto* s = TweenSystem::Current(); s && obj) s->Stop(obj, filter(type, children));
}
void Tween::StopByName(GameObject* obj, const std::string& name, bool children) {
    // Leaves the type unset, so tweens are selected by name whatever they animate.
    if (auto* s = TweenSystem::Current(); s && obj) s->Stop(obj, {std::nullopt, name, children});
}
void Tween::StopByName(const std::string& name) {
    // Passes no object, so the name is the only criterion; the children flag is false because
    // there is no object to descend from.
    if (auto* s = TweenSystem::Current()) s->Stop(nullptr, {std::nullopt, name, false});
}
void Tween::Stop(TweenId id) {
    if (auto* s = TweenSystem::Current()) s->Stop(id);
}
void Tween::StopAll() {
    // Gives neither an object nor a filter of its own. The nullptr literal selects the service's
    // object overload, not the one taking an id.
    if (auto* s = TweenSystem::Current()) s->Stop(nullptr);
}

void Tween::Pause(GameObject* obj, bool children) {
    if (auto* s = TweenSystem::Current(); s && obj) s->Pause(obj, filter(children));
}
void Tween::Pause(GameObject* obj, TweenType type, bool children) {
    if (auto* s = TweenSystem::Current(); s && obj) s->Pause(obj, filter(type, children));
}
void Tween::Resume(GameObject* obj, bool children) {
    if (auto* s = TweenSystem::Current(); s && obj) s->Resume(obj, filter(children));
}
void Tween::Resume(GameObject* obj, TweenType type, bool children) {
    if (auto* s = TweenSystem::Current(); s && obj) s->Resume(obj, filter(type, children));
}

int Tween::Count(GameObject* obj, bool children) {
    auto* s = TweenSystem::Current();
    // Reads as (s && obj) ? count : 0, so a null object counts as having no tweens.
    return s && obj ? s->Count(obj, filter(children)) : 0;
}
int Tween::Count(GameObject* obj, TweenType type, bool children) {
    auto* s = TweenSystem::Current();
    return s && obj ? s->Count(obj, filter(type, children)) : 0;
}
bool Tween::IsRunning(GameObject* obj, bool children) {
    auto* s = TweenSystem::Current();
    return s && obj && s->IsRunning(obj, filter(children));
}
// Needs no object, since the id alone identifies the tween. Without a service the answer is false
// for any id.
bool Tween::IsAlive(TweenId id) {
    auto* s = TweenSystem::Current();
    return s && s->IsAlive(id);
}

}  // namespace eng
