/*
 * Runs the flicker as a small timed sequence: SwitchValue checks and pays for the single use and
 * starts it, Update ramps a value up and down over shrinking steps, and apply turns that value
 * into dark or lit for each target. Init must come first, since a tap without a stage does
 * nothing. A pause during the flicker freezes the steps until resume.
 */
#include "gimmicks/SwitchDarkMask.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/render/Image.h"
#include "gimmicks/DarkMaskManager.h"
#include "gimmicks/GimmickFactory.h"
#include "stage/IStage.h"

ENG_REGISTER_COMPONENT(SwitchDarkMask);

void SwitchDarkMask::Init(IStage& controller, int floor, std::vector<int> targets, bool needsKey,
                          int imageId) {
    gameController = &controller;
    floorId = floor;
    targetList = std::move(targets);
    necessaryKey = needsKey;
    time = TIME;
    if (eng::GameObject* tagged = gimmick_factory::FindTagged(gameObject(), "Image"))
        if (auto* image = tagged->GetComponent<eng::Image>())
            image->SetSpriteByPath(ConstValue::PARTS_IMAGE_PATH + std::to_string(imageId));
}

void SwitchDarkMask::SwitchValue() {
    IStage* gc = gameController.Get();
    if (executeFlag || !gc) return;
    if (necessaryKey) {
        // This check precedes executeFlag, so a tap without a key costs nothing and can be
        // repeated.
        if (gc->KeyCount <= 0) return;
        --gc->KeyCount;
    }
    executeFlag = true;
    upFlag = true;
    flickering = true;
    elapsed = 0;
}

void SwitchDarkMask::apply(float value) {
    IStage* gc = gameController.Get();
    if (!gc || !gc->DarkMasks()) return;
    for (int key : targetList) gc->DarkMasks()->Change(key, value <= 0.5f);
}

void SwitchDarkMask::Update() {
    if (!flickering || IsFrozen()) return;
    elapsed += eng::Time::deltaTime();
    float t = std::min(1.0f, elapsed / time);
    apply(upFlag ? t : 1 - t);
    if (elapsed < time) return;
    // Steps last 0.5, 0.33, 0.22 s and so on; the eighth, about 0.03 s, runs downward and is the
    // last, hence the closing apply(1).
    if (upFlag || time > 0.05f) {
        time *= 2.0f / 3.0f;
        upFlag = !upFlag;
        elapsed = 0;
        return;
    }
    flickering = false;
    apply(1);
    if (IStage* gc = gameController.Get()) gc->DisplayTextWindow({LIGHT_TEXT}, nullptr, false);
}

void SwitchDarkMask::OnGamePause(bool pause) {
    PauseGimmick::OnGamePause(pause);
    if (pause && flickering) freezeUntilResume();
}
