/*
 * Keeps the list of tweens and moves them forward once per frame. Start only queues a State;
 * AfterRoutines later passes it to advance, which counts down the delay, lets begin read the start
 * and end values, and then has apply write the value for the current progress and report it. Ended
 * tweens are only marked dead by finish, because callbacks may start or stop tweens while the list
 * is being walked; the entries are erased after the walk. The per-object operations share one
 * matching routine, which skips dead tweens and those whose object is gone.
 */
#include "engine/tween/TweenSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/IColorTarget.h"
#include "engine/app/Engine.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace eng {

namespace {

TweenSystem* g_current = nullptr;
// Initialising this constant is what registers the factory, before the engine asks for its
// systems; the bool itself carries no further meaning here.
const bool registered =
    EngineSystems::Register("tween", 60, [](Engine& e) { return std::make_unique<TweenSystem>(e); });

constexpr float kEndEpsilon = 1e-5f;
// Bounds the catch-up work when a very short looping tween meets a long frame, since each pass
// also runs the completion callbacks.
constexpr int kMaxPassesPerFrame = 64;

enum Axis : uint8_t { AxisX = 1, AxisY = 2, AxisZ = 4, AxisAll = 7 };

/// The axes of a target or an amount: x / y / z override the whole vector; the rest keep fallback.
Vec3 pickAxes(const TweenArgs& a, const std::optional<Vec3>& whole, Vec3 fallback, uint8_t& mask) {
    // The mask records which axes the caller gave, so later writes can leave the others alone.
    // With only x = 9 and a fallback of (1, 2, 3), the result is (9, 2, 3) and the mask is AxisX;
    // a whole vector sets all three bits.
    Vec3 v = fallback;
    mask = 0;
    if (whole) {
        v = *whole;
        mask = AxisAll;
    }
    if (a.x) v.x = *a.x, mask |= AxisX;
    if (a.y) v.y = *a.y, mask |= AxisY;
    if (a.z) v.z = *a.z, mask |= AxisZ;
    return v;
}

/// Shortest turn from a to b in degrees (-180..180].
float deltaAngle(float a, float b) {
    // fmod keeps the sign of its first operand, so the remainder lies between -360 and 360 and one
    // correction is enough. From 350 to 10 the difference is -340, which becomes 20; an exact half
    // turn comes out as +180 in both directions.
    float d = std::fmod(b - a, 360.0f);
    if (d > 180) d -= 360;
    if (d <= -180) d += 360;
    return d;
}

Vec3 masked(Vec3 cur, Vec3 v, uint8_t mask) {
    if (mask & AxisX) cur.x = v.x;
    if (mask & AxisY) cur.y = v.y;
    if (mask & AxisZ) cur.z = v.z;
    return cur;
}

enum class Channel : uint8_t { None, Position, Scale, Rotation };

// Tells begin and apply which transform property an op drives. Shake and punch need this because
// their TweenType does not say whether position, scale or rotation is meant. Value, colour and
// audio ops get None, for which reading yields an empty vector and writing does nothing.
Channel channelOf(TweenOp op) {
    switch (op) {
        case TweenOp::MoveTo:
        case TweenOp::MoveBy:
        case TweenOp::MoveFrom:
        case TweenOp::ShakePosition:
        case TweenOp::PunchPosition:
            return Channel::Position;
        case TweenOp::ScaleTo:
        case TweenOp::ScaleBy:
        case TweenOp::ScaleFrom:
        case TweenOp::ShakeScale:
        case TweenOp::PunchScale:
            return Channel::Scale;
        case TweenOp::RotateTo:
        case TweenOp::RotateBy:
        case TweenOp::RotateFrom:
        case TweenOp::ShakeRotation:
        case TweenOp::PunchRotation:
            return Channel::Rotation;
        default:
            return Channel::None;
    }
}

// Scale is read and written locally whatever the local flag says; only position and rotation
// follow it.
Vec3 readChannel(Transform& t, Channel c, bool local) {
    switch (c) {
        case Channel::Position:
            return local ? t.localPosition() : t.position();
        case Channel::Scale:
            return t.localScale();
        case Channel::Rotation:
            return local ? t.localEulerAngles() : t.eulerAngles();
        case Channel::None:
            break;
    }
    return {};
}

void writeChannel(Transform& t, Channel c, bool local, Vec3 v, uint8_t mask) {
    // Axes outside the mask are read afresh on every write, not taken from the start values. A
    // tween on x can therefore run beside another on y of the same object without undoing its
    // progress.
    if (mask != AxisAll) v = masked(readChannel(t, c, local), v, mask);
    switch (c) {
        case Channel::Position:
            local ? t.SetLocalPosition(v) : t.SetPosition(v);
            break;
        case Channel::Scale:
            t.SetLocalScale(v);
            break;
        case Channel::Rotation:
            local ? t.SetLocalEulerAngles(v) : t.SetEulerAngles(v);
            break;
        case Channel::None:
            break;
    }
}

}  // namespace

