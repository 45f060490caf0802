#pragma once
// One particle of a shock wave: a bullet whose damage is its wave's (not shrinking with penetration or
// distance), released by the wave and gone one second after its release unless a target or a wall on its
// floor ends it first.
//
// Object tree (Templates/Game/Weapons/ShockWaveParticle): the root, tagged "Script", on layer Weapon, with
// this behaviour, a rigid body, a trigger box and a particle system.
#include <optional>

#include "core/Timer.h"
#include "engine/render/ParticleSystem.h"
#include "player/weapons/Bullet.h"

class ShockWaveBulletParent;

class ShockWaveBullet : public Bullet {
public:
    static constexpr float LIFE_MS = 1000;
    /// The particle system's emission arc (degrees).
    static constexpr float particleAngle = 1;

    eng::Handle<eng::ParticleSystem> particle;
    eng::Handle<ShockWaveBulletParent> parentScript;
    eng::Vec2 firingRotate{};
    /// Life after the release; it counts on through a pause.
    std::optional<Timer> shotTimer;
    bool released = false;

    void Init(ShockWaveBulletParent* parentScript, eng::Vec2 firingRotate);
    void Shot();
    void Pause();
    void Restart();
    /// The wave's damage now (its magnification taken at the strike).
    float damage() const override;

    void Update() override;
    void OnDestroy() override;
    static void Fields(eng::Schema<ShockWaveBullet>& s) {
        AddBulletFields(s);
        s("particle", &ShockWaveBullet::particle);
    }
};
