/*
 * Builds the whole fan on the first playing Update, waits 200 ms, then releases the particles in
 * list order, and destroys itself once no particle lives. Static helpers turn the level into
 * width, count, angles and speeds. Pausing is noticed by Update itself, but resuming comes from a
 * callback left with the stage. The width, damage and floor must be set before that first Update.
 */
#include "player/weapons/ShockWaveBulletParent.h"

#include <algorithm>
#include <cmath>

#include "core/AppData.h"
#include "core/ConstValue.h"
#include "core/MyMath.h"
#include "engine/core/Log.h"
#include "engine/render/Renderer.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Template.h"
#include "engine/scene/GameObject.h"
#include "player/WeaponHud.h"
#include "player/weapons/ShockWaveBullet.h"
#include "stage/IStage.h"
#include "stage/IWeaponManager.h"

ENG_REGISTER_COMPONENT(ShockWaveBulletParent);

// With coefficient 0.5, level 1 gives 30 degrees, level 3 gives (0.5 x 2 + 1) x 30 = 60, and level
// 7 would give 120 but is held at 90.
float ShockWaveBulletParent::FanAngle(float coefficient, int lv) {
    return std::min((coefficient * static_cast<float>(lv - 1) + 1) * 30, MAX_ANGLE);
}

// An odd count puts one particle exactly on the aim: 30 degrees gives 10, raised to 11. A zero
// angle still yields one.
int ShockWaveBulletParent::CreateCount(float angle) {
    int n = static_cast<int>(std::ceil(angle / firingAngleInterval));
    if (n < 1) n = 1;
    return n % 2 == 0 ? n + 1 : n;
}

// For 11 particles, k = 0 lies at +15 degrees, k = 5 at 0 and k = 10 at -15.
float ShockWaveBulletParent::ParticleAngle(int k, int count) {
    return static_cast<float>(count / 2 - k) * firingAngleInterval;
}

// A parabola over the distance l from the middle. For 11 particles c is 6: k = 5 has l = 0 and
// factor 1, while k = 0 has l = 5 and factor (1 - 25/36) x 0.25 + 0.75, about 0.83. Since l stays
// below c, the minimum itself is never reached.
float ShockWaveBulletParent::SpeedFactor(int k, int count) {
    const float c = std::ceil(static_cast<float>(count) * 0.5f);
    const float l = c - 1 - static_cast<float>(k);
    return (1 - l * l / (c * c)) * (1 - minSpeedMagnification) + minSpeedMagnification;
}

void ShockWaveBulletParent::ShockWaveOption(IStage* gc, int lv) {
    gameController = gc;
    // The wave keeps a floor of the stage: a player between floors (floor 0) releases it on the first.
    const int playerFloor = gc && gc->PlayerView() ? gc->PlayerView()->nowFloor() : 1;
    floorId = gc && playerFloor >= 1 && playerFloor <= gc->UseFloor() ? playerFloor : 1;
    AppData* app = AppData::Instance();
    const WeaponEntity* row =
        app ? app->Db().WeaponList().Find(static_cast<int>(WeaponType::ShockWave)) : nullptr;
    damage = row ? row->GetEffectValue(lv) : 0.0f;
    // Without a row the wave still flies, 30 degrees wide, but with zero damage.
    shockWaveAngle = FanAngle(row ? row->LvUpEffectCoefficient : 0.0f, lv);
}

float ShockWaveBulletParent::Damage() const {
    IStage* gc = gameController.Get();
    return damage * (gc && gc->Weapons() ? gc->Weapons()->DamageMagnification() : 1.0f);
}

void ShockWaveBulletParent::RemoveStageSortListAction(eng::Transform* value) {
    if (IStage* gc = gameController.Get()) gc->RemoveStageSortList(floorId, value);
}

int ShockWaveBulletParent::LiveParticles() const {
    return static_cast<int>(
        std::count_if(bulletList.begin(), bulletList.end(), [](const auto& b) { return b.Get(); }));
}

