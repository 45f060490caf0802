#include "screens/MultiLineGuage.h"
#include "screens/GuageTweens.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "engine/core/Log.h"
#include "engine/tween/Tween.h"

ENG_REGISTER_COMPONENT(MultiLineGuage);

eng::Image* MultiLineGuage::imageOf(GuageImage& segment, ImageKind kind) {
    switch (kind) {
        case ImageKind::Value:
            return segment.ValueImage.Get();
        case ImageKind::DamegeShadow:
            return segment.DamegeShadow.Get();
        case ImageKind::HealShadow:
            return segment.HealShadow.Get();
    }
    return nullptr;
}

bool MultiLineGuage::hasKind(ImageKind kind) {
    for (auto& h : GuageImages)
        if (auto* segment = h.Get(); segment && imageOf(*segment, kind)) return true;
    return false;
}

float MultiLineGuage::Distribute(float v, ImageKind kind) {
    float remaining = std::fabs(GuageMaxValue) < 1e-6f ? 0 : v * guageLength / GuageMaxValue;
    for (auto& h : GuageImages) {
        GuageImage* segment = h.Get();
        if (!segment) continue;
        eng::Image* image = imageOf(*segment, kind);
        if (!image) continue;
        float length = segment->ValueLength();
        if (length <= 0)
            image->fillAmount = remaining > 0 ? 1.0f : 0.0f;
        else
            image->fillAmount = length < remaining ? 1.0f : remaining / length;
        remaining = std::max(0.0f, remaining - length);
    }
    return remaining;
}

float MultiLineGuage::Percentage() const {
    return std::fabs(GuageMaxValue) < 1e-6f ? 0 : Value / GuageMaxValue;
}

void MultiLineGuage::Start() {
    if (!resetFlag) GuageReset();
}

void MultiLineGuage::OnDestroy() { GuageStop(); }

void MultiLineGuage::Init(std::optional<float> defaultValue, std::optional<float> maxValue) {
    if (defaultValue) GuageDefaultValue = *defaultValue;
    if (maxValue) GuageMaxValue = *maxValue;
    GuageReset();
}

void MultiLineGuage::GuageReset() {
    resetFlag = true;
    Value = GuageDefaultValue;
    guageLength = 0;
    for (auto& h : GuageImages)
        if (auto* segment = h.Get()) guageLength += segment->ValueLength();
    Distribute(Value, ImageKind::Value);
    tintKind(ImageKind::Value, guageValueColor);
    for (auto& h : GuageImages) {
        GuageImage* segment = h.Get();
        if (!segment) continue;
        float barFill = segment->ValueImage ? segment->ValueImage->fillAmount : 0;
        for (auto [kind, color] : {std::pair{ImageKind::DamegeShadow, damegeShadowColor},
                                   std::pair{ImageKind::HealShadow, healShadowColor}}) {
            eng::Image* image = imageOf(*segment, kind);
            if (!image) continue;
            image->gameObject().SetActive(OnShadow);
            image->color = color;
            image->fillAmount = barFill;
        }
    }
    if (auto* bg = BGImage.Get()) bg->color = bgColor;
}

void MultiLineGuage::startTween(float from, float to, float time, float delay, eng::EaseType ease,
                                void (MultiLineGuage::*step)(float), bool withEnd) {
    eng::TweenArgs args;
    args.from = from;
    args.to = to;
    args.time = time;
    args.delay = delay;
    args.easetype = ease;
    args.onUpdateAction = [this, step](float v) { (this->*step)(v); };
    if (withEnd) {
        if (!OnComplete.empty())
            args.onCompleteAction = [this] { onCompleteAction(); };
        else if (!OnCompleteValueZero.empty() && Value <= 0)
            args.onCompleteAction = [this] { onCompleteValueZeroAction(); };
    }
    eng::Tween::ValueTo(&gameObject(), args);
}

void MultiLineGuage::SetValue(float value, float shadowTime, float shadowDelay) {
    float before = Value;
    Value = value;
    if (!ChangedAnimation) {
        Distribute(value, ImageKind::Value);
        OnComplete.Invoke(SerialId, Value);
        if (OnShadow) {
            Distribute(value, ImageKind::DamegeShadow);
            Distribute(value, ImageKind::HealShadow);
        }
    } else if (OnShadow) {
        eng::Tween::Stop(&gameObject(), eng::TweenType::Value);
        bool decrease = before > value;
        bool heal = hasKind(ImageKind::HealShadow);
        // One end report per change (see Guage::SetValue).
        bool barReports = decrease || !heal;
        if (decrease)
            startTween(before, value, AnimationTime, 0, Easetype,
                       &MultiLineGuage::updateFillAmountActionGuageValue, true);
        else
            startTween(before, value, shadowTime, shadowDelay, ShadowEasetype,
                       &MultiLineGuage::updateFillAmountActionGuageValue, barReports);
        if (hasKind(ImageKind::DamegeShadow))
            startTween(before, value, shadowTime, shadowDelay, ShadowEasetype,
                       &MultiLineGuage::updateFillAmountActionDamegeShadow, false);
        if (heal)
            startTween(before, value, AnimationTime, 0, Easetype,
                       &MultiLineGuage::updateFillAmountActionHealShadow, !barReports);
    } else {
        eng::Tween::Stop(&gameObject(), eng::TweenType::Value);
        startTween(before, value, AnimationTime, 0, Easetype,
                   &MultiLineGuage::updateFillAmountActionGuageValue, true);
    }
    OnChangeValue.Invoke(SerialId, value);
    if (value <= 0) OnChangeValueZero.Invoke(SerialId, value);
}

void MultiLineGuage::updateFillAmountActionGuageValue(float value) {
    float remaining = Distribute(value, ImageKind::Value);
    UpdateAction.Invoke(SerialId, std::fabs(GuageMaxValue) < 1e-6f ? 0 : remaining / GuageMaxValue);
}

void MultiLineGuage::updateFillAmountActionDamegeShadow(float value) {
    Distribute(value, ImageKind::DamegeShadow);
}

void MultiLineGuage::updateFillAmountActionHealShadow(float value) {
    Distribute(value, ImageKind::HealShadow);
}

void MultiLineGuage::onCompleteAction() { OnComplete.Invoke(SerialId, Value); }

void MultiLineGuage::onCompleteValueZeroAction() { OnCompleteValueZero.Invoke(SerialId, Value); }

void MultiLineGuage::GuageStop() { guage_tweens::Stop(gameObject()); }

void MultiLineGuage::GuagePause() { guage_tweens::Pause(gameObject()); }

void MultiLineGuage::GuageRestart() { guage_tweens::Resume(gameObject()); }

void MultiLineGuage::tintKind(ImageKind kind, eng::Color c) {
    for (auto& h : GuageImages)
        if (auto* segment = h.Get())
            if (auto* image = imageOf(*segment, kind)) image->color = c;
}

void MultiLineGuage::SetGuageValueColor(eng::Color c) {
    if (c == guageValueColor) return;
    guageValueColor = c;
    tintKind(ImageKind::Value, c);
}

void MultiLineGuage::SetDamegeShadowColor(eng::Color c) {
    if (c == damegeShadowColor) return;
    damegeShadowColor = c;
    tintKind(ImageKind::DamegeShadow, c);
}

void MultiLineGuage::SetHealShadowColor(eng::Color c) {
    if (c == healShadowColor) return;
    healShadowColor = c;
    tintKind(ImageKind::HealShadow, c);
}

void MultiLineGuage::SetBGColor(eng::Color c) {
    if (c == bgColor) return;
    bgColor = c;
    if (auto* bg = BGImage.Get()) bg->color = c;
}
