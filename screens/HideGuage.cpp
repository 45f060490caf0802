/*
 * Keeps hideObject active while hideTimer exists. The first change creates the timer and starts
 * hideRoutine, later changes only reset it, and the routine clears it on expiry.
 */
#include "screens/HideGuage.h"

#include "engine/tween/Tween.h"

ENG_REGISTER_COMPONENT(HideGuage);

void HideGuage::setShown(bool shown) {
    if (auto* obj = hideObject.Get()) obj->SetActive(shown);
}

void HideGuage::SetValue(float value, float shadowTime, float shadowDelay) {
    if (hideTimer) {
        // The running routine watches this same timer, so a second one must not be started.
        hideTimer->Reset(Timer::Now());
        Guage::SetValue(value, shadowTime, shadowDelay);
        return;
    }
    setShown(true);
    Guage::SetValue(value, shadowTime, shadowDelay);
    // The timer takes milliseconds: a displayTime of 1 gives 1000.
    hideTimer.emplace(displayTime * 1000.0f);
    StartCoroutine(hideRoutine());
}

eng::Routine HideGuage::hideRoutine() {
    while (hideTimer) {
        if (hideTimer->CheckElapd()) {
            // Cuts short a fill animation that outlasts the display time.
            GuageStop();
            hideTimer.reset();
            setShown(false);
            co_return;
        }
        co_await eng::Wait::NextFrame();
    }
}

void HideGuage::Init(std::optional<float> defaultValue, std::optional<float> maxValue) {
    setShown(true);
    Guage::Init(defaultValue, maxValue);
    setShown(false);
}

void HideGuage::GuagePause() {
    Guage::GuagePause();
    if (hideTimer) hideTimer->Pause();
}

void HideGuage::GuageRestart() {
    Guage::GuageRestart();
    if (hideTimer) hideTimer->Restart();
}
