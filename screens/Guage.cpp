#include "screens/Guage.h"
#include "screens/GuageTweens.h"

#include <cmath>
#include <exception>

#include "engine/core/Log.h"
#include "engine/tween/Tween.h"

ENG_REGISTER_COMPONENT(Guage);

namespace {
void tint(const eng::Handle<eng::Image>& image, eng::Color c) {
    if (auto* i = image.Get()) i->color = c;
}
}  // namespace

float Guage::fillOf(float v) const {
    if (std::fabs(GuageMaxValue) < 1e-6f) return 0;
    return v / GuageMaxValue;
}

void Guage::Start() {
    if (!resetFlag) GuageReset();
}

void Guage::OnDestroy() { GuageStop(); }

void Guage::Init(std::optional<float> defaultValue, std::optional<float> maxValue) {
    if (defaultValue) GuageDefaultValue = *defaultValue;
    if (maxValue) GuageMaxValue = *maxValue;
    GuageReset();
}

void Guage::GuageReset() {
    resetFlag = true;
    value = GuageDefaultValue;
    float p = FillFraction();
    if (auto* bar = GuageValueImage.Get()) {
        bar->fillAmount = p;
        bar->color = guageValueColor;
    }
    auto resetShadow = [&](const eng::Handle<eng::Image>& h, eng::Color c) {
        auto* image = h.Get();
        if (!image) return;
        image->gameObject().SetActive(OnShadow);
        image->color = c;
        if (OnShadow) image->fillAmount = p;
    };
    resetShadow(DamegeShadowImage, damegeShadowColor);
    resetShadow(HealShadowImage, healShadowColor);
    tint(GuageBGImage, guageBGColor);
}

void Guage::startFillTween(eng::Image* image, float to, float time, float delay, eng::EaseType ease,
                           void (Guage::*step)(float), bool withEnd) {
    eng::TweenArgs args;
    args.from = image ? image->fillAmount : to;
    args.to = to;
    args.time = time;
    args.delay = delay;
    args.easetype = ease;
    args.onUpdateAction = [this, step](float fill) { (this->*step)(fill); };
    if (withEnd) {
        if (!OnComplete.empty())
            args.onCompleteAction = [this] { onCompleteAction(); };
        else if (!OnCompleteValueZero.empty() && value <= 0)
            args.onCompleteAction = [this] { onCompleteValueZeroAction(); };
    }
    eng::Tween::ValueTo(&gameObject(), args);
}

void Guage::SetValue(float newValue, float shadowTime, float shadowDelay) {
    value = newValue;
    float p = FillFraction();
    auto* bar = GuageValueImage.Get();
    if (!ChangedAnimation) {
        updateFillAmountActionGuageValue(p);
        OnComplete.Invoke(SerialId, value);
        if (OnShadow) {
            updateFillAmountActionDamegeShadow(p);
            updateFillAmountActionHealShadow(p);
        }
    } else if (OnShadow) {
        float f = bar ? bar->fillAmount : p;
        eng::Tween::Stop(&gameObject(), eng::TweenType::Value);
        bool decrease = p < f;
        auto* heal = HealShadowImage.Get();
        // The end of the change is reported once: by the bar when it falls with the main animation, else
        // by the heal shadow that leads the rise (the bar itself when there is no heal shadow).
        bool barReports = decrease || !heal;
        if (decrease)
            startFillTween(bar, p, AnimationTime, 0, easetype, &Guage::updateFillAmountActionGuageValue,
                           barReports);
        else
            startFillTween(bar, p, shadowTime, shadowDelay, shadowEasetype,
                           &Guage::updateFillAmountActionGuageValue, barReports);
        if (auto* damage = DamegeShadowImage.Get())
            startFillTween(damage, p, shadowTime, shadowDelay, shadowEasetype,
                           &Guage::updateFillAmountActionDamegeShadow, false);
        if (heal)
            startFillTween(heal, p, AnimationTime, 0, easetype, &Guage::updateFillAmountActionHealShadow,
                           !barReports);
    } else {
        eng::Tween::Stop(&gameObject(), eng::TweenType::Value);
        startFillTween(bar, p, AnimationTime, 0, easetype, &Guage::updateFillAmountActionGuageValue, true);
    }
    OnChangeValue.Invoke(SerialId, value);
    if (value <= 0) OnChangeValueZero.Invoke(SerialId, value);
}

void Guage::updateFillAmountActionGuageValue(float fill) {
    if (auto* bar = GuageValueImage.Get()) bar->fillAmount = fill;
    UpdateAction.Invoke(SerialId, fill);
}

void Guage::updateFillAmountActionDamegeShadow(float fill) {
    if (auto* image = DamegeShadowImage.Get()) image->fillAmount = fill;
}

void Guage::updateFillAmountActionHealShadow(float fill) {
    if (auto* image = HealShadowImage.Get()) image->fillAmount = fill;
}

void Guage::onCompleteAction() { OnComplete.Invoke(SerialId, value); }

void Guage::onCompleteValueZeroAction() { OnCompleteValueZero.Invoke(SerialId, value); }

void Guage::GuageStop() { guage_tweens::Stop(gameObject()); }

void Guage::GuagePause() { guage_tweens::Pause(gameObject()); }

void Guage::GuageRestart() { guage_tweens::Resume(gameObject()); }

void Guage::SetGuageValueColor(eng::Color c) {
    if (c == guageValueColor) return;
    guageValueColor = c;
    tint(GuageValueImage, c);
}

void Guage::SetDamegeShadowColor(eng::Color c) {
    if (c == damegeShadowColor) return;
    damegeShadowColor = c;
    tint(DamegeShadowImage, c);
}

void Guage::SetHealShadowColor(eng::Color c) {
    if (c == healShadowColor) return;
    healShadowColor = c;
    tint(HealShadowImage, c);
}

void Guage::SetGuageBGColor(eng::Color c) {
    if (c == guageBGColor) return;
    guageBGColor = c;
    tint(GuageBGImage, c);
}
