/*
 * Gives companions a swing, a bomb and a machine gun built on the same processes the player's
 * weapons use. The swing and the gun read their strength from the player's weapon rows at the
 * companion's own level, and do nothing when the row is missing. Scene objects are held by handles
 * and checked at each use. Pause and Restart are passed on to the swing component or the shot
 * timer.
 */
#include "player/weapons/ServantWeapon.h"

#include "core/AppData.h"
#include "core/MyMath.h"
#include "engine/core/Log.h"
#include "engine/render/Image.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Template.h"
#include "engine/scene/GameObject.h"
#include "player/weapons/Bomb.h"
#include "player/weapons/ShotProcess.h"
#include "stage/IStage.h"

ENG_REGISTER_COMPONENT(ServantSwingHammer);

namespace {
/// The row of a player's weapon the companions take their values from; null (reported once) without it.
const WeaponEntity* weaponRow(WeaponType type) {
    AppData* app = AppData::Instance();
    if (!app) return nullptr;
    const WeaponEntity* row = app->Db().WeaponList().Find(static_cast<int>(type));
    if (!row) {
        // One flag serves every weapon type, so the log gets a single entry however often the
        // companions try to attack.
        static bool reported = false;
        if (!reported)
            eng::LogError("m_weapon: no row ", static_cast<int>(type),
                          "; the companions' weapon does nothing");
        reported = true;
    }
    return row;
}
}  // namespace

void ServantSwingHammer::Init(int attackChara, eng::AudioSource* hitSound) {
    hitAudioSource.Reset(hitSound);
    SwingHammer::Init(attackChara);
}

void ServantSwingHammer::playHammerSE() {
    if (eng::AudioSource* se = hitAudioSource.Get()) se->Play();
}

void ServantSwingHammer::updateTrajectory(float fraction) {
    eng::Image* trail = trajectory.Get();
    if (!trail) return;
    trail->fillAmount = 1;
    // The whole trail is shown from the start and turned with the swing, not filled up gradually:
    // with rotate at -360, a fraction of 0.25 turns it to -90 degrees.
    trail->transform().SetLocalEulerAngles({0, 0, rotate * fraction});
}

void ServantHammer::Use(int /*attackChara*/, std::optional<eng::Vec3> rotate) {
    ServantSwingHammer* swing = swingHammer.Get();
    if (!swing || swing->IsHammerDefaultPos()) return;
    const WeaponEntity* row = weaponRow(WeaponType::Sword);
    if (!row) return;
    if (eng::AudioSource* se = swingSe.Get()) se->Play();
    // The damage comes from the Sword row, but the swing runs as a ShockWave. It makes a full turn
    // of -360 degrees with a fixed offset of -90, and aims straight up when no direction is given.
    // The wait and active times are multiplied by 1000 to become milliseconds; SWING_TIME goes in
    // as it is.
    swing->use(WeaponType::ShockWave, row->GetEffectValue(lv), rotate.value_or(eng::Vec3{0, 1, 0}), -360,
               SWING_TIME, SWING_WAIT_BEFORE * 1000, ACTIVE_TIME * 1000, -90);
}

void ServantHammer::Pause() {
    if (ServantSwingHammer* swing = swingHammer.Get()) swing->Pause();
}

void ServantHammer::Restart() {
    if (ServantSwingHammer* swing = swingHammer.Get()) swing->Restrart();
}

ServantBomb::ServantBomb(int level, IStage& controller, eng::Transform* parent,
                         std::shared_ptr<const eng::Template> shadow)
    : ServantWeapon(level),
      servantParent(parent),
      gameController(&controller),
      shadowTemplate(std::move(shadow)) {}

void ServantBomb::Dispose() { BombProcess::Dispose(); }

void ServantBomb::Use(int attackChara, std::optional<eng::Vec3> /*rotate*/) {
    IStage* gc = gameController.Get();
    eng::Transform* parent = servantParent.Get();
    if (!gc || !parent) return;
    // Stays empty when there is no template or container; the bomb is thrown all the same.
    eng::Handle<eng::GameObject> shadow;
    if (shadowTemplate && !gc->ShadowContainerList.empty())
        if (eng::Transform* holder = gc->ShadowContainerList.front().Get()) {
            eng::GameObject* obj = shadowTemplate->Instantiate(holder);
            obj->transform().SetLocalScale(gc->StageScale);
            obj->transform().SetLocalPosition(parent->localPosition());
            shadow.Reset(obj);
        }
    eng::Vec3 from = parent->localPosition();
    // The bomb starts 200 above the companion and heads down: a parent at y 50 gives a start at
    // 250. The speed follows the parent's scale, so a scale of 0.5 gives 75.
    from.y += 200;
    from.z = 0;
    const float speed = 150 * parent->lossyScale().y;
    // The callback holds its own copy of the handle and checks it, since the shadow may be gone
    // before the callback runs.
    BombProcess::UseValue(gc, 1, attackChara, lv, from, {0, -1}, speed, speed, 200, false, [shadow] {
        if (eng::GameObject* s = shadow.Get()) eng::GameObject::Destroy(s);
    });
}

void ServantMachineGun::Pause() {
    if (shotTimer) shotTimer->Pause();
}

void ServantMachineGun::Restart() {
    if (shotTimer) shotTimer->Restart();
}

void ServantMachineGun::Use(int attackChara, std::optional<eng::Vec3> rotate) {
    const WeaponEntity* row = weaponRow(WeaponType::MachineGun);
    IStage* gc = gameController.Get();
    eng::Transform* muzzle = firingPos.Get();
    if (!row || !gc || !muzzle) return;
    if (!shotTimer) {
        // At least 1 ms, so a row with an interval of 0 or less still gives a valid timer.
        // Backdating the start by that interval lets the first call fire at once.
        const float interval = std::max(1.0f, row->GetInterval(lv));
        shotTimer.emplace(Timer::Now() - static_cast<Timer::TimePoint>(interval), interval);
    }
    // Callers may call Use as often as they like; the timer alone sets the rate of fire.
    if (!shotTimer->CheckElapd()) return;
    // Loaded at the first shot and kept; after a failed load a later shot tries again.
    if (!bullet) bullet = eng::Resources::Load<eng::Template>(BulletTemplatePath);
    if (!bullet) return;
    const eng::Vec3 at = muzzle->position();
    const eng::Vec3 aim = rotate.value_or(eng::Vec3{0, 1, 0});
    // The angle is taken between two points, so the aim is added to the muzzle: from (100, 50)
    // with aim (0, 1) the second point is (100, 51), straight up.
    ShotProcess::Shot(bullet, gc, attackChara, SPEED, at, MyMath::GetRotateZ(at, at + aim),
                      row->GetEffectValue(lv), WeaponType::MachineGun, row->GetRange(lv));
    ++shots;
}
