/*
 * Moves the playing state's clock forward, fires the animation events crossed on the way, then
 * writes the pose to sprites, transforms, colours and active flags. Play, CrossFade and
 * SetController choose what runs; Advance does the playing. Events call game code that may switch
 * states or destroy the animator, so those entry points raise serial_ and fireEvents tells Advance
 * to stop when it has moved. During a transition next_ supplies both events and pose while cur_
 * merely keeps time.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/AnimatorSystem.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"

namespace eng {

ENG_REGISTER_COMPONENT(Animator);

namespace {

// Bounds both the repeats of a loop checked for events and the hops along a next chain; a ring of
// zero-length states would otherwise hop forever.
constexpr int kMaxPassesPerFrame = 8;

// Fills all four slots so that apply can blend them whatever the property. Alpha travels in slot
// 0, where writeProperty expects it.
void readProperty(const AnimTrack& t, GameObject& obj, IColorTarget* color, float out[4]) {
    Vec3 v;
    switch (t.property) {
        case AnimProperty::Position:
            v = obj.transform().localPosition();
            break;
        case AnimProperty::Scale:
            v = obj.transform().localScale();
            break;
        case AnimProperty::Rotation:
            v = obj.transform().localEulerAngles();
            break;
        case AnimProperty::Color:
        case AnimProperty::Alpha: {
            Color c = color ? color->GetColor() : Color();
            out[0] = t.property == AnimProperty::Alpha ? c.a : c.r, out[1] = c.g, out[2] = c.b, out[3] = c.a;
            return;
        }
        case AnimProperty::Active:
            out[0] = obj.activeSelf() ? 1.0f : 0.0f;
            return;
    }
    out[0] = v.x, out[1] = v.y, out[2] = v.z, out[3] = 0;
}

// Bits 1, 2 and 4 of axes select x, y and z. A mask of 3 changes x and y and keeps the object's
// present z.
Vec3 withAxes(Vec3 cur, const float v[4], uint8_t axes) {
    if (axes & 1) cur.x = v[0];
    if (axes & 2) cur.y = v[1];
    if (axes & 4) cur.z = v[2];
    return cur;
}

void writeProperty(const AnimTrack& t, GameObject& obj, IColorTarget* color, const float v[4]) {
    Transform& tr = obj.transform();
    switch (t.property) {
        case AnimProperty::Position:
            tr.SetLocalPosition(withAxes(tr.localPosition(), v, t.axes));
            break;
        case AnimProperty::Scale:
            tr.SetLocalScale(withAxes(tr.localScale(), v, t.axes));
            break;
        case AnimProperty::Rotation:
            tr.SetLocalEulerAngles(withAxes(tr.localEulerAngles(), v, t.axes));
            break;
        case AnimProperty::Color:
            if (color) color->SetColor({v[0], v[1], v[2], v[3]});
            break;
        case AnimProperty::Alpha:
            if (color) {
                Color c = color->GetColor();
                c.a = v[0];
                color->SetColor(c);
            }
            break;
        case AnimProperty::Active: {
            bool on = v[0] > 0.5f;
            if (obj.activeSelf() != on) obj.SetActive(on);
            break;
        }
    }
}

}  // namespace

Animator::~Animator() {
    if (AnimatorSystem* s = AnimatorSystem::Current()) s->remove(this);
}

// Starts the default state on the first enable, or after a disable unless keepStateOnDisable is
// set. Play clears wasDisabled_, so a state chosen while the animator was disabled survives the
// next enable.
void Animator::OnEnable() {
    if (controller && controller->defaultState >= 0 &&
        (cur_.state < 0 || (wasDisabled_ && !keepStateOnDisable))) {
        enter(cur_, controller->defaultState, 0);
        inTransition_ = false;
        ++serial_;
    }
    wasDisabled_ = false;
    if (AnimatorSystem* s = AnimatorSystem::Current()) s->add(this);
}

void Animator::OnDisable() {
    wasDisabled_ = true;
    if (AnimatorSystem* s = AnimatorSystem::Current()) s->remove(this);
}

// Targets are cached by state index, so they must go along with the old controller. Raising
// serial_ stops a fireEvents call that is under way.
void Animator::SetController(std::shared_ptr<const AnimatorController> c) {
    controller = std::move(c);
    targets_.clear();
    cur_ = next_ = Playing{};
    inTransition_ = false;
    ++serial_;
    if (controller && controller->defaultState >= 0) enter(cur_, controller->defaultState, 0);
}

bool Animator::HasState(const std::string& state) const { return controller && controller->Find(state) >= 0; }

void Animator::Play(const std::string& state, float normalizedTime) {
    int i = controller ? controller->Find(state) : -1;
    if (i < 0) {
        LogWarning("Animator on ", gameObject().GetPath(), ": no state '", state, "'");
        return;
    }
    // Normalised time becomes seconds: 0.5 of a 2 s state starts at 1 s. Negative values start at
    // 0, while values above 1 are kept and count as later passes.
    enter(cur_, i, std::max(0.0f, normalizedTime) * controller->states[static_cast<size_t>(i)].length);
    inTransition_ = false;
    wasDisabled_ = false;
    ++serial_;
}

// Falls back to Play when no blend is possible, and Play logs an unknown name. During a transition
// cur_ stays and the new blend starts from the half-way pose.
void Animator::CrossFade(const std::string& state, float seconds, float normalizedTime) {
    int i = controller ? controller->Find(state) : -1;
    if (i < 0 || seconds <= 0 || cur_.state < 0) {
        Play(state, normalizedTime);
        return;
    }
    beginTransition(i, seconds,
                    std::max(0.0f, normalizedTime) * controller->states[static_cast<size_t>(i)].length);
    ++serial_;
}

// An entry of -1 matches no frame index, so the next apply sets the sprite even if another state
// changed it meanwhile.
void Animator::enter(Playing& p, int state, double time) {
    p.state = state;
    p.time = time;
    p.fresh = true;
    p.frames.assign(controller->states[static_cast<size_t>(state)].sprites.size(), -1);
    targets(state);
}

void Animator::beginTransition(int state, float seconds, double time) {
    enter(next_, state, time);
    inTransition_ = true;
    transitionElapsed_ = 0;
    transitionLength_ = seconds;
    // The blend starts from the pose the destination's tracks find now.
    const auto& s = controller->states[static_cast<size_t>(state)];
    StateTargets& t = targets(state);
    snapshot_.assign(s.tracks.size(), {0, 0, 0, 0});
    for (size_t i = 0; i < s.tracks.size(); ++i)
        if (GameObject* obj = t.tracks[i].object.Get())
            readProperty(s.tracks[i], *obj, t.tracks[i].color.Get(), snapshot_[i].data());
}

Animator::Target Animator::resolve(const std::string& path, const AnimatorState& s) {
    Target t;
    GameObject* obj = &gameObject();
    if (!path.empty() && path != ".") {
        Transform* child = transform().Find(path);
        obj = child ? &child->gameObject() : nullptr;
        if (!obj) {
            LogWarning("Animator on ", gameObject().GetPath(), ": state '", s.name, "' animates '", path,
                       "', which is not a child");
            return t;
        }
    }
    t.object = Handle<GameObject>(obj);
    t.sprite = Handle<ISpriteTarget>(obj->GetComponent<ISpriteTarget>());
    t.color = Handle<IColorTarget>(obj->GetComponent<IColorTarget>());
    return t;
}

Animator::StateTargets& Animator::targets(int state) {
    if (targets_.size() != controller->states.size()) targets_.assign(controller->states.size(), {});
    StateTargets& t = targets_[static_cast<size_t>(state)];
    // Resolved on first entry; again when a target object has gone.
    bool stale = false;
    // A set token whose object no longer resolves marks a target that was found and has since
    // gone. Paths that were not found have no token, so they alone don't cause a new search and
    // warning on each call.
    for (auto& x : t.sprites) stale = stale || (x.object.token() && !x.object.Get());
    for (auto& x : t.tracks) stale = stale || (x.object.token() && !x.object.Get());
    if (t.resolved && !stale) return t;
    const auto& s = controller->states[static_cast<size_t>(state)];
    t.sprites.clear();
    t.tracks.clear();
    for (auto& sp : s.sprites) t.sprites.push_back(resolve(sp.target, s));
    for (auto& tr : s.tracks) t.tracks.push_back(resolve(tr.target, s));
    t.resolved = true;
    return t;
}

// Covers the span after from up to and including to, so adjoining frames don't fire an event
// twice; inclusive adds from itself for a state's first advance. In a 2 s loop going from 1.9 to
// 2.6, passes 0 and 1 are checked and an event at 0.5 fires at 2.5.
bool Animator::fireEvents(const AnimatorState& s, double from, double to, bool inclusive) {
    if (s.events.empty() || to < from) return true;
    uint64_t serial = serial_;
    // Held before the first event runs, because a handler may destroy this animator and its
    // members can't be read afterwards to find out.
    auto alive = lifeToken();
    double length = s.length;
    bool loops = s.loop && length > 0;
    int firstPass = loops ? static_cast<int>(std::floor(from / length)) : 0;
    int lastPass = loops ? static_cast<int>(std::floor(to / length)) : 0;
    // Passes beyond the limit are dropped, so a huge time step loses events instead of firing them
    // in a flood.
    lastPass = std::min(lastPass, firstPass + kMaxPassesPerFrame);
    for (int pass = firstPass; pass <= lastPass; ++pass) {
        for (const AnimEvent& e : s.events) {
            if (!loops && e.time > length) continue;
            double at = pass * length + e.time;
            if (!(at > from || (inclusive && at >= from)) || at > to) continue;
            bool received = true;
            World::Guard(*this, "animation event",
                         [&] { received = gameObject().SendMessage(e.method, e.param); });
            if (!alive->alive) return false;
            if (!received && std::find(warned_.begin(), warned_.end(), e.method) == warned_.end()) {
                warned_.push_back(e.method);
                LogWarning("Animator on ", gameObject().GetPath(), ": state '", s.name,
                           "': no component has the method '", e.method, "'");
            }
            if (serial_ != serial || !isActiveAndEnabled()) return false;
        }
    }
    return true;
}

// Sprites switch at once whatever the weight; tracks other than Active blend from snapshot_, which
// must belong to this state. With 10 in the snapshot, 20 sampled and weight 0.25, the value
// written is 12.5.
void Animator::apply(Playing& p, float weight, bool atEnd) {
    const auto& s = controller->states[static_cast<size_t>(p.state)];
    StateTargets& t = targets(p.state);
    // Stays at the full length for atEnd, because wrapping a looping state's time at exactly its
    // length would give 0 and show the first pose instead of the last.
    float ct = s.length;
    if (s.length > 0 && !atEnd)
        ct = static_cast<float>(s.loop ? std::fmod(p.time, static_cast<double>(s.length))
                                       : std::min<double>(p.time, s.length));
    for (size_t i = 0; i < s.sprites.size(); ++i) {
        ISpriteTarget* target = t.sprites[i].sprite.Get();
        if (!target) continue;
        int frame = static_cast<int>(s.sprites[i].FrameAt(ct));
        if (frame == p.frames[i]) continue;
        p.frames[i] = frame;
        target->SetSpriteByPath(s.sprites[i].frames[static_cast<size_t>(frame)]);
    }
    for (size_t i = 0; i < s.tracks.size(); ++i) {
        GameObject* obj = t.tracks[i].object.Get();
        if (!obj) continue;
        const AnimTrack& track = s.tracks[i];
        float v[4];
        track.Sample(ct, v);
        if (weight < 1 && track.property != AnimProperty::Active && i < snapshot_.size())
            for (int k = 0; k < 4; ++k)
                v[k] = snapshot_[i][static_cast<size_t>(k)] +
                       (v[k] - snapshot_[i][static_cast<size_t>(k)]) * weight;
        writeProperty(track, *obj, t.tracks[i].color.Get(), v);
    }
}

void Animator::Advance(float dt) {
    if (!controller || cur_.state < 0) return;
    double d = static_cast<double>(dt) * std::max(0.0f, speed);
    const auto& states = controller->states;

    if (inTransition_) {
        const auto& ns = states[static_cast<size_t>(next_.state)];
        double from = next_.time;
        next_.time += d * std::max(0.0f, ns.speed);
        cur_.time += d * std::max(0.0f, states[static_cast<size_t>(cur_.state)].speed);
        transitionElapsed_ += static_cast<float>(d);
        bool fresh = next_.fresh;
        // Cleared before the events fire, since a handler may start another state, whose own fresh
        // flag must stay set for its events at the start time.
        next_.fresh = false;
        if (!fireEvents(ns, from, next_.time, fresh)) return;
        if (transitionElapsed_ >= transitionLength_) {
            cur_ = next_;
            inTransition_ = false;
            apply(cur_, 1);
        } else {
            apply(next_, transitionElapsed_ / transitionLength_);
        }
        return;
    }

    for (int hop = 0;; ++hop) {
        const auto& s = states[static_cast<size_t>(cur_.state)];
        double from = cur_.time;
        cur_.time += d * std::max(0.0f, s.speed);
        bool fresh = cur_.fresh;
        cur_.fresh = false;
        if (!fireEvents(s, from, cur_.time, fresh)) return;
        if (s.next.empty() || cur_.time < s.length || hop >= kMaxPassesPerFrame) break;
        // End of the pass: its last pose, then on to the next state with the time left over.
        apply(cur_, 1, true);
        // Time past the end, turned back from state time into animator time. A 1 s state at speed
        // 2 that goes from 0.8 with d 0.3 reaches 1.4, so 0.2 is left for the next state.
        double over = (cur_.time - s.length) / std::max(0.001f, s.speed);
        int to = controller->Find(s.next);
        if (s.transition > 0) {
            beginTransition(to, s.transition, 0);
            const auto& ns = states[static_cast<size_t>(to)];
            next_.time = over * std::max(0.0f, ns.speed);
            // The blend counts as begun when the old state ended, so the leftover time is already
            // part of it.
            transitionElapsed_ = static_cast<float>(over);
            // The events from 0 are fired right here with inclusive set; a fresh flag left on
            // would make the next Advance repeat an event lying exactly at next_.time.
            next_.fresh = false;
            if (!fireEvents(ns, 0, next_.time, true)) return;
            if (transitionElapsed_ >= transitionLength_) {
                cur_ = next_;
                inTransition_ = false;
                break;
            }
            apply(next_, transitionElapsed_ / transitionLength_);
            return;
        }
        enter(cur_, to, 0);
        d = over;
    }
    apply(cur_, 1);
}

// Not wrapped, so 5 s into a 2 s state gives 2.5. A state of zero length has no ratio and reports
// 0 until first advanced, then 1.
float Animator::normalized(const Playing& p) const {
    float length = controller->states[static_cast<size_t>(p.state)].length;
    if (length <= 0) return p.fresh ? 0.0f : 1.0f;
    return static_cast<float>(p.time / length);
}

AnimatorStateInfo Animator::info(const Playing& p) const {
    AnimatorStateInfo i;
    if (!controller || p.state < 0) return i;
    const auto& s = controller->states[static_cast<size_t>(p.state)];
    i.name = s.name;
    i.normalizedTime = normalized(p);
    i.length = s.length;
    i.loop = s.loop;
    i.speed = s.speed;
    return i;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int) const { return info(cur_); }

AnimatorStateInfo Animator::GetNextAnimatorStateInfo(int) const {
    return inTransition_ ? info(next_) : AnimatorStateInfo{};
}

bool Animator::IsInTransition(int) const { return inTransition_; }

}  // namespace eng