// The switch has no default, so compilers with switch warnings enabled can point out a newly added
// op that has no type here. The final return only serves values outside the enum.
TweenType TweenTypeOf(TweenOp op) {
    switch (op) {
        case TweenOp::ValueTo:
            return TweenType::Value;
        case TweenOp::MoveTo:
        case TweenOp::MoveBy:
        case TweenOp::MoveFrom:
            return TweenType::Move;
        case TweenOp::ScaleTo:
        case TweenOp::ScaleBy:
        case TweenOp::ScaleFrom:
            return TweenType::Scale;
        case TweenOp::RotateTo:
        case TweenOp::RotateBy:
        case TweenOp::RotateFrom:
            return TweenType::Rotate;
        case TweenOp::ColorTo:
        case TweenOp::ColorFrom:
        case TweenOp::FadeTo:
        case TweenOp::FadeFrom:
            return TweenType::Color;
        case TweenOp::AudioTo:
            return TweenType::Audio;
        case TweenOp::ShakePosition:
        case TweenOp::ShakeScale:
        case TweenOp::ShakeRotation:
            return TweenType::Shake;
        case TweenOp::PunchPosition:
        case TweenOp::PunchScale:
        case TweenOp::PunchRotation:
            return TweenType::Punch;
    }
    return TweenType::Value;
}

// Working data of one tween. start, end, amount, mask and duration have no meaning until begin has
// run. Value tweens use only the x of start and end, and audio tweens keep volume in x and pitch
// in y, so all types share the same fields. dead means ended but perhaps still in the list.
struct TweenSystem::State {
    TweenId id = 0;
    TweenOp op = TweenOp::ValueTo;
    TweenType type = TweenType::Value;
    Channel channel = Channel::None;
    uint8_t mask = 0;
    bool started = false, paused = false, dead = false, reverse = false, warned = false;
    float elapsed = 0, duration = 0, delayLeft = 0;
    Vec3 start, end, amount;
    Handle<GameObject> object;
    // One colour target with its own pair of colours, since targets of the same tween may start
    // from different tints. The handle lets apply pass over a target destroyed midway.
    struct Tint {
        Handle<IColorTarget> target;
        Color start, end;
    };
    std::vector<Tint> tints;
    Handle<AudioSource> audio;
    TweenArgs args;
};