void ShockWaveBulletParent::setUpParticles() {
    // Set before the template is loaded, so a failed load isn't retried: the list stays empty and
    // the next playing Update destroys the wave.
    setUp = true;
    IStage* gc = gameController.Get();
    auto tpl = WeaponHud::LoadTemplate(gc, &WeaponHud::ShockWaveParticleTemplate,
                                       WeaponHud::DefaultShockWaveParticleTemplate, "ShockWaveBulletParent");
    if (!tpl) return;
    createCount = CreateCount(shockWaveAngle);
    float canvasScale = 1;
    if (gc)
        if (auto* canvas = gc->CanvasRect.Get()) canvasScale = canvas->localScale().x;
    const float scale = canvasScale * (gc ? gc->StageScale.x : 1.0f);
    const float waveRotate = transform().eulerAngles().z;
    eng::Transform* holder = transform().parent();
    for (shotCount = 0; shotCount < createCount; ++shotCount) {
        const int k = shotCount;
        eng::GameObject* obj = tpl->Instantiate(&transform());
        obj->name = "Bullet";
        const float t = ParticleAngle(k, createCount);
        // Angle and offset are set while the particle is the wave's child, so they count from the
        // wave's own rotation; only then does it move to the wave's parent.
        obj->transform().SetLocalEulerAngles({0, 0, t});
        const eng::Vec2 at = MyMath::AngleAndDistanceToPos(t, PARTICLE_DISTANCE);
        obj->transform().SetLocalPosition({at.x, at.y, 0});
        obj->transform().SetLocalScale({scale, scale, scale});
        if (holder) obj->transform().SetParent(holder, true);
        if (gc) gc->AddStageSortList(floorId, &obj->transform());
        auto* bullet = obj->GetComponent<ShockWaveBullet>();
        if (!bullet) {
            eng::LogWarning(tpl->file(), ": no ShockWaveBullet on its root");
            eng::GameObject::Destroy(obj);
            // The empty entry keeps list positions equal to k; release skips it.
            bulletList.emplace_back(nullptr);
            continue;
        }
        // The body needs a direction that includes the wave's rotation: a wave at 90 degrees sends
        // the particle at +15 along 105.
        const eng::Vec2 dir = MyMath::AngleAndDistanceToPos(waveRotate + t, 1);
        bullet->Init(this, dir * (PARTICLE_SPEED * SpeedFactor(k, createCount) * canvasScale));
        bullet->floorId = floorId;
        if (auto* p = bullet->particle.Get())
            if (auto* r = p->gameObject().GetComponent<eng::Renderer>())
                r->sortingLayerName =
                    std::string(ConstValue::Name(static_cast<ConstValue::SortingLayerFloor>(floorId)));
        bulletList.emplace_back(bullet);
    }
    delayShotTimer.emplace(DELAY_MS);
}

void ShockWaveBulletParent::release() {
    // Callers must check the index first. A particle already gone still uses up its turn.
    ShockWaveBullet* bullet = bulletList[static_cast<size_t>(playParticleIndex)].Get();
    ++playParticleIndex;
    if (bullet) bullet->Shot();
}

void ShockWaveBulletParent::Update() {
    IStage* gc = gameController.Get();
    if (gc && gc->NowGameStatus() != ConstValue::GameStatus::Playing) {
        pauseStart();
        return;
    }
    if (pauseFlag) return;  // frozen until the play controller's resume
    if (!setUp) {
        setUpParticles();
        // Leaving here gives the new particles a frame before the release and live-count checks
        // below.
        return;
    }
    if (delayShotTimer && delayShotTimer->CheckElapd()) {
        delayShotTimer.reset();
        shotTimer.emplace(RELEASE_MS);
    }
    if (shotTimer && playParticleIndex < static_cast<int>(bulletList.size())) {
        // One group a frame, two when the frame took longer than two physics steps.
        const int64_t due = std::clamp<int64_t>(shotTimer->ResetCount(), 1, 2);
        // The bound is tested again because a second release in the same frame could run past the
        // end.
        for (int64_t i = 0; i < due && playParticleIndex < static_cast<int>(bulletList.size()); ++i)
            release();
    }
    // Particles still waiting count as live, so the wave can't end before its last release.
    if (LiveParticles() == 0) eng::GameObject::Destroy(&gameObject());
}

void ShockWaveBulletParent::pauseStart() {
    // Update calls this on each frame outside play; the flag ensures one resume callback per
    // pause.
    if (pauseFlag) return;
    pauseFlag = true;
    pausableTimers.Pause();
    for (auto& b : bulletList)
        if (ShockWaveBullet* bullet = b.Get()) bullet->Pause();
    if (IStage* gc = gameController.Get())
        gc->PauseRestartAction.Add([handle = eng::Handle<ShockWaveBulletParent>(this)] {
            if (ShockWaveBulletParent* w = handle.Get()) w->pauseRestart();
        });
}

void ShockWaveBulletParent::pauseRestart() {
    pauseFlag = false;
    pausableTimers.Resume();
    for (auto& b : bulletList)
        if (ShockWaveBullet* bullet = b.Get()) bullet->Restart();
}
