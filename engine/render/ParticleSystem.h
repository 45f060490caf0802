#pragma once
// A 2D particle emitter. Particles leave the object's position (or a circle of `radius` around it)
// in directions within `arc` degrees around `angle` (0 = the object's up, counter-clockwise), at
// startSpeed, and live startLifetime seconds; their colour follows colorOverLifetime and their size
// sizeOverLifetime when enabled. Emission: rateOverTime a second plus bursts, for `duration`
// seconds, again and again when `loop`. Values written [a, b] in templates are random between a
// and b for each particle. Simulated once a frame in game time; drawn by the ParticleSystemRenderer
// on the same object (added when missing).
#include <random>
#include <vector>

#include "engine/core/Math.h"
#include "engine/resources/FieldCodec.h"
#include "engine/scene/Component.h"

namespace eng {

/// A constant, or a random value between min and max.
struct MinMax {
    float min = 0, max = 0;
    MinMax() = default;
    MinMax(float v) : min(v), max(v) {}
    MinMax(float a, float b) : min(a), max(b) {}
    float Sample(std::mt19937& rng) const;
};

struct ParticleBurst {
    /// Seconds into each cycle.
    float time = 0;
    int count = 10;
    int cycles = 1;
    float interval = 0.01f;
};

struct GradientKey {
    float time = 0;
    Color color;
};

template <>
struct FieldCodec<MinMax> {
    static MinMax Parse(const nlohmann::json& j, const FieldContext& c);
};
template <>
struct FieldCodec<ParticleBurst> {
    static ParticleBurst Parse(const nlohmann::json& j, const FieldContext& c);
};
/// [time, colour] or {"time": t, "color": c}.
template <>
struct FieldCodec<GradientKey> {
    static GradientKey Parse(const nlohmann::json& j, const FieldContext& c);
};

class ParticleSystem : public Component {
public:
    enum class SimulationSpace { Local, World };
    enum class StopBehavior { StopEmitting, StopEmittingAndClear };

    ParticleSystem();
    ~ParticleSystem() override;

    float duration = 5;
    bool loop = true;
    float startDelay = 0;
    MinMax startLifetime{5};
    MinMax startSpeed{5};
    MinMax startSize{1};
    MinMax startRotation{0};
    Color startColor = Color::white();
    /// Multiplies gravity (981 canvas units a second squared, downward).
    float gravityModifier = 0;
    float simulationSpeed = 1;
    int maxParticles = 1000;
    bool playOnAwake = true;
    SimulationSpace simulationSpace = SimulationSpace::Local;

    bool emissionEnabled = true;
    float rateOverTime = 10;
    std::vector<ParticleBurst> bursts;

    float arc = 360;
    float angle = 0;
    float radius = 0;
    /// 0: any direction within the arc; otherwise directions in steps of spread * arc.
    float spread = 0;

    bool colorOverLifetimeEnabled = false;
    std::vector<GradientKey> colorOverLifetime;
    bool sizeOverLifetimeEnabled = false;
    /// Size factor at the end of a particle's life (1 at its start).
    float sizeOverLifetimeEnd = 0;

    /// Starts emitting (from the beginning), or resumes when paused.
    void Play();
    /// Freezes emission and particles where they are.
    void Pause();
    /// Stops emitting; living particles run out (or vanish with StopEmittingAndClear).
    void Stop(StopBehavior behavior = StopBehavior::StopEmitting);
    void Clear();
    /// Emits count particles at once.
    void Emit(int count);
    /// Colour over lifetime becomes one colour.
    void SetColorOverLifetime(Color c);

    /// Emitting, or particles still alive, and not paused.
    bool isPlaying() const;
    bool isPaused() const { return paused_; }
    bool isEmitting() const { return emitting_ && !paused_; }
    /// Neither emitting nor any particle alive, and not paused.
    bool isStopped() const;
    int particleCount() const { return static_cast<int>(particles_.size()); }
    /// Seconds into the current cycle.
    float time() const { return time_; }

    struct Particle {
        Vec2 position;  // local or world by simulationSpace
        Vec2 velocity;
        float age = 0, lifetime = 1, size = 1, rotation = 0;
        Color color;
    };
    const std::vector<Particle>& particles() const { return particles_; }
    /// Colour factor of a particle at the share t of its life.
    Color ColorAt(float t) const;

    /// Advances by dt game seconds (engine use).
    void Step(float dt);
    /// Advances every active particle system (engine use, once a frame).
    static void StepAll(float dt);

    void Awake() override;
    void OnEnable() override;

    template <class S>
    static void Fields(S& s) {
        s("duration", &ParticleSystem::duration);
        s("loop", &ParticleSystem::loop);
        s("startDelay", &ParticleSystem::startDelay);
        s("startLifetime", &ParticleSystem::startLifetime);
        s("startSpeed", &ParticleSystem::startSpeed);
        s("startSize", &ParticleSystem::startSize);
        s("startRotation", &ParticleSystem::startRotation);
        s("startColor", &ParticleSystem::startColor);
        s("gravityModifier", &ParticleSystem::gravityModifier);
        s("simulationSpeed", &ParticleSystem::simulationSpeed);
        s("maxParticles", &ParticleSystem::maxParticles);
        s("playOnAwake", &ParticleSystem::playOnAwake);
        s("simulationSpace", &ParticleSystem::simulationSpace);
        s("emissionEnabled", &ParticleSystem::emissionEnabled);
        s("rateOverTime", &ParticleSystem::rateOverTime);
        s("bursts", &ParticleSystem::bursts);
        s("arc", &ParticleSystem::arc);
        s("angle", &ParticleSystem::angle);
        s("radius", &ParticleSystem::radius);
        s("spread", &ParticleSystem::spread);
        s("colorOverLifetimeEnabled", &ParticleSystem::colorOverLifetimeEnabled);
        s("colorOverLifetime", &ParticleSystem::colorOverLifetime);
        s("sizeOverLifetimeEnabled", &ParticleSystem::sizeOverLifetimeEnabled);
        s("sizeOverLifetimeEnd", &ParticleSystem::sizeOverLifetimeEnd);
        s.Method("Play", &ParticleSystem::Play);
        s.Method("Pause", &ParticleSystem::Pause);
        s.Method("Clear", &ParticleSystem::Clear);
    }

private:
    void spawn();
    std::vector<Particle> particles_;
    std::mt19937 rng_;
    float time_ = 0;
    float emitCarry_ = 0;
    std::vector<int> burstDone_;
    bool emitting_ = false;
    bool paused_ = false;
    bool playedOnce_ = false;
};

}  // namespace eng
