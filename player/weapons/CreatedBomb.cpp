/*
 * Takes a bomb through flight, fuse and explosion, driven by two timers that follow one another.
 * Init() sets the velocity and starts explosionTimer, which in spite of its name times the flight.
 * When it ends, land() stops the body and starts fuseTimer, and Update() runs the flashing until
 * explosion() creates the blast and removes the bomb. A pause halts whichever phase is running.
 */
#include "player/weapons/CreatedBomb.h"

#include <algorithm>

#include "core/ConstValue.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"
#include "player/weapons/Bomb.h"
#include "player/weapons/Explosion.h"
#include "stage/IStage.h"

ENG_REGISTER_COMPONENT(CreatedBomb);

// The result runs from 0.4 standing still to 1 at full speed; speed 50 of 100 gives 0.5 * 0.6 +
// 0.4 = 0.7.
float CreatedBomb::ThrowShare(float speed, float maxForce) {
    // A character that cannot move (maxForce 0) throws the short, standing throw.
    if (!(maxForce > 0)) return 0.4f;
    return std::clamp(speed / maxForce, 0.0f, 1.0f) * 0.6f + 0.4f;
}

// The length of a flash phase, in the unit of the fuse. With a fuse of 1.5 and count 3 it goes
// from 0.5 to 1.5 / 9, about 0.17, and is already near 0.21 at half time because the easing is
// fast at first. A count below 1 is taken as 1.
float CreatedBomb::FlashingTimeAt(float elapsed, float fuse, int count) {
    const float n = static_cast<float>(std::max(1, count));
    const float from = fuse / 3, to = fuse / (n * n);
    if (!(fuse > 0)) return to;
    const float t = std::clamp(elapsed / fuse, 0.0f, 1.0f);
    return eng::mathf::Lerp(from, to, eng::Ease(eng::EaseType::EaseOutCubic, t));
}

void CreatedBomb::Init(IStage* gc, int floor, int chara, eng::Vec2 direction, float bodySpeed, float maxForce,
                       int level, float destroyTimeMs, bool animation, std::function<void()> action) {
    gameController = gc;
    floorId = floor;
    lv = level;
    isAnimation = animation;
    explosionAction = std::move(action);
    attackChara = chara;
    const float stageX = gc ? gc->StageScale.x : 1.0f;
    // A zero direction has no unit vector, so the throw then goes straight up.
    const eng::Vec2 unit = direction.magnitude() > 0 ? direction.normalized() : eng::Vec2{0, 1};
    speed = unit *
            (std::max(0.0f, maxForce) * ThrowShare(bodySpeed, maxForce) * ThrowSpeedMagnification * stageX);
    explosionTimer.emplace(FLIGHT_MS);
    if (!Rigid) Rigid = gameObject().GetComponent<eng::Rigidbody2D>();
    if (auto* body = Rigid.Get()) body->SetVelocity(speed);
    destroyTime = destroyTimeMs / 1000.0f;
    if (!thisCollder) thisCollder = gameObject().GetComponent<eng::BoxCollider2D>();
    if (auto* c = thisCollder.Get()) {
        c->gameObject().SetLayer(ConstValue::GetFloorLayer(c->gameObject().layer(), floorId));
        // Off during the flight, so this collider makes no contacts on the way; land() turns it on
        // if isAnimation is set.
        c->SetEnabled(false);
    }
}

void CreatedBomb::land() {
    // An empty explosionTimer is what tells Update() and the pause code that the bomb has landed.
    explosionTimer.reset();
    if (IStage* gc = gameController.Get())
        if (floorId >= 1 && floorId <= static_cast<int>(gc->BgItemContainerList.size()))
            if (eng::Transform* items = gc->BgItemContainerList[static_cast<size_t>(floorId - 1)].Get())
                transform().SetParent(items, true);
    if (auto* body = Rigid.Get()) {
        body->SetVelocity({0, 0});
        body->SetIsKinematic(true);
    }
    flashingTime = destroyTime / 3;
    fuseTimer.emplace(destroyTime * 1000.0f);
    if (isAnimation) {
        if (auto* c = thisCollder.Get()) c->SetEnabled(true);
        eng::Tween::ScaleTo(&gameObject(), {.scale = eng::Vec3::one(), .time = LAND_SCALE_TIME});
        // flashStep() raises this to 1, an odd state, so the first fade goes from white to
        // targetColor.
        state = 0;
        flashStep(0);
    }
}

void CreatedBomb::flashStep(float at) {
    // One flash phase after another, white -> the flash colour -> white, each as long as the fuse's
    // flash length is at its start.
    ++state;
    phaseStart = at;
    if (auto* image = thisImage.Get()) image->color = state % 2 == 1 ? eng::Color::white() : targetColor;
}

void CreatedBomb::Update() {
    if (explosionTimer) {
        if (explosionTimer->CheckElapd()) land();
        return;
    }
    if (!fuseTimer || fuseTimer->IsPause()) return;
    if (isAnimation) {
        const float elapsed = static_cast<float>(fuseTimer->ElapsedMs()) / 1000.0f;
        // Recomputed on each pass, so the length follows the fuse's progress even while a phase is
        // running.
        flashingTime = FlashingTimeAt(elapsed, destroyTime, flashingCount);
        if (elapsed - phaseStart >= flashingTime) flashStep(elapsed);
        if (auto* image = thisImage.Get()) {
            const float into = elapsed - phaseStart;
            const float share = flashingTime > 0 ? std::clamp(into / flashingTime, 0.0f, 1.0f) : 1.0f;
            const bool fromWhite = state % 2 == 1;
            eng::Color colour = eng::Color::Lerp(fromWhite ? eng::Color::white() : targetColor,
                                                 fromWhite ? targetColor : eng::Color::white(), share);
            colour.a = 1;
            image->color = colour;
        }
    }
    if (fuseTimer->CheckElapd()) explosion();
}

void CreatedBomb::explosion() {
    fuseTimer.reset();
    eng::Tween::Stop(&gameObject());
    // Raised before use, so the first explosion after BombProcess::Dispose() is number 1.
    ++BombProcess::BombCount;
    const eng::Vec3 p = transform().position();
    Explosion::Create(gameController.Get(), WeaponType::Bomb, lv, floorId, BombProcess::BombCount, {p.x, p.y},
                      attackChara);
    if (explosionAction) explosionAction();
    if (removeMoveFloorAction) removeMoveFloorAction();
    removeMoveFloorAction = nullptr;
    eng::GameObject::Destroy(&gameObject());
}

void CreatedBomb::OnGamePause(bool pause) {
    GamePause::OnGamePause(pause);
    // Handles the start of a pause, and just once; resuming goes through PauseRestartAction.
    if (!pause || paused) return;
    paused = true;
    pausableTimers.Pause();
    eng::Tween::Pause(&gameObject());
    if (explosionTimer)
        if (auto* body = Rigid.Get()) body->SetVelocity({0, 0});
    // The callback holds a handle, not a bare pointer, because the bomb may be gone when the game
    // resumes. The saved speed is given back just in flight; a landed bomb stays still.
    if (IStage* gc = gameController.Get())
        gc->PauseRestartAction.Add([handle = eng::Handle<CreatedBomb>(this)] {
            CreatedBomb* b = handle.Get();
            if (!b) return;
            b->paused = false;
            b->pausableTimers.Resume();
            eng::Tween::Resume(&b->gameObject());
            if (b->explosionTimer)
                if (auto* body = b->Rigid.Get()) body->SetVelocity(b->speed);
        });
}
