/*
 * Builds animator controllers from JSON, either from a file through the resource loader or inline
 * in a field, and answers the lookups Animator makes while playing. FromJson reads the states with
 * their sprite lists, tracks and events, and resolves names between states once all are known.
 * Unknown keys and out-of-range values end in Fail, which the code after it relies on not to
 * return. These checks are what let Sample and FrameAt do without tests for empty lists.
 */
#include "engine/anim/AnimatorController.h"

#include <algorithm>
#include <cmath>

#include "engine/core/JsonRead.h"
#include "engine/device/Device.h"
#include "engine/resources/Resources.h"

namespace eng {

namespace {

// Extends the field path for error messages while the caller's context stays as it was. Nested
// calls build up paths such as .states[2].tracks[0].keys[1].
FieldContext sub(const FieldContext& c, const std::string& what) {
    FieldContext s = c;
    s.field = c.field + what;
    return s;
}

bool parseProperty(const std::string& n, AnimProperty& out) {
    static const std::pair<const char*, AnimProperty> names[] = {
        {"position", AnimProperty::Position}, {"scale", AnimProperty::Scale},
        {"rotation", AnimProperty::Rotation}, {"color", AnimProperty::Color},
        {"alpha", AnimProperty::Alpha},       {"active", AnimProperty::Active}};
    for (auto& [name, p] : names)
        if (n == name) {
            out = p;
            return true;
        }
    return false;
}

/// One key value; returns the axes it gives (position / scale / rotation).
uint8_t parseKeyValue(AnimProperty p, const nlohmann::json& v, AnimKey& key, const FieldContext& c) {
    switch (p) {
        case AnimProperty::Position:
        case AnimProperty::Scale:
        case AnimProperty::Rotation: {
            // A bare number is a turn about z alone: 90 goes to slot 2 with mask 4, so the
            // object's x and y angles are kept when the track is written.
            if (p == AnimProperty::Rotation && v.is_number()) {
                key.value[2] = v.get<float>();
                return 4;
            }
            Vec3 x = FieldCodec<Vec3>::Parse(v, c);
            key.value[0] = x.x, key.value[1] = x.y, key.value[2] = x.z;
            return v.size() == 2 ? 3 : 7;
        }
        case AnimProperty::Color: {
            Color col = FieldCodec<Color>::Parse(v, c);
            key.value[0] = col.r, key.value[1] = col.g, key.value[2] = col.b, key.value[3] = col.a;
            return 0;
        }
        case AnimProperty::Alpha:
            key.value[0] = FieldCodec<float>::Parse(v, c);
            return 0;
        case AnimProperty::Active:
            key.value[0] = FieldCodec<bool>::Parse(v, c) ? 1.0f : 0.0f;
            return 0;
    }
    return 0;
}

AnimTrack parseTrack(const nlohmann::json& j, const FieldContext& c) {
    if (!j.is_object()) c.Fail("a track must be an object");
    AnimTrack t;
    // Property and keys are merely recognised here and read below, since a key's value can't be
    // parsed before the property is known and the JSON may list keys first.
    for (auto& [k, v] : j.items()) {
        if (k == "target")
            t.target = FieldCodec<std::string>::Parse(v, sub(c, ".target"));
        else if (k == "step")
            t.step = FieldCodec<bool>::Parse(v, sub(c, ".step"));
        else if (k != "property" && k != "keys")
            sub(c, "." + k).Fail("unknown track key");
    }
    if (!j.contains("property") || !j["property"].is_string() ||
        !parseProperty(j["property"].get<std::string>(), t.property))
        sub(c, ".property")
            .Fail("expected position, scale, rotation, color, alpha or active, got " +
                  (j.contains("property") ? JsonExcerpt(j["property"]) : std::string("nothing")));
    if (t.property == AnimProperty::Active) t.step = true;
    const auto& keys = j.contains("keys") ? j["keys"] : nlohmann::json();
    // At least one key is required because Sample and the length worked out in parseState read
    // keys without checking.
    if (!keys.is_array() || keys.empty()) sub(c, ".keys").Fail("expected a list of [time, value] keys");
    for (size_t i = 0; i < keys.size(); ++i) {
        FieldContext kc = sub(c, ".keys[" + std::to_string(i) + "]");
        const auto& kj = keys[i];
        if (!kj.is_array() || kj.size() != 2 || !kj[0].is_number())
            kc.Fail("expected [time, value], got " + JsonExcerpt(kj));
        AnimKey key;
        key.time = kj[0].get<float>();
        if (key.time < 0) kc.Fail("a key time must not be negative");
        // Equal times are allowed and make a jump: with two keys at 1 s, of value 0 and then 5,
        // Sample heads for 0 before 1 s and gives 5 from 1 s on.
        if (!t.keys.empty() && key.time < t.keys.back().time) kc.Fail("keys must be in time order");
        uint8_t axes = parseKeyValue(t.property, kj[1], key, kc);
        // The first key fixes the mask for the whole track, as writeProperty applies one mask to
        // whatever Sample returns.
        if (i == 0)
            t.axes = axes;
        else if (axes != t.axes)
            kc.Fail("every key of a track must give the same axes");
        t.keys.push_back(key);
    }
    if (t.property != AnimProperty::Position && t.property != AnimProperty::Scale &&
        t.property != AnimProperty::Rotation)
        t.axes = 7;
    return t;
}

SpriteTrack parseSprites(const nlohmann::json& j, const FieldContext& c) {
    if (!j.is_object()) c.Fail("a sprite list must be an object");
    SpriteTrack s;
    for (auto& [k, v] : j.items()) {
        if (k == "target")
            s.target = FieldCodec<std::string>::Parse(v, sub(c, ".target"));
        else if (k == "frameRate")
            s.frameRate = FieldCodec<float>::Parse(v, sub(c, ".frameRate"));
        else if (k == "frames")
            s.frames = FieldCodec<std::vector<std::string>>::Parse(v, sub(c, ".frames"));
        else
            sub(c, "." + k).Fail("unknown sprite list key");
    }
    if (s.frameRate <= 0) sub(c, ".frameRate").Fail("the frame rate must be positive");
    // FrameAt clamps to the size minus one, which would wrap around to a huge index on an empty
    // list.
    if (s.frames.empty()) sub(c, ".frames").Fail("a sprite list needs at least one frame");
    return s;
}

AnimEvent parseEvent(const nlohmann::json& j, const FieldContext& c) {
    if (!j.is_object()) c.Fail("an event must be an object");
    AnimEvent e;
    for (auto& [k, v] : j.items()) {
        FieldContext kc = sub(c, "." + k);
        if (k == "time")
            e.time = FieldCodec<float>::Parse(v, kc);
        else if (k == "method")
            e.method = FieldCodec<std::string>::Parse(v, kc);
        else if (k == "param") {
            // The integer test comes first because is_number also accepts integers: 3 is stored as
            // an int, 3.0 as a float.
            if (v.is_number_integer())
                e.param = v.get<int>();
            else if (v.is_number())
                e.param = v.get<float>();
            else if (v.is_string())
                e.param = v.get<std::string>();
            else
                kc.Fail("expected a number or a text, got " + JsonExcerpt(v));
        } else
            kc.Fail("unknown event key");
    }
    if (e.method.empty()) sub(c, ".method").Fail("an event needs a method name");
    if (e.time < 0) sub(c, ".time").Fail("an event time must not be negative");
    return e;
}

AnimatorState parseState(const nlohmann::json& j, const FieldContext& c) {
    if (!j.is_object()) c.Fail("a state must be an object");
    AnimatorState s;
    bool hasLength = false;
    for (auto& [k, v] : j.items()) {
        FieldContext kc = sub(c, "." + k);
        if (k == "name")
            s.name = FieldCodec<std::string>::Parse(v, kc);
        else if (k == "length")
            s.length = FieldCodec<float>::Parse(v, kc), hasLength = true;
        else if (k == "loop")
            s.loop = FieldCodec<bool>::Parse(v, kc);
        else if (k == "speed")
            s.speed = FieldCodec<float>::Parse(v, kc);
        else if (k == "next")
            s.next = FieldCodec<std::string>::Parse(v, kc);
        else if (k == "transition")
            s.transition = FieldCodec<float>::Parse(v, kc);
        else if (k == "sprites" || k == "sprite") {
            const auto list = v.is_array() ? v : nlohmann::json::array({v});
            for (size_t i = 0; i < list.size(); ++i)
                s.sprites.push_back(parseSprites(list[i], sub(c, "." + k + "[" + std::to_string(i) + "]")));
        } else if (k == "tracks") {
            if (!v.is_array()) kc.Fail("expected a list of tracks");
            for (size_t i = 0; i < v.size(); ++i)
                s.tracks.push_back(parseTrack(v[i], sub(c, ".tracks[" + std::to_string(i) + "]")));
        } else if (k == "events") {
            if (!v.is_array()) kc.Fail("expected a list of events");
            for (size_t i = 0; i < v.size(); ++i)
                s.events.push_back(parseEvent(v[i], sub(c, ".events[" + std::to_string(i) + "]")));
        } else
            kc.Fail("unknown state key");
    }
    if (s.name.empty()) sub(c, ".name").Fail("a state needs a name");
    if (s.length < 0) sub(c, ".length").Fail("a state length must not be negative");
    if (s.transition < 0) sub(c, ".transition").Fail("a transition time must not be negative");
    // Stable, so events with the same time keep their order in the data, and fireEvents calls them
    // in that order.
    std::stable_sort(s.events.begin(), s.events.end(), [](auto& a, auto& b) { return a.time < b.time; });
    // A length left out becomes the longest of the contents, while a written 0 stays 0. Six frames
    // at 12 per second last 0.5 s; with a last key at 0.8 and an event at 0.6 the length is 0.8.
    if (!hasLength) {
        for (auto& sp : s.sprites) s.length = std::max(s.length, sp.frames.size() / sp.frameRate);
        for (auto& t : s.tracks) s.length = std::max(s.length, t.keys.back().time);
        for (auto& e : s.events) s.length = std::max(s.length, e.time);
    }
    return s;
}

std::shared_ptr<AnimatorController> loadController(const std::filesystem::path& file, const std::string&) {
    FieldContext c{file.string(), "", "controller"};
    auto text = Device::ReadFile(file);
    if (!text) c.Fail("cannot be read");
    nlohmann::json j;
    try {
        j = ParseJson(*text);
    } catch (const std::exception& e) {
        c.Fail(std::string("is not JSON: ") + e.what());
    }
    return AnimatorController::FromJson(j, c);
}

// Runs during static initialisation, so controllers in .json files can be loaded without an
// explicit set-up call.
const bool registered = [] {
    Resources::RegisterLoader<AnimatorController>({".json"}, loadController);
    return true;
}();

}  // namespace

// Times before the first key give the first value and times after the last key the last one; in
// between, each component is blended linearly on its own. A rotation from 350 to 10 degrees
// therefore passes through 180 and doesn't take the short way.
void AnimTrack::Sample(float t, float out[4]) const {
    // Keys are few (a handful per track): a linear scan beats anything cleverer here.
    size_t n = keys.size();
    size_t i = 0;
    while (i + 1 < n && keys[i + 1].time <= t) ++i;
    // The last key at or before t, or key 0 if t comes earlier. With several keys at one time this
    // is the last of them.
    const AnimKey& a = keys[i];
    if (step || i + 1 >= n || t <= a.time) {
        for (int k = 0; k < 4; ++k) out[k] = a.value[k];
        return;
    }
    const AnimKey& b = keys[i + 1];
    // Here a.time < t < b.time, so the divisor is above zero. Keys (1, 10) and (3, 20) at t 1.5
    // give f 0.25 and the value 12.5.
    float f = (t - a.time) / (b.time - a.time);
    for (int k = 0; k < 4; ++k) out[k] = a.value[k] + (b.value[k] - a.value[k]) * f;
}

size_t SpriteTrack::FrameAt(float t) const {
    if (t <= 0) return 0;
    // The small addition makes up for rounding: a product of 2.99999 at a frame boundary gives
    // frame 3, not 2.
    auto i = static_cast<size_t>(t * frameRate + 1e-4f);
    return std::min(i, frames.size() - 1);
}

// The returned index serves as the state's identity in Animator, which also caches targets by it,
// so the order of states must not change while a controller is in use.
int AnimatorController::Find(const std::string& name) const {
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == name) return static_cast<int>(i);
    return -1;
}

