#pragma once
// The companions' weapons: simpler than the player's (no stock, no gauge, no wear). Each companion owns one
// and calls Use when its behaviour decides to strike; every strike carries the companion's sequence number
// as its attacker, so a kill counts for the companion and not for the player's combo.
//   ServantHammer      the dog: one full turn of its own swing object (values of the Sword row)
//   ServantBomb        the bird: a bomb dropped straight down the screen below it (the Bomb row)
//   ServantMachineGun  the monkey: one machine-gun bullet per tick of its fire clock (the MachineGun row)
#include <memory>
#include <optional>
#include <string>

#include "core/Timer.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Math.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/scene/Handle.h"
#include "engine/scene/Transform.h"
#include "player/weapons/SwingHammer.h"

class IStage;
namespace eng {
class Template;
}

/// The dog's swing: its damage is the plain base damage (no magnification) and its hits wear nothing; the
/// whole trail turns with the sweep instead of filling.
class ServantSwingHammer : public SwingHammer {
public:
    eng::Handle<eng::AudioSource> hitAudioSource;

    /// Once: the hit sound, then the swing's own set-up with the companion as attacker.
    void Init(int attackChara, eng::AudioSource* hitSound);

    static void Fields(eng::Schema<ServantSwingHammer>& s) { AddSwingFields(s); }

protected:
    void playHammerSE() override;
    void updateTrajectory(float fraction) override;
};

class ServantWeapon {
public:
    explicit ServantWeapon(int level) : lv(level) {}
    virtual ~ServantWeapon() = default;
    virtual void UpdateValue() {}
    virtual void Pause() {}
    virtual void Restart() {}
    virtual void Dispose() {}
    /// The companion strikes: attackChara its sequence number, rotate the aim (a direction) when it has one.
    virtual void Use(int attackChara, std::optional<eng::Vec3> rotate) = 0;

    int lv = 1;
};

class ServantHammer : public ServantWeapon {
public:
    static constexpr float SWING_WAIT_BEFORE = 0.15f;
    static constexpr float SWING_TIME = 0.3f;
    static constexpr float ACTIVE_TIME = 0.75f;

    ServantHammer(int level, ServantSwingHammer* swing, eng::AudioSource* swingSound)
        : ServantWeapon(level), swingHammer(swing), swingSe(swingSound) {}
    /// The swing's clocks stop with play (a swing paused half-way goes on where it stopped).
    void Pause() override;
    void Restart() override;
    /// One full clockwise turn starting 90 degrees counter-clockwise of the aim; nothing while the last
    /// swing is still out.
    void Use(int attackChara, std::optional<eng::Vec3> rotate) override;

    eng::Handle<ServantSwingHammer> swingHammer;
    eng::Handle<eng::AudioSource> swingSe;
};

class ServantBomb : public ServantWeapon {
public:
    ServantBomb(int level, IStage& controller, eng::Transform* servantParent,
                std::shared_ptr<const eng::Template> shadowTemplate);
    void Dispose() override;
    /// A bomb from 200 above the bird falls 300 ms, lies 200 ms and goes off (rotate is not read).
    void Use(int attackChara, std::optional<eng::Vec3> rotate) override;

    eng::Handle<eng::Transform> servantParent;
    eng::Handle<IStage> gameController;
    std::shared_ptr<const eng::Template> shadowTemplate;
};

class ServantMachineGun : public ServantWeapon {
public:
    static constexpr float SPEED = 3500;
    inline static const std::string BulletTemplatePath = "Templates/Game/Weapons/MachineGunBullet";

    ServantMachineGun(int level, IStage& controller, eng::Transform* firing)
        : ServantWeapon(level), gameController(&controller), firingPos(firing) {}
    void Pause() override;
    void Restart() override;
    /// At most one bullet per call, along rotate, when the fire clock has ticked (the first call fires).
    void Use(int attackChara, std::optional<eng::Vec3> rotate) override;
    /// Bullets fired so far.
    int ShotCount() const { return shots; }

    eng::Handle<IStage> gameController;
    eng::Handle<eng::Transform> firingPos;
    std::optional<Timer> shotTimer;

private:
    int shots = 0;
    std::shared_ptr<const eng::Template> bullet;
};
