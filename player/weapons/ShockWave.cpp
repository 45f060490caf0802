#include "player/weapons/ShockWave.h"

#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Template.h"
#include "engine/scene/GameObject.h"
#include "play/GameController.h"
#include "play/WeaponHud.h"
#include "player/WeaponManager.h"
#include "player/weapons/PlayerSwingHammer.h"

ShockWaveBulletParent* ShockWave::LastWave() const { return lastWave.Get(); }

void ShockWave::useValue(UseWeaponPattern pattern) {
    Weapon::useValue(pattern);
    PlayerSwingHammer* swing = RealHammer(gameController);
    if (swing && swing->IsHammerDefaultPos()) return;
    Player* player = gameController ? gameController->PlayerData : nullptr;
    WeaponHud* hud = gameController ? WeaponHud::Of(*gameController) : nullptr;
    if (player) player->SetPlayerHoldDirection(pattern);
    weapon_sound::Play(ConstValue::SeIndex::SwingWaveSword);
    if (player) player->ChangeImage(player->PlayerRotate());
    const eng::Vec3 aim = player && player->PlayerHoldDirection ? *player->PlayerHoldDirection
                          : hud                                 ? hud->GetWeaponRotate(pattern)
                                                                : eng::Vec3{0, 1, 0};
    if (swing) swing->Use(*this, aim, SWING_ROTATE, SWING_TIME, SWING_WAIT_BEFORE * 1000, ACTIVE_TIME * 1000);
    const float t = Interval() / 1000.0f + ACTIVE_TIME;
    setWeaponGuage(0, false);
    setWeaponGuage(1, true, t);
    nowState = WeaponState::Interval;
    effectTimer.emplace(Interval() + ACTIVE_TIME * 1000);
    setSpecialWeaponGuage(0, true, t);
    if (auto* manager =
            gameController ? dynamic_cast<WeaponManager*>(gameController->WeaponMgr.get()) : nullptr)
        manager->AtherWeaponAction.Invoke(Type(), ACTIVE_TIME);

    if (!gameController) return;
    auto tpl = WeaponHud::LoadTemplate(gameController, &WeaponHud::ShockWaveTemplate,
                                       WeaponHud::DefaultShockWaveTemplate, "ShockWave");
    if (!tpl) return;
    eng::Transform* holder = gameController->PlayerRect ? gameController->PlayerRect->parent() : nullptr;
    eng::GameObject* obj = tpl->Instantiate(holder);
    obj->transform().SetLocalScale(gameController->StageScale);
    eng::Vec3 at = gameController->PlayerRect ? gameController->PlayerRect->position() : eng::Vec3{};
    if (swing)
        if (auto* canvas = swing->hammerCanvas.Get()) at = canvas->transform().position();
    obj->transform().SetPosition(at);
    obj->transform().SetEulerAngles({0, 0, player ? player->PlayerRotate() : 0.0f});
    auto* wave = obj->GetComponent<ShockWaveBulletParent>();
    if (!wave) {
        eng::LogWarning(tpl->file(), ": no ShockWaveBulletParent on its root");
        eng::GameObject::Destroy(obj);
        return;
    }
    wave->ShockWaveOption(gameController, Lv);
    lastWave = wave;
}
