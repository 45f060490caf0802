/*
 * Swaps the stage music for the radio's and puts a decoy on the field until the effect ends.
 * useValue starts the timer, music, gauges and decoy; UpdateValue notices the timeout and calls
 * endEffect, which undoes them. Timeout and ending are separate steps joined by endPending, since
 * the ending has to wait until the game is playing. The static RadioSoundEffectList is shared by
 * all instances and is what IsRadio reads.
 */
#include "player/weapons/RadioCasette.h"

#include "core/AppData.h"
#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Template.h"
#include "engine/scene/GameObject.h"
#include "player/WeaponHud.h"
#include "screens/ChangeColorGuage.h"
#include "screens/Guage.h"
#include "stage/IStage.h"

bool RadioCasette::IsRadio() {
    // An entry counts only while its handle still resolves to an object.
    for (const auto& mark : RadioSoundEffectList)
        if (mark.Get()) return true;
    return false;
}

RadioCasette::RadioCasette(int weaponId, int lv, IStage* gc) : Weapon(weaponId, lv, gc) {
    // The list is static and outlives a weapon, so a new one drops the marks left by an earlier
    // one.
    RadioSoundEffectList.clear();
    pausableTimers.Add(effectTimer);
}

void RadioCasette::useValue(UseWeaponPattern pattern) {
    Weapon::useValue(pattern);
    effectTimer.emplace(Effect());
    // Drops an ending still waiting from the previous use, which would otherwise cut the new
    // effect short.
    endPending = false;
    nowState = WeaponState::Effect;
    AppData* app = AppData::Instance();
    if (gameController) {
        // The old track must be paused before the index is overwritten, as the index is what names
        // it.
        if (app) app->BgmPause(gameController->NowPlayBgmIndex, false);
        gameController->NowPlayBgmIndex = ConstValue::BgmIndex::RadioCassette;
        gameController->bgmPlay(false);
    }
    const float seconds = Effect() / 1000.0f;
    if (Guage* radio = gameController ? gameController->RadioGuage.Get() : nullptr) {
        radio->gameObject().SetActive(true);
        // The gauge is set to 1 with animation off, then sent to 0 with it on, so it starts full
        // and drains over the effect: 10 seconds for an Effect of 10000.
        radio->ChangedAnimation = false;
        radio->SetValue(1);
        radio->ChangedAnimation = true;
        radio->AnimationTime = seconds;
        radio->SetValue(0);
    }
    setSpecialWeaponGuage(0, true, seconds);
    removeDecoy();  // one decoy on the field at a time
    auto tpl = WeaponHud::LoadTemplate(gameController, &WeaponHud::RadioCasseteTemplate,
                                       WeaponHud::DefaultRadioCasseteTemplate, "RadioCasette");
    // Without a template only the decoy is missing; the music and gauges already run, and the
    // timer still ends them.
    if (!tpl) return;
    eng::Transform* container = gameController && !gameController->BgItemContainerList.empty()
                                    ? gameController->BgItemContainerList[0].Get()
                                    : nullptr;
    eng::GameObject* decoy = tpl->Instantiate(container);
    decoy->transform().SetLocalScale(gameController ? gameController->StageScale : eng::Vec3::one());
    if (gameController && gameController->PlayerRect)
        decoy->transform().SetPosition(gameController->PlayerRect->position());
    decoy->transform().SetEulerAngles({0, 0, 0});
    decoyObject = decoy;
    RadioSoundEffectList.clear();
    for (int i = 0; i < decoy->transform().childCount(); ++i)
        RadioSoundEffectList.emplace_back(decoy->transform().GetChild(i));
    // A decoy without children serves as its own mark, so IsRadio still reports it.
    if (RadioSoundEffectList.empty()) RadioSoundEffectList.emplace_back(&decoy->transform());
}

void RadioCasette::removeDecoy() {
    if (eng::GameObject* decoy = decoyObject.Get()) eng::GameObject::Destroy(decoy);
    decoyObject = nullptr;
    // Cleared together with the decoy, so IsRadio turns false at once.
    RadioSoundEffectList.clear();
}

void RadioCasette::endEffect() {
    endPending = false;
    if (IStage* gc = gameController) {
        if (auto* mark = gc->RadioGuageSoundEffect.Get()) mark->SetLocalScale(eng::Vec3::zero());
        if (Guage* radio = gc->RadioGuage.Get()) radio->gameObject().SetActive(false);
        removeDecoy();
        gc->ChangeBgm(true);
    }
    // An empty stock ends in Stop and leaves the special gauge unfilled; otherwise the weapon is
    // usable again.
    if (IsEmpty()) {
        nowState = WeaponState::Stop;
        return;
    }
    nowState = WeaponState::CanUse;
    setSpecialWeaponGuage(1, false);
}

void RadioCasette::UpdateValue() {
    Weapon::UpdateValue();
    if (effectTimer && effectTimer->CheckElapd()) {
        // Resetting the timer makes the timeout register once. If the game is playing, endEffect
        // follows in this same call; otherwise endPending keeps it for a later frame.
        effectTimer.reset();
        endPending = true;
    }
    if (endPending && isPlaying()) endEffect();
}

void RadioCasette::Pause() {
    Weapon::Pause();
    if (Guage* radio = gameController ? gameController->RadioGuage.Get() : nullptr) radio->GuagePause();
}

void RadioCasette::Restart() {
    Weapon::Restart();
    if (Guage* radio = gameController ? gameController->RadioGuage.Get() : nullptr) radio->GuageRestart();
}

void RadioCasette::Dispose() {
    Weapon::Dispose();
    RadioSoundEffectList.clear();
}

void RadioCasette::reflectionSelectGuage() {
    WeaponHud* hud = gameController ? WeaponHud::Of(*gameController) : nullptr;
    ChangeColorGuage* circle = hud ? hud->SelectWeaponGuageCircle.Get() : nullptr;
    if (!circle) return;
    const eng::Color colour = getCircleWeaponGuageColor(nowState, bulletStock);
    if (circle->GuageValueColor() != colour) circle->SetGuageValueColor(colour);
    // The circle is either full or empty, with nothing between. Colour and fill are written only
    // when they differ from what is shown.
    const float fill = Interactable() ? 1.0f : 0.0f;
    if (auto* image = circle->GuageValueImage.Get(); image && image->fillAmount != fill)
        image->fillAmount = fill;
}
