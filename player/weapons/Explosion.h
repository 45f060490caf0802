#pragma once
// The blast of a bomb or a mine (and of the truck breaking up): a circle on the Weapon layer that grows
// with play time to its full radius in 300 ms, strikes every target once per blast (targets tell blasts
// apart by type, attacker and serial) and is gone 750 ms after it went off. It freezes with the game.
//
// Object tree (Templates/Game/Weapons/Explosion): the root, tagged "Script", on layer Weapon, with this
// behaviour, a trigger circle, a particle system and a sound source.
#include <optional>

#include "core/Timer.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/render/ParticleSystem.h"
#include "player/weapons/IWeaponHit.h"
#include "stage/GamePause.h"

class Explosion : public GamePause, public IWeaponHit {
public:
    /// The radius grows one unit per GROW_MS of play up to MAX_RADIUS.
    static constexpr float GROW_MS = 2.5f;
    static constexpr float MAX_RADIUS = 120;
    static constexpr float LIFE_MS = 750;

    eng::Handle<eng::CircleCollider2D> ThisCollider;
    eng::Handle<eng::ParticleSystem> Particle;
    eng::Handle<eng::AudioSource> se;
    int lv = 1;
    int FloorId = 1;
    std::optional<Timer> destroyTimer;
    int attackChara = 0;
    int useCount = 0;
    WeaponType type = WeaponType::Bomb;

    // IWeaponHit
    WeaponType Type() const override { return type; }
    HitWeaponType HitType() const override { return HitWeaponType::Explosion; }
    int AttackChara() const override { return attackChara; }
    int UseCount() const override { return useCount; }
    /// floor(Effect(lv) of the row `type` x the weapons' damage magnification now).
    int Hit(float enemyHp, int hardness, std::optional<eng::Vec3> dropPos, std::optional<float> hight,
            eng::Transform* targetParent) override;

    Explosion() { pausableTimers.Add(destroyTimer); }

    /// Sets the blast off at the world position createPos (the caller sets attackChara when not the player).
    void Init(WeaponType type, int lv, int floorId, IStage* gameController, int useCount,
              eng::Vec2 createPos);
    /// The radius after elapsedMs of play: elapsed / 2.5, at most 120 (whatever the frame times were).
    static float RadiusAt(double elapsedMs);
    /// Makes a blast from the play's explosion template; nullptr when there is none.
    static Explosion* Create(IStage* gameController, WeaponType type, int lv, int floorId, int useCount,
                             eng::Vec2 createPos, int attackChara = 0);

    void Update() override;
    static void Fields(eng::Schema<Explosion>& s) {
        s("ThisCollider", &Explosion::ThisCollider);
        s("Particle", &Explosion::Particle);
        s("se", &Explosion::se);
    }

protected:
    void OnGamePause(bool pause) override;
};
