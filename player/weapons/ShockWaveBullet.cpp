/*
 * Moves through two stages: Init stores the velocity and leaves the collider off, then Shot starts
 * motion, hits and a one-second life. The wave drives pausing, while damage is asked back from the
 * wave through a handle.
 */
#include "player/weapons/ShockWaveBullet.h"

#include "engine/scene/GameObject.h"
#include "player/weapons/ShockWaveBulletParent.h"
#include "stage/IStage.h"

ENG_REGISTER_COMPONENT(ShockWaveBullet);

void ShockWaveBullet::Init(ShockWaveBulletParent* parent, eng::Vec2 velocity) {
    parentScript = parent;
    firingRotate = velocity;
    if (!particle) particle = gameObject().GetComponent<eng::ParticleSystem>();
    if (auto* p = particle.Get()) p->arc = particleAngle;
    penetration = maxPenetration;
    gameController = parent ? parent->gameController.Get() : nullptr;
    type = static_cast<WeaponType>(0);  // a particle strikes as no weapon kind
    parentRigid = gameObject().GetComponent<eng::Rigidbody2D>();
    thisCollider = gameObject().GetComponent<eng::BoxCollider2D>();
    // Off until Shot, so a particle waiting its turn in the fan strikes nothing.
    if (auto* c = thisCollider.Get()) c->SetEnabled(false);
}

float ShockWaveBullet::damage() const {
    const ShockWaveBulletParent* parent = parentScript.Get();
    return parent ? parent->Damage() : 0.0f;
}

void ShockWaveBullet::Shot() {
    released = true;
    if (auto* p = particle.Get()) p->Play();
    if (auto* body = parentRigid.Get()) body->SetVelocity(firingRotate);
    if (auto* c = thisCollider.Get()) c->SetEnabled(true);
    shotTimer.emplace(LIFE_MS);
}

// The velocity is zeroed on the body only; firingRotate keeps it for Restart.
void ShockWaveBullet::Pause() {
    if (auto* p = particle.Get(); p && p->isPlaying()) p->Pause();
    if (auto* body = parentRigid.Get()) body->SetVelocity({0, 0});
}

void ShockWaveBullet::Restart() {
    // Without this check a resume would send off particles whose turn has not come.
    if (!released) return;
    if (auto* p = particle.Get(); p && p->isPaused()) p->Play();
    if (auto* body = parentRigid.Get()) body->SetVelocity(firingRotate);
}

void ShockWaveBullet::Update() {
    if (shotTimer && shotTimer->CheckElapd()) {
        shotTimer.reset();
        destroyFlag = true;
        eng::GameObject::Destroy(&gameObject());
    }
}

// Takes the transform out of the stage's sort list, where the wave put it at set-up, however the
// particle ended.
void ShockWaveBullet::OnDestroy() {
    if (ShockWaveBulletParent* parent = parentScript.Get()) parent->RemoveStageSortListAction(&transform());
}