namespace {

using State = TweenSystem::State;

enum class When { Start, Update, Complete };

// Sends the message named for this moment, if there is one. Start and completion carry their
// configured parameter, while an update carries the current value.
void sendByName(State& s, GameObject& obj, When when, float value) {
    const TweenArgs& a = s.args;
    const std::string& method = when == When::Start    ? a.onstart
                                : when == When::Update ? a.onupdate
                                                       : a.oncomplete;
    if (method.empty()) return;
    const Handle<GameObject>& target = when == When::Start    ? a.onstarttarget
                                       : when == When::Update ? a.onupdatetarget
                                                              : a.oncompletetarget;
    // An explicit target that has been destroyed gets nothing; no target means the tweened object.
    GameObject* t = target.token() ? target.Get() : &obj;
    if (!t) return;
    MessageArg arg = when == When::Start      ? a.onstartparams
                     : when == When::Complete ? a.oncompleteparams
                                              : MessageArg(value);
    // SendMessage stands first in the condition so that the message goes out every time, even
    // after the warning. The flag is shared by the three callbacks, so a tween logs at most one
    // missing method.
    if (!t->SendMessage(method, arg) && !s.warned) {
        s.warned = true;
        LogWarning("tween on ", obj.GetPath(), ": no component of ", t->GetPath(), " has the method '",
                   method, "'");
    }
}

/// Runs the callbacks of one moment; an exception is logged and the tween goes on.
void callback(State& s, GameObject& obj, When when, float value) {
    const char* what = when == When::Start ? "onstart" : when == When::Update ? "onupdate" : "oncomplete";
    try {
        if (when == When::Start && s.args.onStartAction)
            s.args.onStartAction();
        else if (when == When::Update && s.args.onUpdateAction)
            s.args.onUpdateAction(value);
        else if (when == When::Complete && s.args.onCompleteAction)
            s.args.onCompleteAction();
        // The plain callable may have destroyed the object, in which case obj can no longer be
        // used for the message.
        if (!s.object.Get()) return;
        sendByName(s, obj, when, value);
    } catch (const std::exception& e) {
        LogError("tween on ", obj.GetPath(), ": exception in ", what, ": ", e.what());
    } catch (...) {
        LogError("tween on ", obj.GetPath(), ": unknown exception in ", what);
    }
}

}  // namespace

TweenSystem::TweenSystem(Engine&) { g_current = this; }

TweenSystem::~TweenSystem() {
    // Cleared only if it still points here, so destroying an old system does not unhook a newer
    // one that has already taken its place.
    if (g_current == this) g_current = nullptr;
}

TweenSystem* TweenSystem::Current() { return g_current; }

// Queues the tween without touching the object; values are read in begin once the delay is over.
// Until then, changes made to the object still count as its starting point.
TweenId TweenSystem::Start(GameObject* obj, TweenOp op, const TweenArgs& args) {
    if (!obj) {
        LogWarning("a tween was started on no object");
        return 0;
    }
    auto s = std::make_unique<State>();
    // Incremented before use, so the first id is 1 and 0 stays free to mean no tween.
    s->id = ++nextId_;
    s->op = op;
    s->type = TweenTypeOf(op);
    s->channel = channelOf(op);
    s->object = Handle<GameObject>(obj);
    s->args = args;
    s->delayLeft = std::max(0.0f, args.delay);
    if (op == TweenOp::AudioTo) {
        // The source is settled here and not in begin. A handle that was set is kept even if its
        // source has since been destroyed; only an unset one falls back to the object's own
        // component.
        s->audio = args.audiosource.token() ? args.audiosource
                                            : Handle<AudioSource>(obj->GetComponent<AudioSource>());
        if (!s->audio.Get())
            LogWarning("audio tween on ", obj->GetPath(), ": the object has no audio source");
    }
    TweenId id = s->id;
    tweens_.push_back(std::move(s));
    return id;
}