std::shared_ptr<AnimatorController> AnimatorController::FromJson(const nlohmann::json& j,
                                                                 const FieldContext& c) {
    if (!j.is_object()) c.Fail("an animator controller must be an object with \"states\"");
    auto ctl = std::make_shared<AnimatorController>();
    std::string defaultName;
    for (auto& [k, v] : j.items()) {
        if (k == "defaultState")
            defaultName = FieldCodec<std::string>::Parse(v, sub(c, ".defaultState"));
        else if (k == "states") {
            if (!v.is_array()) sub(c, ".states").Fail("expected a list of states");
            for (size_t i = 0; i < v.size(); ++i) {
                auto s = parseState(v[i], sub(c, ".states[" + std::to_string(i) + "]"));
                if (ctl->Find(s.name) >= 0)
                    sub(c, ".states[" + std::to_string(i) + "]")
                        .Fail("state '" + s.name + "' is defined twice");
                ctl->states.push_back(std::move(s));
            }
        } else
            sub(c, "." + k).Fail("unknown controller key");
    }
    // Checked after all states are read, so next may name a later state. Advance uses the index it
    // looks up for next without testing for -1.
    for (size_t i = 0; i < ctl->states.size(); ++i) {
        auto& s = ctl->states[i];
        if (!s.next.empty() && ctl->Find(s.next) < 0)
            sub(c, ".states[" + std::to_string(i) + "].next").Fail("no state '" + s.next + "'");
    }
    // Resolved late because the name may be read before the states. A missing or empty name picks
    // the first state, if there is one.
    if (!defaultName.empty()) {
        ctl->defaultState = ctl->Find(defaultName);
        if (ctl->defaultState < 0) sub(c, ".defaultState").Fail("no state '" + defaultName + "'");
    } else if (!ctl->states.empty()) {
        ctl->defaultState = 0;
    }
    return ctl;
}

std::shared_ptr<const AnimatorController> FieldCodec<std::shared_ptr<const AnimatorController>>::Parse(
    const nlohmann::json& j, const FieldContext& c) {
    if (j.is_string()) {
        std::string path = j.get<std::string>();
        std::shared_ptr<AnimatorController> ctl;
        try {
            ctl = Resources::Load<AnimatorController>(path);
        } catch (const DataError& e) {
            // Raised again with this context so that the error points to the field holding the
            // path, with the loader's message as its text.
            c.Fail(e.what());
        }
        if (!ctl) c.Fail("no animator controller at '" + path + "'");
        return ctl;
    }
    return AnimatorController::FromJson(j, c);
}

}  // namespace eng
