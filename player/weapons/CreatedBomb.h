#pragma once
// A thrown bomb: it flies for 300 ms, lands in the item container of its floor, lies there for its fuse
// flashing ever faster (when it animates) and then blows up into an Explosion of kind Bomb. It freezes with
// the game: the flight, the fuse and the flashing all count play time.
//
// Object tree (Templates/Game/Weapons/Bomb): the root with this behaviour, a rigid body, a trigger box and
// the bomb's picture (thisImage).
#include <functional>
#include <optional>

#include "core/Timer.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Image.h"
#include "stage/GamePause.h"

class CreatedBomb : public GamePause {
public:
    static constexpr float FLIGHT_MS = 300;
    /// The landed bomb settles to its own size in this many seconds.
    static constexpr float LAND_SCALE_TIME = 0.1f;

    eng::Handle<eng::Rigidbody2D> Rigid;
    float ThrowSpeedMagnification = 1;
    eng::Handle<eng::BoxCollider2D> thisCollder;
    eng::Handle<eng::Image> thisImage;
    eng::Color targetColor{1, 0.25f, 0.2f, 1};
    /// How much faster the last flash is than the first (its length is the fuse / this squared).
    int flashingCount = 4;
    int lv = 1;
    int attackChara = 0;
    eng::Vec2 speed{};
    std::optional<Timer> explosionTimer;
    bool isAnimation = true;
    /// The fuse in seconds.
    float destroyTime = 1.5f;
    /// Length of the flash phase running now (seconds).
    float flashingTime = 0.5f;
    /// Flash phases so far.
    int state = 0;
    int floorId = 1;
    std::function<void()> explosionAction;
    std::function<void()> removeMoveFloorAction;
    /// The fuse once landed (play time).
    std::optional<Timer> fuseTimer;

    CreatedBomb() { pausableTimers.Add(explosionTimer, fuseTimer); }

    /// Throws: launch velocity = unit direction x maxForce x (speed / maxForce x 0.6 + 0.4) x the
    /// template's magnification x the stage scale; fuse in ms.
    void Init(IStage* gameController, int floorId, int attackChara, eng::Vec2 direction, float speed,
              float maxForce, int lv, float destroyTimeMs, bool isAnimation,
              std::function<void()> explosionAction);
    /// The share of a full throw at a body speed out of maxForce (0.4 standing .. 1 at full speed).
    static float ThrowShare(float speed, float maxForce);
    /// The length of the flash phase after `elapsed` of a fuse of `fuse` seconds (out-cubic from fuse / 3
    /// to fuse / flashingCount²).
    static float FlashingTimeAt(float elapsed, float fuse, int flashingCount);

    void Update() override;
    static void Fields(eng::Schema<CreatedBomb>& s) {
        s("Rigid", &CreatedBomb::Rigid);
        s("ThrowSpeedMagnification", &CreatedBomb::ThrowSpeedMagnification);
        s("thisCollder", &CreatedBomb::thisCollder);
        s("thisImage", &CreatedBomb::thisImage);
        s("targetColor", &CreatedBomb::targetColor);
        s("flashingCount", &CreatedBomb::flashingCount);
    }

protected:
    void OnGamePause(bool pause) override;

private:
    void land();
    /// The next flash phase, begun `at` seconds into the fuse.
    void flashStep(float at);
    void explosion();
    /// Fuse seconds when the running flash phase began.
    float phaseStart = 0;
    bool paused = false;
};