// Runs once per tween, after the delay, and turns the arguments into start and end values, the
// axis mask and the duration. The From ops swap the roles: the current value becomes the end and
// the given one the start.
void TweenSystem::begin(State& s, GameObject& obj) {
    const TweenArgs& a = s.args;
    Transform& t = obj.transform();
    bool local = a.islocal;
    Vec3 cur = readChannel(t, s.channel, local);
    uint8_t mask = AxisAll;
    switch (s.op) {
        case TweenOp::ValueTo:
            s.start = {a.from, 0, 0};
            s.end = {a.to, 0, 0};
            break;
        case TweenOp::MoveTo:
        case TweenOp::ScaleTo:
            s.start = cur;
            s.end = pickAxes(a, s.op == TweenOp::MoveTo ? a.position : a.scale, cur, mask);
            break;
        case TweenOp::MoveFrom:
        case TweenOp::ScaleFrom:
        case TweenOp::RotateFrom:
            s.end = cur;
            s.start = pickAxes(a,
                               s.op == TweenOp::MoveFrom    ? a.position
                               : s.op == TweenOp::ScaleFrom ? a.scale
                                                            : a.rotation,
                               cur, mask);
            break;
        case TweenOp::MoveBy:
        case TweenOp::RotateBy:
            s.start = cur;
            // The fallback is zero for sums, while ScaleBy below uses one for its product, so an
            // axis that was not given is left unchanged in both.
            s.end = cur + pickAxes(a, a.amount, {}, mask);
            break;
        case TweenOp::ScaleBy:
            s.start = cur;
            s.end = Vec3::Scale(cur, pickAxes(a, a.amount, {1, 1, 1}, mask));
            break;
        case TweenOp::RotateTo: {
            Vec3 target = pickAxes(a, a.rotation, cur, mask);
            s.start = cur;
            // The end may lie outside 0 to 360 so that plain interpolation follows the short way:
            // from 350 to a target of 10 it runs up to 370.
            s.end = {cur.x + deltaAngle(cur.x, target.x), cur.y + deltaAngle(cur.y, target.y),
                     cur.z + deltaAngle(cur.z, target.z)};
            break;
        }
        case TweenOp::ColorTo:
        case TweenOp::ColorFrom:
        case TweenOp::FadeTo:
        case TweenOp::FadeFrom: {
            std::vector<IColorTarget*> targets;
            if (a.includechildren)
                obj.GetComponentsInChildren(targets, true);
            else
                obj.GetComponents(targets);
            bool fade = s.op == TweenOp::FadeTo || s.op == TweenOp::FadeFrom;
            bool from = s.op == TweenOp::ColorFrom || s.op == TweenOp::FadeFrom;
            for (IColorTarget* ct : targets) {
                Color now = ct->GetColor();
                // Starting from the current colour means whatever is not given stays as it is.
                // ColorTo with alpha alone changes just the alpha, and fades ignore a.color.
                Color given = now;
                if (!fade && a.color) given = *a.color;
                if (a.alpha) given.a = *a.alpha;
                s.tints.push_back({Handle<IColorTarget>(ct), from ? given : now, from ? now : given});
            }
            // The real colours are in the tints; this range of length 1 exists for the speed
            // calculation below. A speed of 2 therefore gives a colour tween of 0.5 seconds.
            s.start = {0, 0, 0};
            s.end = {1, 0, 0};
            break;
        }
        case TweenOp::AudioTo:
            if (AudioSource* src = s.audio.Get()) {
                s.start = {src->volume, src->pitch, 0};
                s.end = {a.volume.value_or(src->volume), a.pitch.value_or(src->pitch), 0};
            }
            break;
        case TweenOp::ShakePosition:
        case TweenOp::ShakeScale:
        case TweenOp::ShakeRotation:
        case TweenOp::PunchPosition:
        case TweenOp::PunchScale:
        case TweenOp::PunchRotation:
            // Both ends are the resting value, and the movement comes from amount in apply.
            s.start = s.end = cur;
            s.amount = pickAxes(a, a.amount, {}, mask);
            break;
    }
    s.mask = mask;
    s.duration = std::max(0.0f, a.time);
    // Shake and punch are left out because their start equals their end: the distance would be 0
    // and the tween would end at once. For the others, moving 10 units at speed 4 takes 2.5
    // seconds, and a.time is ignored.
    if (a.speed && *a.speed > 0 && s.type != TweenType::Shake && s.type != TweenType::Punch) {
        float distance =
            s.type == TweenType::Value ? std::fabs(s.end.x - s.start.x) : (s.end - s.start).magnitude();
        s.duration = distance / *a.speed;
    }
}

