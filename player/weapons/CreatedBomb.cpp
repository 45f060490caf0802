#include "player/weapons/CreatedBomb.h"

#include <algorithm>
#include <cmath>

#include "core/ConstValue.h"
#include "engine/scene/GameObject.h"
#include "play/GameController.h"
#include "player/weapons/Bomb.h"
#include "player/weapons/Explosion.h"

ENG_REGISTER_COMPONENT(CreatedBomb);

namespace {
/// Play milliseconds the timer's running period has lasted.
double elapsedMs(const Timer& t) {
    const Timer::TimePoint now = t.IsPause() ? *t.PauseTime() : Timer::Now();
    return static_cast<double>(now - t.LastTime);
}
}  // namespace

float CreatedBomb::ThrowShare(float speed, float maxForce) {
    // A character that cannot move (maxForce 0) throws the short, standing throw.
    if (!(maxForce > 0)) return 0.4f;
    return std::clamp(speed / maxForce, 0.0f, 1.0f) * 0.6f + 0.4f;
}

float CreatedBomb::FlashingTimeAt(float elapsed, float fuse, int count) {
    const float n = static_cast<float>(std::max(1, count));
    const float from = fuse / 3, to = fuse / (n * n);
    if (!(fuse > 0)) return to;
    const float t = std::clamp(elapsed / fuse, 0.0f, 1.0f);
    const float eased = 1 - std::pow(1 - t, 3.0f);
    return from + (to - from) * eased;
}

void CreatedBomb::Init(GameController* gc, int floor, int chara, eng::Vec2 direction, float bodySpeed,
                       float maxForce, int level, float destroyTimeMs, bool animation,
                       std::function<void()> action) {
    gameController = gc;
    floorId = floor;
    lv = level;
    isAnimation = animation;
    explosionAction = std::move(action);
    attackChara = chara;
    const float stageX = gc ? gc->StageScale.x : 1.0f;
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
        c->SetEnabled(false);
    }
}

void CreatedBomb::land() {
    explosionTimer.reset();
    if (GameController* gc = gameController.Get())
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
        state = 0;
        phaseElapsed = 0;
        flashStep();
    }
}

void CreatedBomb::flashStep() {
    // One flash phase after another, white -> the flash colour -> white, each as long as the fuse's
    // flash length is at its start.
    ++state;
    phaseElapsed = 0;
    if (auto* image = thisImage.Get()) image->color = state % 2 == 1 ? eng::Color{1, 1, 1, 1} : targetColor;
}

void CreatedBomb::Update() {
    if (explosionTimer) {
        if (explosionTimer->CheckElapd()) land();
        return;
    }
    if (!fuseTimer) return;
    if (fuseTimer->IsPause()) return;
    const float elapsed = static_cast<float>(elapsedMs(*fuseTimer)) / 1000.0f;
    if (isAnimation) {
        flashingTime = FlashingTimeAt(elapsed, destroyTime, flashingCount);
        const int64_t now = Timer::Now();
        if (lastFrameMs != 0) phaseElapsed += static_cast<float>(now - lastFrameMs) / 1000.0f;
        lastFrameMs = now;
        if (phaseElapsed >= flashingTime) flashStep();
        if (auto* image = thisImage.Get()) {
            const float share = flashingTime > 0 ? std::clamp(phaseElapsed / flashingTime, 0.0f, 1.0f) : 1.0f;
            const eng::Color a = state % 2 == 1 ? eng::Color{1, 1, 1, 1} : targetColor;
            const eng::Color b = state % 2 == 1 ? targetColor : eng::Color{1, 1, 1, 1};
            image->color = {a.r + (b.r - a.r) * share, a.g + (b.g - a.g) * share, a.b + (b.b - a.b) * share,
                            1};
        }
    }
    if (fuseTimer->CheckElapd()) explosion();
}

void CreatedBomb::explosion() {
    fuseTimer.reset();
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
    if (!pause || paused) return;
    paused = true;
    if (explosionTimer) {
        explosionTimer->Pause();
        if (auto* body = Rigid.Get()) body->SetVelocity({0, 0});
    }
    if (fuseTimer) fuseTimer->Pause();
    lastFrameMs = 0;
    if (GameController* gc = gameController.Get())
        gc->PauseRestartAction.Add([handle = eng::Handle<CreatedBomb>(this)] {
            CreatedBomb* b = handle.Get();
            if (!b) return;
            b->paused = false;
            if (b->explosionTimer) {
                b->explosionTimer->Restart();
                if (auto* body = b->Rigid.Get()) body->SetVelocity(b->speed);
            }
            if (b->fuseTimer) b->fuseTimer->Restart();
        });
}
