#pragma once
// A released shock wave: a fan of particles laid around the aim on its first frame, released one by one
// (at least one every frame of play, after 200 ms), the middle ones fastest. It freezes while the game is
// not playing and resumes through the play controller's one-shot resume list; it goes when its last
// particle is gone.
#include <optional>
#include <vector>

#include "core/PausableTimers.h"
#include "core/Timer.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

class IStage;
class ShockWaveBullet;

class ShockWaveBulletParent : public eng::Component {
public:
    static constexpr float firingAngleInterval = 3;
    static constexpr float minSpeedMagnification = 0.75f;
    static constexpr float PARTICLE_DISTANCE = 180;
    static constexpr float PARTICLE_SPEED = 520;
    static constexpr float DELAY_MS = 200;
    static constexpr float MAX_ANGLE = 90;
    /// The release clock: one physics step (1/30 s).
    static constexpr float RELEASE_MS = 1000.0f / 30.0f;

    eng::Handle<IStage> gameController;
    float damage = 0;
    float shockWaveAngle = 30;
    int shotCount = 0;
    int playParticleIndex = 0;
    int createCount = 0;
    bool pauseFlag = false;
    std::vector<eng::Handle<ShockWaveBullet>> bulletList;
    std::optional<Timer> shotTimer;
    std::optional<Timer> delayShotTimer;
    /// The player's floor when the wave was made (a floor of the stage).
    int floorId = 1;

    ShockWaveBulletParent() { pausableTimers.Add(shotTimer, delayShotTimer); }

    /// Damage and width from the shock-wave row at lv; the floor from the player.
    void ShockWaveOption(IStage* gameController, int lv);
    /// damage x the weapons' damage magnification.
    float Damage() const;
    void RemoveStageSortListAction(eng::Transform* value);
    /// Particles set up, none released.
    bool IsSetUp() const { return setUp; }
    int LiveParticles() const;

    /// The fan width at lv for a row's level coefficient: (coefficient x (lv - 1) + 1) x 30, at most 90.
    static float FanAngle(float coefficient, int lv);
    /// Particles of a fan: ceil(angle / 3), made odd.
    static int CreateCount(float angle);
    /// The angle of particle k around the aim (degrees, counter-clockwise).
    static float ParticleAngle(int k, int createCount);
    /// The speed share of particle k (1 in the middle, the least at the edges).
    static float SpeedFactor(int k, int createCount);

    void Update() override;
    static void Fields(eng::Schema<ShockWaveBulletParent>&) {}

private:
    void setUpParticles();
    void release();
    void pauseStart();
    void pauseRestart();
    bool setUp = false;
    PausableTimers pausableTimers;
};