// Writes the state for progress p, from 0 to 1, and then runs the update callbacks. What they
// receive depends on the type: the value itself, the volume, the raw progress of a shake, the
// punch curve, or otherwise the eased progress. An audio tween whose source is gone also reports
// eased progress.
void TweenSystem::apply(State& s, GameObject& obj, float p) {
    const TweenArgs& a = s.args;
    float e = Ease(a.easetype, p);
    float reported = e;
    switch (s.type) {
        case TweenType::Value:
            // Unclamped, so an eased progress outside 0 to 1 carries the value past its ends
            // instead of being cut off.
            reported = mathf::LerpUnclamped(s.start.x, s.end.x, e);
            break;
        case TweenType::Move:
        case TweenType::Scale:
        case TweenType::Rotate:
            writeChannel(obj.transform(), s.channel, a.islocal, Vec3::Lerp(s.start, s.end, e), s.mask);
            break;
        case TweenType::Shake: {
            Vec3 v = s.start;
            // The offset is drawn anew on each call and added to the stored start, so errors do
            // not build up. With an amount of 30 and p = 0.75 the range is 7.5 either way; at p =
            // 1 the exact start value is written.
            if (p < 1) {
                float decay = 1 - p;
                v += Vec3{s.amount.x * Random::Range(-1.0f, 1.0f), s.amount.y * Random::Range(-1.0f, 1.0f),
                          s.amount.z * Random::Range(-1.0f, 1.0f)} *
                     decay;
            }
            writeChannel(obj.transform(), s.channel, a.islocal, v, s.mask);
            reported = p;
            break;
        }
        case TweenType::Punch:
            // The punch curve replaces a.easetype, and its result scales amount around the start
            // value.
            reported = Ease(EaseType::Punch, p);
            writeChannel(obj.transform(), s.channel, a.islocal, s.start + s.amount * reported, s.mask);
            break;
        case TweenType::Color:
            for (auto& tint : s.tints)
                if (IColorTarget* ct = tint.target.Get()) ct->SetColor(Color::Lerp(tint.start, tint.end, e));
            break;
        case TweenType::Audio:
            if (AudioSource* src = s.audio.Get()) {
                src->volume = mathf::LerpUnclamped(s.start.x, s.end.x, e);
                src->pitch = mathf::LerpUnclamped(s.start.y, s.end.y, e);
                reported = src->volume;
            }
            break;
    }
    callback(s, obj, When::Update, reported);
}

// The early return makes repeated stops harmless: dead_ rises once per tween and so matches the
// number of entries waiting to be erased.
void TweenSystem::finish(State& s) {
    if (s.dead) return;
    s.dead = true;
    ++dead_;
}

// Moves one tween on by dt seconds. Callbacks run from here can stop the tween or destroy its
// object, so both are checked again before obj is used for further work.
void TweenSystem::advance(State& s, GameObject& obj, float dt) {
    if (s.delayLeft > 0) {
        s.delayLeft -= dt;
        if (s.delayLeft > kEndEpsilon) return;
        // The part of the frame left after the delay counts towards the tween: with 0.1 left and a
        // frame of 0.25, it starts with 0.15 already elapsed.
        dt = std::max(0.0f, -s.delayLeft);
        s.delayLeft = 0;
    }
    if (!s.started) {
        s.started = true;
        begin(s, obj);
        callback(s, obj, When::Start, 0);
        if (s.dead || !s.object.Get()) return;
    }
    s.elapsed += dt;
    bool loops = s.args.looptype != LoopType::None && s.duration > kEndEpsilon;
    for (int pass = 0; s.elapsed + kEndEpsilon >= s.duration; ++pass) {
        if (!loops) {
            s.elapsed = s.duration;
            apply(s, obj, 1);
            if (!s.object.Get()) return;
            // Marked as ended before the completion callbacks, so code they call no longer counts
            // this tween as alive.
            finish(s);
            callback(s, obj, When::Complete, 0);
            return;
        }
        // After 64 passes in one frame the remaining time is dropped, and the tween continues from
        // the start of a pass.
        if (pass >= kMaxPassesPerFrame) {
            s.elapsed = 0;
            break;
        }
        // Time beyond the pass is carried into the next one, which keeps the loop's rhythm
        // independent of the frame rate. The max is needed because the tolerance can let a pass
        // end slightly before its full duration.
        s.elapsed = std::max(0.0f, s.elapsed - s.duration);
        if (s.args.looptype == LoopType::PingPong) s.reverse = !s.reverse;
        callback(s, obj, When::Complete, 0);
        if (s.dead || !s.object.Get()) return;
    }
    // With a duration of 0.5 and 0.6 elapsed, the loop above leaves 0.1, so t is 0.2. A PingPong
    // tween that has just turned round applies 0.8 instead, on its way back to the start.
    float t = s.duration > 0 ? s.elapsed / s.duration : 1;
    apply(s, obj, s.reverse ? 1 - t : t);
}

