#pragma once
// The states of an animator, as a template defines them (inline in the Animator's "controller"
// field, or in a resource file "Animations/..." shared by many templates):
//
//   { "defaultState": "Default",
//     "states": [
//       { "name": "Hurry", "loop": true, "speed": 1,
//         "sprites": [ { "target": "Image", "frameRate": 12, "frames": ["Sprites/S5/a_1", "Sprites/S5/a_2"] }
//         ], "tracks": [ { "target": "Text", "property": "scale", "keys": [[0, [1, 1, 1]], [0.5, [1.3, 1.3,
//         1]]] },
//                     { "property": "alpha", "keys": [[0, 1], [1, 0]] },
//                     { "target": "Mark", "property": "active", "keys": [[0, false], [0.2, true]] } ],
//         "events": [ { "time": 0.5, "method": "AlreadyAnimation", "param": 1 } ],
//         "next": "Default", "transition": 0.1 } ] }
//
// Times are seconds in the state. A state's length is "length" when given, else the end of its
// longest sprite list, track or event. "target" is a child path below the animator's object
// (none: the object itself). Properties: position (local), scale (local), rotation (local Euler
// degrees; a single number is z), color, alpha, active. Vectors of two numbers leave z alone.
// Tracks blend linearly between keys ("step": true holds each key); active always steps.
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/resources/FieldCodec.h"
#include "engine/scene/Component.h"

namespace eng {

enum class AnimProperty { Position, Scale, Rotation, Color, Alpha, Active };

struct AnimKey {
    float time = 0;
    float value[4] = {0, 0, 0, 0};
};

struct AnimTrack {
    std::string target;
    AnimProperty property = AnimProperty::Position;
    /// Which of x, y, z (bits 1, 2, 4) a position / scale / rotation track drives.
    uint8_t axes = 7;
    bool step = false;
    std::vector<AnimKey> keys;
    /// The value at t seconds (held before the first key and after the last).
    void Sample(float t, float out[4]) const;
};

struct SpriteTrack {
    std::string target;
    float frameRate = 12;
    std::vector<std::string> frames;
    /// Frame shown at t seconds (the last one after the end).
    size_t FrameAt(float t) const;
};

struct AnimEvent {
    float time = 0;
    std::string method;
    MessageArg param;
};

struct AnimatorState {
    std::string name;
    /// Seconds of one pass.
    float length = 0;
    bool loop = false;
    float speed = 1;
    /// State entered at the end of a pass (none: stay), blending over transition seconds.
    std::string next;
    float transition = 0;
    std::vector<SpriteTrack> sprites;
    std::vector<AnimTrack> tracks;
    /// Sorted by time.
    std::vector<AnimEvent> events;
};

class AnimatorController {
public:
    std::vector<AnimatorState> states;
    /// Index of the state played first; -1 when there are no states.
    int defaultState = -1;

    /// Index of the state of that name, or -1.
    int Find(const std::string& name) const;

    /// Reads a controller; throws DataError through ctx naming the state, track and key.
    static std::shared_ptr<AnimatorController> FromJson(const nlohmann::json& j, const FieldContext& ctx);
};

/// The Animator's "controller" field: an inline definition or a resource path.
template <>
struct FieldCodec<std::shared_ptr<const AnimatorController>> {
    static std::shared_ptr<const AnimatorController> Parse(const nlohmann::json& j, const FieldContext& c);
};

}  // namespace eng
