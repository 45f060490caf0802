/*
 * Puts a fire out over several frames: an accepted tap in SwitchValue arms the motion, Update
 * shrinks and sinks the flame, and afterExtinction resumes play and removes the object.
 * executeFlag lets one tap through at a time and stays set once the spray has begun. A pause stops
 * the motion through the base class's frozen state.
 */
#include "gimmicks/ObstacleFire.h"

#include <cmath>

#include "engine/core/Time.h"
#include "stage/IStage.h"

ENG_REGISTER_COMPONENT(ObstacleFire);

void ObstacleFire::Init(IStage& controller, std::function<void()> restart, int floor,
                        std::optional<int> rescueNo) {
    gameController = &controller;
    restartAction = std::move(restart);
    floorId = floor;
    rescueZadovaSeequanceNo = rescueNo;
    eng::RectTransform* f = flame.Get();
    eng::RectTransform* fire = gameObject().rectTransform();
    // A zero width or height would be a divisor in the scale below.
    if (!f || !fire || fire->rect().width == 0 || fire->rect().height == 0) return;
    f->SetLocalScale({f->rect().width / fire->rect().width, 1, f->rect().height / fire->rect().height});
}

void ObstacleFire::SwitchValue() {
    IStage* gc = gameController.Get();
    if (executeFlag || !gc || gc->NowGameStatus() != ConstValue::GameStatus::Playing) return;
    // Set before the window opens, so further taps do nothing until its callback clears the flag.
    executeFlag = true;
    if (gc->KeyCount <= 0) {
        eng::Handle<ObstacleFire> self(this);
        gc->DisplayTextWindow(
            {STRONG_FIRE_TEXT},
            [self] {
                if (ObstacleFire* fire = self.Get()) fire->executeFlag = false;
            },
            false);
        return;
    }
    gc->Extinction(transform().localPosition());
    if (eng::RectTransform* f = flame.Get()) baseScale = f->localScale();
    extinguishing = true;
    elapsed = 0;
}

void ObstacleFire::Update() {
    OnFrame();
    if (!extinguishing || IsFrozen()) return;
    elapsed += eng::Time::deltaTime();
    float t = std::min(1.0f, elapsed / EXTINCTION_TIME);
    // At t = 0.5 the value is 0.9 * (1 - 0.03125), about 0.87, so the flame is already down to 13%
    // of its scale. The case t >= 1 ends on exactly 0.9.
    float value = 0.9f * (t >= 1 ? 1 : 1 - std::pow(2.0f, -10 * t));  // exponential ease-out
    if (eng::RectTransform* f = flame.Get()) {
        f->SetLocalScale(baseScale * (1 - value));
        f->anchoredPosition = {0, f->rect().height * -0.5f * value};
    }
    if (t < 1) return;
    extinguishing = false;
    if (IStage* gc = gameController.Get()) gc->EndExtinction();
    afterExtinction();
}

void ObstacleFire::afterExtinction() {
    if (restartAction) restartAction();
    IStage* gc = gameController.Get();
    if (gc) gc->RemoveCanvasList(floorId, &transform());
    if (gc && rescueZadovaSeequanceNo && gc->Followers())
        gc->Followers()->CreatedRescue(*rescueZadovaSeequanceNo);
    eng::GameObject::Destroy(&gameObject());
}

void ObstacleFire::OnGamePause(bool pause) {
    PauseGimmick::OnGamePause(pause);
    // Outside the spray there is no motion to freeze.
    if (pause && extinguishing) freezeUntilResume();
}