void TweenSystem::AfterRoutines() {
    // While this is set, Stop only marks tweens and does not erase them, which keeps the indices
    // of the walk below valid.
    advancing_ = true;
    float scaled = Time::deltaTime(), real = Time::unscaledDeltaTime();
    // Tweens started by a callback of this pass begin with the next frame.
    size_t n = tweens_.size();
    for (size_t i = 0; i < n; ++i) {
        // The states are held by pointer, so this reference stays good when a callback starts a
        // tween and the vector reallocates.
        State& s = *tweens_[i];
        if (s.dead || s.paused) continue;
        GameObject* obj = s.object.Get();
        if (!obj) {
            finish(s);
            continue;
        }
        if (!obj->activeInHierarchy()) continue;
        advance(s, *obj, s.args.ignoretimescale ? real : scaled);
    }
    advancing_ = false;
    if (dead_) {
        std::erase_if(tweens_, [](const std::unique_ptr<State>& s) { return s->dead; });
        dead_ = 0;
    }
}

void TweenSystem::Shutdown() {
    tweens_.clear();
    dead_ = 0;
}

// Calls fn on each live tween that passes the filter; a null obj matches every object. With
// includeChildren, an object matches if obj is found anywhere up its chain of parents, so
// grandchildren count too.
template <class F>
void TweenSystem::forMatching(GameObject* obj, const TweenFilter& f, F&& fn) const {
    size_t n = tweens_.size();
    for (size_t i = 0; i < n && i < tweens_.size(); ++i) {
        State& s = *tweens_[i];
        if (s.dead) continue;
        GameObject* o = s.object.Get();
        if (!o) continue;
        if (obj && o != obj) {
            if (!f.includeChildren) continue;
            bool below = false;
            for (GameObject* p = o->parent(); p && !below; p = p->parent()) below = p == obj;
            if (!below) continue;
        }
        if (f.type && s.type != *f.type) continue;
        if (f.name && s.args.name != *f.name) continue;
        fn(s);
    }
}

void TweenSystem::Stop(GameObject* obj, const TweenFilter& filter) {
    forMatching(obj, filter, [this](State& s) { finish(s); });
    // Outside the frame walk nothing holds an index into the list, so the entries can be erased at
    // once.
    if (!advancing_ && dead_) {
        std::erase_if(tweens_, [](const std::unique_ptr<State>& s) { return s->dead; });
        dead_ = 0;
    }
}

void TweenSystem::Pause(GameObject* obj, const TweenFilter& filter) {
    forMatching(obj, filter, [](State& s) { s.paused = true; });
}

void TweenSystem::Resume(GameObject* obj, const TweenFilter& filter) {
    forMatching(obj, filter, [](State& s) { s.paused = false; });
}

int TweenSystem::Count(GameObject* obj, const TweenFilter& filter) const {
    int n = 0;
    forMatching(obj, filter, [&](State&) { ++n; });
    return n;
}

bool TweenSystem::IsRunning(GameObject* obj, const TweenFilter& filter) const {
    bool any = false;
    forMatching(obj, filter, [&](State& s) { any = any || !s.paused; });
    return any;
}

bool TweenSystem::IsAlive(TweenId id) const {
    for (auto& s : tweens_)
        if (s->id == id) return !s->dead && s->object.Get();
    return false;
}

// Only marks the tween; the entry is erased by the next AfterRoutines or filtered Stop. IsAlive
// and the counts already treat it as gone, and an unknown id changes nothing.
void TweenSystem::Stop(TweenId id) {
    for (auto& s : tweens_)
        if (s->id == id) finish(*s);
}

size_t TweenSystem::activeCount() const {
    size_t n = 0;
    for (auto& s : tweens_)
        if (!s->dead && s->object.Get()) ++n;
    return n;
}

}  // namespace eng
