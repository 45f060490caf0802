/*
 * Runs a blast from its template to its removal. Create instantiates the template and calls Init,
 * which places the object, shrinks the collider to nothing and starts the particles, the sound and
 * the life timer. Update reads that one timer for both the growth and the end, so pausing it holds
 * both. Targets that are touched call Hit for their damage.
 */
#include "player/weapons/Explosion.h"

#include <algorithm>
#include <cmath>

#include "core/AppData.h"
#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Template.h"
#include "engine/scene/GameObject.h"
#include "player/WeaponHud.h"
#include "stage/IStage.h"
#include "stage/IWeaponManager.h"

ENG_REGISTER_COMPONENT(Explosion);

// Grows in whole units: 100 ms gives 40, 101 ms still gives 40, and from 300 ms on the result
// stays at 120. The negated test also turns a NaN into 0.
float Explosion::RadiusAt(double elapsedMs) {
    if (!(elapsedMs > 0)) return 0;
    return static_cast<float>(std::min<double>(MAX_RADIUS, std::floor(elapsedMs / GROW_MS)));
}

Explosion* Explosion::Create(IStage* gc, WeaponType type, int lv, int floorId, int useCount,
                             eng::Vec2 createPos, int attackChara) {
    auto tpl = WeaponHud::LoadTemplate(gc, &WeaponHud::ExplosionTemplate, WeaponHud::DefaultExplosionTemplate,
                                       "Explosion");
    if (!tpl) return nullptr;
    eng::GameObject* obj = tpl->Instantiate();
    auto* explosion = obj->GetComponent<Explosion>();
    // The instance already exists at this point, so it has to be destroyed before giving up, or it
    // would stay behind without a life timer.
    if (!explosion) {
        eng::LogWarning(tpl->file(), ": no Explosion on its root");
        eng::GameObject::Destroy(obj);
        return nullptr;
    }
    explosion->Init(type, lv, floorId, gc, useCount, createPos);
    explosion->attackChara = attackChara;
    return explosion;
}

void Explosion::Init(WeaponType t, int level, int floorId, IStage* gc, int serial, eng::Vec2 createPos) {
    useCount = serial;
    type = t;
    gameController = gc;
    lv = level;
    FloorId = floorId;
    if (!ThisCollider) ThisCollider = gameObject().GetComponent<eng::CircleCollider2D>();
    if (auto* c = ThisCollider.Get()) c->SetRadius(0);
    gameObject().name = "Explosion";
    if (gc)
        if (eng::Transform* container = gc->OverLayEffectContainer.Get())
            transform().SetParent(container, false);
    // World position and rotation are set after the parent, so the container's own placement does
    // not shift the blast. The scale is local and therefore combines with the container's.
    transform().SetPosition({createPos.x, createPos.y, 0});
    transform().SetEulerAngles({0, 0, 0});
    transform().SetLocalScale(gc ? gc->StageScale : eng::Vec3::one());
    destroyTimer.emplace(LIFE_MS);
    if (!Particle) Particle = gameObject().GetComponent<eng::ParticleSystem>();
    if (auto* p = Particle.Get()) p->Play();
    if (!se) se = gameObject().GetComponent<eng::AudioSource>();
    AppData* app = AppData::Instance();
    const float volume = app ? app->GetSeVolume() : 0.0f;
    if (auto* source = se.Get(); source && volume > 0) {
        source->volume = volume;
        float canvasScale = 1;
        if (gc)
            if (auto* canvas = gc->CanvasRect.Get()) canvasScale = canvas->localScale().x;
        // The sound's range is 1.2 scene heights, brought to the canvas scale: a height of 1000 at
        // a scale of 0.5 gives 600.
        source->maxDistance = (gc ? gc->SceneSizeY() : 1034.0f) * canvasScale * 1.2f;
        source->Play();
    } else {
        se = nullptr;  // effects off: the blast keeps no sound
    }
}

void Explosion::Update() {
    if (!destroyTimer) return;
    // The radius follows the play time since the blast (the life timer's), not the frames it happened to be
    // drawn on; it stops being set once full.
    if (auto* c = ThisCollider.Get(); c && c->radius() < MAX_RADIUS)
        c->SetRadius(RadiusAt(static_cast<double>(destroyTimer->ElapsedMs())));
    if (destroyTimer->CheckElapd()) {
        // With the timer gone, a further Update returns at its first line and does not request the
        // destruction again.
        destroyTimer.reset();
        eng::GameObject::Destroy(&gameObject());
    }
}

// The arguments play no part: the damage depends on the weapon row, the level and the
// magnification at the moment of the hit. An effect of 25 at 1.5 gives 37.5, floored to 37.
// Without a row for the type the result is 0.
int Explosion::Hit(float, int, std::optional<eng::Vec3>, std::optional<float>, eng::Transform*) {
    AppData* app = AppData::Instance();
    const WeaponEntity* row = app ? app->Db().WeaponList().Find(static_cast<int>(type)) : nullptr;
    if (!row) return 0;
    IStage* gc = gameController.Get();
    const float magnification = gc && gc->Weapons() ? gc->Weapons()->DamageMagnification() : 1.0f;
    return static_cast<int>(std::floor(row->GetEffectValue(lv) * magnification));
}

void Explosion::OnGamePause(bool pause) {
    GamePause::OnGamePause(pause);
    if (!pause) return;
    pausableTimers.Pause();
    if (auto* p = Particle.Get()) p->Pause();
    if (IStage* gc = gameController.Get())
        gc->PauseRestartAction.Add([handle = eng::Handle<Explosion>(this)] {
            Explosion* e = handle.Get();
            if (!e) return;
            e->pausableTimers.Resume();
            if (auto* p = e->Particle.Get()) p->Play();
        });
}
