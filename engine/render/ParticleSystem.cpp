#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/JsonRead.h"
#include "engine/render/ParticleSystemRenderer.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/scene/Transform.h"

namespace eng {
namespace {
std::vector<ParticleSystem*>& registry() {
    static std::vector<ParticleSystem*> v;
    return v;
}
uint32_t g_seed = 0x9E3779B9u;
constexpr float kGravity = 981.0f;

const bool kEnums = EnumNames<ParticleSystem::SimulationSpace>::Set(
    {{"Local", ParticleSystem::SimulationSpace::Local}, {"World", ParticleSystem::SimulationSpace::World}});
}  // namespace

ENG_REGISTER_COMPONENT(ParticleSystem);

float MinMax::Sample(std::mt19937& rng) const {
    if (min == max) return min;
    return min + (max - min) * std::uniform_real_distribution<float>(0, 1)(rng);
}

MinMax FieldCodec<MinMax>::Parse(const nlohmann::json& j, const FieldContext& c) {
    if (j.is_number()) return MinMax(j.get<float>());
    auto v = detail::floats(j, c, 2, 2);
    return {v[0], v[1]};
}

ParticleBurst FieldCodec<ParticleBurst>::Parse(const nlohmann::json& j, const FieldContext& c) {
    if (!j.is_object())
        c.Fail("expected a burst {\"time\", \"count\", \"cycles\", \"interval\"}, got " + JsonExcerpt(j));
    ParticleBurst b;
    for (auto& [k, v] : j.items()) {
        if (k == "time")
            b.time = FieldCodec<float>::Parse(v, c);
        else if (k == "count")
            b.count = FieldCodec<int>::Parse(v, c);
        else if (k == "cycles")
            b.cycles = FieldCodec<int>::Parse(v, c);
        else if (k == "interval")
            b.interval = FieldCodec<float>::Parse(v, c);
        else
            c.Fail("unknown burst key '" + k + "'");
    }
    return b;
}

GradientKey FieldCodec<GradientKey>::Parse(const nlohmann::json& j, const FieldContext& c) {
    if (j.is_array() && j.size() == 2)
        return {FieldCodec<float>::Parse(j[0], c), FieldCodec<Color>::Parse(j[1], c)};
    if (j.is_object() && j.contains("time") && j.contains("color"))
        return {FieldCodec<float>::Parse(j["time"], c), FieldCodec<Color>::Parse(j["color"], c)};
    c.Fail("expected [time, colour], got " + JsonExcerpt(j));
}

ParticleSystem::ParticleSystem() : rng_(g_seed += 0x6D2B79F5u) { registry().push_back(this); }
ParticleSystem::~ParticleSystem() { std::erase(registry(), this); }

void ParticleSystem::Awake() {
    if (!GetComponent<ParticleSystemRenderer>()) gameObject().AddComponent<ParticleSystemRenderer>();
}

void ParticleSystem::OnEnable() {
    if (playOnAwake && !playedOnce_) Play();
}

void ParticleSystem::Play() {
    playedOnce_ = true;
    if (paused_) {
        paused_ = false;
        return;
    }
    if (emitting_) return;
    time_ = 0;
    emitCarry_ = 0;
    burstDone_.assign(bursts.size(), 0);
    emitting_ = true;
}

void ParticleSystem::Pause() {
    if (emitting_ || !particles_.empty()) paused_ = true;
}

void ParticleSystem::Stop(StopBehavior behavior) {
    emitting_ = false;
    paused_ = false;
    if (behavior == StopBehavior::StopEmittingAndClear) particles_.clear();
}

void ParticleSystem::Clear() { particles_.clear(); }

bool ParticleSystem::isPlaying() const { return !paused_ && (emitting_ || !particles_.empty()); }
bool ParticleSystem::isStopped() const { return !paused_ && !emitting_ && particles_.empty(); }

void ParticleSystem::SetColorOverLifetime(Color c) {
    colorOverLifetimeEnabled = true;
    colorOverLifetime = {{0, c}, {1, c}};
}

Color ParticleSystem::ColorAt(float t) const {
    if (!colorOverLifetimeEnabled || colorOverLifetime.empty()) return Color::white();
    const auto& k = colorOverLifetime;
    if (t <= k.front().time) return k.front().color;
    for (size_t i = 1; i < k.size(); ++i)
        if (t <= k[i].time) {
            float span = k[i].time - k[i - 1].time;
            return Color::Lerp(k[i - 1].color, k[i].color, span > 0 ? (t - k[i - 1].time) / span : 1);
        }
    return k.back().color;
}

void ParticleSystem::Emit(int count) {
    for (int i = 0; i < count; ++i) spawn();
}

void ParticleSystem::spawn() {
    if (static_cast<int>(particles_.size()) >= std::max(0, maxParticles)) return;
    float off = arc * (std::uniform_real_distribution<float>(0, 1)(rng_) - 0.5f);
    if (spread > 0 && arc > 0) {
        float step = spread * arc;
        off = std::round(off / step) * step;
    }
    float a = (angle + off) * kDeg2Rad;
    Vec2 dir{-std::sin(a), std::cos(a)};
    Particle p;
    p.position = dir * radius;
    p.velocity = dir * startSpeed.Sample(rng_);
    p.lifetime = std::max(0.001f, startLifetime.Sample(rng_));
    p.size = startSize.Sample(rng_);
    p.rotation = startRotation.Sample(rng_);
    p.color = startColor;
    if (simulationSpace == SimulationSpace::World) {
        Matrix2D m = transform().localToWorldMatrix();
        p.position = m.MultiplyPoint(p.position);
        p.velocity = m.MultiplyVector(p.velocity);
    }
    particles_.push_back(p);
}

void ParticleSystem::Step(float dt) {
    if (paused_ || dt <= 0) return;
    dt *= simulationSpeed;
    if (emitting_) {
        float before = time_;
        time_ += dt;
        float t0 = before - startDelay, t1 = time_ - startDelay;
        if (t1 > 0 && emissionEnabled) {
            float from = std::max(0.0f, t0), to = std::min(t1, duration);
            if (to > from) {
                emitCarry_ += rateOverTime * (to - from);
                int n = static_cast<int>(emitCarry_);
                emitCarry_ -= static_cast<float>(n);
                Emit(n);
            }
            if (burstDone_.size() != bursts.size()) burstDone_.resize(bursts.size(), 0);
            for (size_t i = 0; i < bursts.size(); ++i) {
                const ParticleBurst& b = bursts[i];
                while (burstDone_[i] < std::max(1, b.cycles) && b.time + burstDone_[i] * b.interval <= t1 &&
                       b.time + burstDone_[i] * b.interval <= duration) {
                    Emit(b.count);
                    ++burstDone_[i];
                }
            }
        }
        if (t1 >= duration) {
            if (loop && duration > 0) {
                time_ = std::fmod(time_ - startDelay, duration) + startDelay;
                burstDone_.assign(bursts.size(), 0);
                emitCarry_ = 0;
            } else {
                emitting_ = false;
            }
        }
    }
    float g = kGravity * gravityModifier * dt;
    for (auto& p : particles_) {
        p.age += dt;
        p.velocity.y -= g;
        p.position += p.velocity * dt;
    }
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
}

void ParticleSystem::StepAll(float dt) {
    auto list = registry();
    for (ParticleSystem* ps : list)
        if (ps->isActiveAndEnabled()) ps->Step(dt);
}

}  // namespace eng
