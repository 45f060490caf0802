/*
 * Turns a progress fraction into an eased one and translates curve and loop names to and from
 * their enum values. The small functions are mostly "in" shapes running from 0 to 1; Ease derives
 * most "out" forms by mirroring them as 1 - f(1 - t) and most "in-out" forms by joining two
 * half-size copies in inOut. One name table serves parsing, printing and the registration that
 * lets template fields name these enums.
 */
#include "engine/tween/Ease.h"

#include <cctype>
#include <cmath>

#include "engine/core/Math.h"
#include "engine/resources/FieldCodec.h"

namespace eng {

namespace {

constexpr float kBack = 1.70158f;
// Raised because the in-out form halves each side. With this constant the dip is about -0.2 before
// halving and -0.1 after, close to what backIn reaches with kBack.
constexpr float kBackInOut = kBack * 1.525f;

// Four parabolas that meet at height 1. Since n is d squared, the first is (2.75t)^2 and reaches 1
// at t = 1/d; each later one is shifted to its own centre and raised. For t = 0.5 the second
// applies: (1.375 - 1.5)^2 + 0.75 = 0.765625.
float bounceOut(float t) {
    constexpr float n = 7.5625f, d = 2.75f;
    if (t < 1 / d) return n * t * t;
    if (t < 2 / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

// Three half-waves under a falling envelope: positive up to t = 1/3, negative up to 2/3, then
// weakly positive up to 1.
float punchRaw(float t) { return std::sin(3 * kPi * t) * (1 - t) * (1 - t); }

// Scale of the punch curve so that its peak is 1.
float punchScale() {
    // Sampled once, on first use, and kept. The peak is about 0.72 near t = 0.14, giving a scale
    // of about 1.4.
    static const float scale = [] {
        float peak = 0;
        for (int i = 0; i <= 2000; ++i) peak = std::max(peak, punchRaw(i / 2000.0f));
        return 1 / peak;
    }();
    return scale;
}

// Needs in(0) = 0 and in(1) = 1, or the halves would not meet at 0.5. With quad, t = 0.25 gives
// 0.25 / 2 = 0.125 and t = 0.75 gives 1 - 0.125 = 0.875.
float inOut(float t, float (*in)(float)) { return t < 0.5f ? in(2 * t) / 2 : 1 - in(2 - 2 * t) / 2; }

float quad(float t) { return t * t; }
float cubic(float t) { return t * t * t; }
float quart(float t) { return t * t * t * t; }
float quint(float t) { return t * t * t * t * t; }
float sineIn(float t) { return 1 - std::cos(t * kPi / 2); }
// The power alone would give about 0.001 at t = 0, so the start is pinned to 0.
float expoIn(float t) { return t <= 0 ? 0 : std::pow(2.0f, 10 * t - 10); }
// The clamp keeps a t slightly above 1 from taking the root of a negative number and returning
// NaN.
float circIn(float t) { return 1 - std::sqrt(std::max(0.0f, 1 - t * t)); }
float backIn(float t) { return (kBack + 1) * t * t * t - kBack * t * t; }
float bounceIn(float t) { return 1 - bounceOut(1 - t); }
// A sine with a period of 0.3 in t under an envelope that doubles every 0.1. The formula is
// slightly off 0 at t = 0, hence the fixed ends.
float elasticIn(float t) {
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    return -std::pow(2.0f, 10 * t - 10) * std::sin((10 * t - 10.75f) * (2 * kPi / 3));
}

struct NameEntry {
    const char* name;
    EaseType type;
};
// Names must begin with a lower-case letter, because sameName lowers only the caller's first
// letter and the registration below derives the capitalised spelling from it.
constexpr NameEntry kNames[] = {
    {"linear", EaseType::Linear},
    {"spring", EaseType::Spring},
    {"easeInQuad", EaseType::EaseInQuad},
    {"easeOutQuad", EaseType::EaseOutQuad},
    {"easeInOutQuad", EaseType::EaseInOutQuad},
    {"easeInCubic", EaseType::EaseInCubic},
    {"easeOutCubic", EaseType::EaseOutCubic},
    {"easeInOutCubic", EaseType::EaseInOutCubic},
    {"easeInQuart", EaseType::EaseInQuart},
    {"easeOutQuart", EaseType::EaseOutQuart},
    {"easeInOutQuart", EaseType::EaseInOutQuart},
    {"easeInQuint", EaseType::EaseInQuint},
    {"easeOutQuint", EaseType::EaseOutQuint},
    {"easeInOutQuint", EaseType::EaseInOutQuint},
    {"easeInSine", EaseType::EaseInSine},
    {"easeOutSine", EaseType::EaseOutSine},
    {"easeInOutSine", EaseType::EaseInOutSine},
    {"easeInExpo", EaseType::EaseInExpo},
    {"easeOutExpo", EaseType::EaseOutExpo},
    {"easeInOutExpo", EaseType::EaseInOutExpo},
    {"easeInCirc", EaseType::EaseInCirc},
    {"easeOutCirc", EaseType::EaseOutCirc},
    {"easeInOutCirc", EaseType::EaseInOutCirc},
    {"easeInBack", EaseType::EaseInBack},
    {"easeOutBack", EaseType::EaseOutBack},
    {"easeInOutBack", EaseType::EaseInOutBack},
    {"easeInBounce", EaseType::EaseInBounce},
    {"easeOutBounce", EaseType::EaseOutBounce},
    {"easeInOutBounce", EaseType::EaseInOutBounce},
    {"easeInElastic", EaseType::EaseInElastic},
    {"easeOutElastic", EaseType::EaseOutElastic},
    {"easeInOutElastic", EaseType::EaseInOutElastic},
    {"punch", EaseType::Punch},
};

bool sameName(const std::string& a, const char* b) {
    // The first letter may be written in either case ("easeOutExpo", "EaseOutExpo").
    if (a.empty() || !*b) return false;
    if (std::tolower(static_cast<unsigned char>(a[0])) != b[0]) return false;
    // Compares the whole remainder, so neither a prefix nor a different case later in the word
    // matches: "EaseOutExpo" is accepted, "easeoutexpo" is not.
    return a.compare(1, std::string::npos, b + 1) == 0;
}

// Templates name ease and loop types in fields of type EaseType / LoopType.
const bool namesRegistered = [] {
    // Runs during static initialisation; the constant exists only to trigger it. Each ease name is
    // entered twice, for example as "punch" and "Punch".
    for (auto& e : kNames) {
        std::string n = e.name;
        EnumNames<EaseType>::Map()[n] = e.type;
        n[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(n[0])));
        EnumNames<EaseType>::Map()[n] = e.type;
    }
    EnumNames<LoopType>::Set({{"none", LoopType::None},
                              {"None", LoopType::None},
                              {"loop", LoopType::Loop},
                              {"Loop", LoopType::Loop},
                              {"pingPong", LoopType::PingPong},
                              {"PingPong", LoopType::PingPong}});
    return true;
}();

}  // namespace

// Does not clamp t; only some curves pin their ends, so callers should pass 0..1.
float Ease(EaseType type, float t) {
    switch (type) {
        case EaseType::Linear:
            return t;
        case EaseType::Spring:
            // The cosine is 0 at t = 1, so the curve ends on 1 although the decay has not reached
            // 0. It overshoots on the way: t = 2/9 gives 1 + exp(-4/3), about 1.26.
            return 1 - std::cos(4.5f * kPi * t) * std::exp(-6 * t);
        case EaseType::EaseInQuad:
            return quad(t);
        case EaseType::EaseOutQuad:
            return 1 - quad(1 - t);
        case EaseType::EaseInOutQuad:
            return inOut(t, quad);
        case EaseType::EaseInCubic:
            return cubic(t);
        case EaseType::EaseOutCubic:
            return 1 - cubic(1 - t);
        case EaseType::EaseInOutCubic:
            return inOut(t, cubic);
        case EaseType::EaseInQuart:
            return quart(t);
        case EaseType::EaseOutQuart:
            return 1 - quart(1 - t);
        case EaseType::EaseInOutQuart:
            return inOut(t, quart);
        case EaseType::EaseInQuint:
            return quint(t);
        case EaseType::EaseOutQuint:
            return 1 - quint(1 - t);
        case EaseType::EaseInOutQuint:
            return inOut(t, quint);
        case EaseType::EaseInSine:
            return sineIn(t);
        case EaseType::EaseOutSine:
            return std::sin(t * kPi / 2);
        case EaseType::EaseInOutSine:
            return (1 - std::cos(kPi * t)) / 2;
        case EaseType::EaseInExpo:
            return expoIn(t);
        case EaseType::EaseOutExpo:
            // Without the test the curve would end at 1 - 2^-10, about 0.999, and stop just short
            // of its target.
            return t >= 1 ? 1 : 1 - std::pow(2.0f, -10 * t);
        case EaseType::EaseInOutExpo:
            return t <= 0 ? 0 : t >= 1 ? 1 : inOut(t, expoIn);
        case EaseType::EaseInCirc:
            return circIn(t);
        case EaseType::EaseOutCirc:
            return 1 - circIn(1 - t);
        case EaseType::EaseInOutCirc:
            return inOut(t, circIn);
        case EaseType::EaseInBack:
            return backIn(t);
        case EaseType::EaseOutBack:
            return 1 - backIn(1 - t);
        case EaseType::EaseInOutBack: {
            // The in-out form overshoots a little more than the single-sided ones.
            float u = 2 * t;
            if (t < 0.5f) return u * u * ((kBackInOut + 1) * u - kBackInOut) / 2;
            // Shifts the second half to run from -1 to 0, mirroring the first. At t = 0.5, u = -1
            // gives (-1 + 2) / 2 = 0.5, where the first half ends.
            u -= 2;
            return (u * u * ((kBackInOut + 1) * u + kBackInOut) + 2) / 2;
        }
        case EaseType::EaseInBounce:
            return bounceIn(t);
        case EaseType::EaseOutBounce:
            return bounceOut(t);
        case EaseType::EaseInOutBounce:
            return inOut(t, bounceIn);
        case EaseType::EaseInElastic:
            return elasticIn(t);
        case EaseType::EaseOutElastic:
            return 1 - elasticIn(1 - t);
        case EaseType::EaseInOutElastic:
            return inOut(t, elasticIn);
        case EaseType::Punch:
            return t <= 0 || t >= 1 ? 0 : punchRaw(t) * punchScale();
    }
    // Reached only by a value outside the enum, which then behaves as linear.
    return t;
}

// Leaves out untouched when the name is unknown, so a caller can preset a default; ParseLoopType
// does the same.
bool ParseEaseType(const std::string& name, EaseType& out) {
    for (auto& e : kNames)
        if (sameName(name, e.name)) {
            out = e.type;
            return true;
        }
    return false;
}

bool ParseLoopType(const std::string& name, LoopType& out) {
    if (sameName(name, "none"))
        out = LoopType::None;
    else if (sameName(name, "loop"))
        out = LoopType::Loop;
    else if (sameName(name, "pingPong"))
        out = LoopType::PingPong;
    else
        return false;
    return true;
}

const char* EaseTypeName(EaseType type) {
    for (auto& e : kNames)
        if (e.type == type) return e.name;
    return "?";
}

}  // namespace eng
