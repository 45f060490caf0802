/*
 * Starts a swing across the aim and a cool-down, then spawns a wave object that runs on its own.
 * The swing, gauges and timer are set first and the wave last, so a wave that can't be created
 * leaves the weapon cooling down as usual. Only a handle to the newest wave is kept, so it can
 * vanish without notice to this class.
 */
#include "player/weapons/ShockWave.h"

#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Template.h"
#include "engine/scene/GameObject.h"
#include "player/WeaponHud.h"
#include "player/weapons/PlayerSwingHammer.h"
#include "stage/IStage.h"

ShockWaveBulletParent* ShockWave::LastWave() const { return lastWave.Get(); }

void ShockWave::useValue(UseWeaponPattern pattern) {
    Weapon::useValue(pattern);
    PlayerSwingHammer* swing = RealHammer(gameController);
    if (swing && swing->IsHammerDefaultPos()) return;
    weapon_sound::Play(ConstValue::SeIndex::SwingWaveSword);
    swingAcrossAim(swing, pattern, SWING_ROTATE, SWING_TIME, SWING_WAIT_BEFORE, ACTIVE_TIME);
    // The cool-down covers the swing too: an Interval of 2000 ms gives 2.3 s for the gauges and
    // 2300 ms for effectTimer.
    const float t = Interval() / 1000.0f + ACTIVE_TIME;
    setWeaponGuage(0, false);
    setWeaponGuage(1, true, t);
    nowState = WeaponState::Interval;
    effectTimer.emplace(Interval() + ACTIVE_TIME * 1000);
    setSpecialWeaponGuage(0, true, t);
    lockOtherSwings(ACTIVE_TIME);

    if (!gameController) return;
    auto tpl = WeaponHud::LoadTemplate(gameController, &WeaponHud::ShockWaveTemplate,
                                       WeaponHud::DefaultShockWaveTemplate, "ShockWave");
    if (!tpl) return;
    eng::Transform* holder = gameController->PlayerRect ? gameController->PlayerRect->parent() : nullptr;
    eng::GameObject* obj = tpl->Instantiate(holder);
    obj->transform().SetLocalScale(gameController->StageScale);
    eng::Vec3 at = gameController->PlayerRect ? gameController->PlayerRect->position() : eng::Vec3{};
    // The wave starts at the hammer's canvas if there is one, otherwise at the player.
    if (swing)
        if (auto* canvas = swing->hammerCanvas.Get()) at = canvas->transform().position();
    obj->transform().SetPosition(at);
    Player* player = gameController->PlayerData;
    obj->transform().SetEulerAngles({0, 0, player ? player->PlayerRotate() : 0.0f});
    auto* wave = obj->GetComponent<ShockWaveBulletParent>();
    if (!wave) {
        eng::LogWarning(tpl->file(), ": no ShockWaveBulletParent on its root");
        eng::GameObject::Destroy(obj);
        return;
    }
    // Must run before the wave's first playing Update, which lays out the fan from the width and
    // floor set here.
    wave->ShockWaveOption(gameController, Lv);
    lastWave = wave;
}
