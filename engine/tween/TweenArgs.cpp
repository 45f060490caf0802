/*
 * Turns a JSON object into a TweenArgs, one key at a time, for tween definitions held in data.
 * Parse starts from a default TweenArgs, hands each value to the codec or name parser for its
 * field, and checks the ranges of time, delay and speed once all keys are read. Errors go through
 * the context's Fail, with the key added to the field path so that the message points at the exact
 * option.
 */
#include "engine/tween/TweenArgs.h"
#include "engine/core/JsonRead.h"

namespace eng {

namespace {

// The integer test must come before the general number test, because is_number is also true for
// integers: 3 arrives as an int, 3.0 as a float. JSON null gives an empty argument. Booleans,
// arrays and objects reach Fail, which must not return, since no value follows it.
MessageArg parseParam(const nlohmann::json& j, const FieldContext& c) {
    if (j.is_null()) return {};
    if (j.is_number_integer()) return j.get<int>();
    if (j.is_number()) return j.get<float>();
    if (j.is_string()) return j.get<std::string>();
    c.Fail("a callback parameter must be a number or a text, got " + JsonExcerpt(j));
}

}  // namespace

TweenArgs FieldCodec<TweenArgs>::Parse(const nlohmann::json& j, const FieldContext& ctx) {
    if (!j.is_object()) ctx.Fail("expected a tween definition object, got " + JsonExcerpt(j));
    TweenArgs a;
    for (auto& [key, v] : j.items()) {
        // Each key gets its own copy of the context, so an error in time under a field called
        // intro is reported as intro.time and the next key starts again from the plain path.
        FieldContext c = ctx;
        c.field = ctx.field + "." + key;
        if (key == "x")
            a.x = FieldCodec<float>::Parse(v, c);
        else if (key == "y")
            a.y = FieldCodec<float>::Parse(v, c);
        else if (key == "z")
            a.z = FieldCodec<float>::Parse(v, c);
        else if (key == "position")
            a.position = FieldCodec<Vec3>::Parse(v, c);
        else if (key == "scale")
            a.scale = FieldCodec<Vec3>::Parse(v, c);
        else if (key == "rotation")
            a.rotation = FieldCodec<Vec3>::Parse(v, c);
        else if (key == "amount")
            a.amount = FieldCodec<Vec3>::Parse(v, c);
        else if (key == "from")
            a.from = FieldCodec<float>::Parse(v, c);
        else if (key == "to")
            a.to = FieldCodec<float>::Parse(v, c);
        else if (key == "color")
            a.color = FieldCodec<Color>::Parse(v, c);
        else if (key == "alpha")
            a.alpha = FieldCodec<float>::Parse(v, c);
        else if (key == "volume")
            a.volume = FieldCodec<float>::Parse(v, c);
        else if (key == "pitch")
            a.pitch = FieldCodec<float>::Parse(v, c);
        else if (key == "time")
            a.time = FieldCodec<float>::Parse(v, c);
        else if (key == "speed")
            a.speed = FieldCodec<float>::Parse(v, c);
        else if (key == "delay")
            a.delay = FieldCodec<float>::Parse(v, c);
        else if (key == "easetype") {
            // The string test comes first because get<std::string> on another JSON type throws the
            // library's own error, which would lack the field path.
            if (!v.is_string() || !ParseEaseType(v.get<std::string>(), a.easetype))
                c.Fail("unknown ease type " + JsonExcerpt(v));
        } else if (key == "looptype") {
            if (!v.is_string() || !ParseLoopType(v.get<std::string>(), a.looptype))
                c.Fail("unknown loop type " + JsonExcerpt(v) + " (none, loop or pingPong)");
        } else if (key == "islocal")
            a.islocal = FieldCodec<bool>::Parse(v, c);
        else if (key == "ignoretimescale")
            a.ignoretimescale = FieldCodec<bool>::Parse(v, c);
        else if (key == "includechildren")
            a.includechildren = FieldCodec<bool>::Parse(v, c);
        else if (key == "name")
            a.name = FieldCodec<std::string>::Parse(v, c);
        else if (key == "onstart")
            a.onstart = FieldCodec<std::string>::Parse(v, c);
        else if (key == "onupdate")
            a.onupdate = FieldCodec<std::string>::Parse(v, c);
        else if (key == "oncomplete")
            a.oncomplete = FieldCodec<std::string>::Parse(v, c);
        else if (key == "onstartparams")
            a.onstartparams = parseParam(v, c);
        else if (key == "oncompleteparams")
            a.oncompleteparams = parseParam(v, c);
        else
            c.Fail("unknown tween option");
    }
    // These checks see the finished definition, so they also cover the defaults and do not depend
    // on key order. A time of 0 is allowed and ends the tween on its first advance.
    if (a.time < 0) ctx.Fail("tween time must not be negative");
    if (a.delay < 0) ctx.Fail("tween delay must not be negative");
    // Zero is refused as well as negatives, because the duration is the distance divided by speed.
    if (a.speed && *a.speed <= 0) ctx.Fail("tween speed must be positive");
    return a;
}

}  // namespace eng
