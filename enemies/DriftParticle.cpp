/*
 * Runs a short-lived mote whose particle system is moved out of it to the stage overlay. Init
 * places both and starts the timer, CallUpdate brings the particles along until the timer ends,
 * and a pause halts timer and particles together. As the particles then hang under another parent,
 * position, pause and destruction have to be passed to them by hand.
 */
#include "enemies/DriftParticle.h"

#include "engine/core/Random.h"
#include "engine/scene/GameObject.h"
#include "stage/IStage.h"

ENG_REGISTER_COMPONENT(DriftParticle);

void DriftParticle::Init(IStage& gc, eng::Transform& parent, std::function<void(DriftParticle&)> action) {
    gameController = eng::Handle<IStage>(&gc);
    destroyAction = std::move(action);
    transform().SetParent(&parent, false);
    transform().SetLocalScale({1, 1, 1});
    transform().SetLocalPosition(
        {eng::Random::Range(-SPREAD, SPREAD), eng::Random::Range(-SPREAD, SPREAD), 0});
    if (eng::ParticleSystem* p = ChildParticle.Get())
        if (eng::Transform* overlay = gc.OverLayObjContainer.Get()) {
            p->transform().SetParent(overlay, true);
            // A missing canvas or a zero scale counts as 1, which avoids a division by zero. Stage
            // scale 2, canvas scale 0.5 and own scale 1 give 4.
            const float canvasScale =
                gc.CanvasRect && gc.CanvasRect->localScale().x != 0 ? gc.CanvasRect->localScale().x : 1;
            const float s = gc.StageScale.x / canvasScale * transform().localScale().x;
            p->transform().SetLocalScale({s, s, s});
        }
    destroyTimer.emplace(LIFETIME);
}

void DriftParticle::CallUpdate() {
    eng::ParticleSystem* p = ChildParticle.Get();
    if (p) p->transform().SetPosition(transform().position());
    if (!destroyTimer || !destroyTimer->CheckElapd()) return;
    // Cleared first, so a further call stops at the check above and destroyAction is not told
    // twice.
    destroyTimer.reset();
    if (destroyAction) destroyAction(*this);
    if (p) eng::GameObject::Destroy(&p->gameObject());
    eng::GameObject::Destroy(&gameObject());
}

void DriftParticle::OnGamePause(bool pause) {
    GamePause::OnGamePause(pause);
    if (!pause) return;
    pausableTimers.Pause();
    if (eng::ParticleSystem* p = ChildParticle.Get()) p->Pause();
    // The action holds a handle, as the mote may be gone when the pause ends.
    eng::Handle<DriftParticle> self(this);
    if (IStage* gc = gameController.Get())
        gc->PauseRestartAction.Add([self] {
            if (DriftParticle* d = self.Get()) d->restrart();
        });
}

void DriftParticle::restrart() {
    pausableTimers.Resume();
    if (eng::ParticleSystem* p = ChildParticle.Get()) p->Play();
}
