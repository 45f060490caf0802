#pragma once
// The fill gauge of every bar of the game (hit points, stamina, combo, radio, special weapon, the weapons'
// own bars, the boss, the menu header's stamina, experience): a value and a maximum shown as the fill of an
// image (value / maximum, 0 when the maximum is 0; not clamped), moved by value tweens on the gauge's own
// object. With OnShadow a damage shadow trails a decrease and a heal shadow runs ahead of an increase.
//
// Callbacks take (SerialId, value); the owner sets SerialId to tell its gauges apart. OnComplete runs once
// per SetValue when its fill animation ends (at once when not animated).
#include <optional>

#include "engine/core/Event.h"
#include "engine/render/Image.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/tween/Ease.h"

class Guage : public eng::Component {
public:
    using GuageEvent = eng::Event<int, float>;

    /// Run when a set value is 0 or below.
    GuageEvent OnChangeValueZero;
    /// Run when the fill animation of a value of 0 or below ends (only while OnComplete has no subscriber).
    GuageEvent OnCompleteValueZero;
    eng::Handle<eng::Image> GuageValueImage;
    eng::Handle<eng::Image> DamegeShadowImage;
    eng::Handle<eng::Image> HealShadowImage;
    eng::Handle<eng::Image> GuageBGImage;
    float GuageDefaultValue = 0;
    float GuageMaxValue = 100;
    /// false: changes jump at once.
    bool ChangedAnimation = true;
    /// Seconds of the main fill animation.
    float AnimationTime = 1;
    bool OnShadow = false;
    /// Seconds of the shadow animation, and seconds before it starts.
    float ShadowTime = 2;
    float ShadowDelay = 2;
    int SerialId = 0;
    eng::EaseType easetype = eng::EaseType::EaseOutExpo;
    eng::EaseType shadowEasetype = eng::EaseType::EaseOutExpo;
    /// Every step of the bar's fill, with the new fill amount.
    GuageEvent UpdateAction;
    /// The end of the main fill animation.
    GuageEvent OnComplete;
    /// Every set value.
    GuageEvent OnChangeValue;

    ~Guage() override = default;

    /// Stores the given ones and resets.
    virtual void Init(std::optional<float> defaultValue = std::nullopt,
                      std::optional<float> maxValue = std::nullopt);
    /// value = GuageDefaultValue; fills and colours as at rest. Running tweens go on.
    virtual void GuageReset();
    void SetValue(float value) { SetValue(value, ShadowTime, ShadowDelay); }
    virtual void SetValue(float value, float shadowTime, float shadowDelay);
    void AddValue(float value) { SetValue(this->value + value); }
    void AddValue(float value, float shadowTime, float shadowDelay) {
        SetValue(this->value + value, shadowTime, shadowDelay);
    }
    float GetValue() const { return value; }
    /// value / maximum; 0 when the maximum is 0. Not clamped.
    float FillFraction() const { return fillOf(value); }

    /// Stop, pause or resume the gauge's value tweens (a failure is logged, the gauge goes on).
    virtual void GuageStop();
    virtual void GuagePause();
    virtual void GuageRestart();

    eng::Color GuageValueColor() const { return guageValueColor; }
    void SetGuageValueColor(eng::Color c);
    eng::Color DamegeShadowColor() const { return damegeShadowColor; }
    void SetDamegeShadowColor(eng::Color c);
    eng::Color HealShadowColor() const { return healShadowColor; }
    void SetHealShadowColor(eng::Color c);
    eng::Color GuageBGColor() const { return guageBGColor; }
    void SetGuageBGColor(eng::Color c);

    template <class T>
    static void AddFields(eng::Schema<T>& s) {
        s("GuageValueImage", &Guage::GuageValueImage);
        s("DamegeShadowImage", &Guage::DamegeShadowImage);
        s("HealShadowImage", &Guage::HealShadowImage);
        s("GuageBGImage", &Guage::GuageBGImage);
        s("GuageDefaultValue", &Guage::GuageDefaultValue);
        s("GuageMaxValue", &Guage::GuageMaxValue);
        s("ChangedAnimation", &Guage::ChangedAnimation);
        s("AnimationTime", &Guage::AnimationTime);
        s("OnShadow", &Guage::OnShadow);
        s("ShadowTime", &Guage::ShadowTime);
        s("ShadowDelay", &Guage::ShadowDelay);
        s("guageValueColor", &Guage::guageValueColor);
        s("damegeShadowColor", &Guage::damegeShadowColor);
        s("healShadowColor", &Guage::healShadowColor);
        s("guageBGColor", &Guage::guageBGColor);
        s("SerialId", &Guage::SerialId);
        s("easetype", &Guage::easetype);
        s("shadowEasetype", &Guage::shadowEasetype);
    }
    static void Fields(eng::Schema<Guage>& s) { AddFields(s); }

    void Start() override;
    void OnDestroy() override;

protected:
    virtual void onCompleteValueZeroAction();
    /// A step of the bar: its fill, then UpdateAction.
    virtual void updateFillAmountActionGuageValue(float fill);
    virtual void updateFillAmountActionDamegeShadow(float fill);
    virtual void updateFillAmountActionHealShadow(float fill);
    virtual void onCompleteAction();

    float fillOf(float v) const;

    float value = 0;
    bool resetFlag = false;
    eng::Color guageValueColor = eng::Color::yellow();
    eng::Color damegeShadowColor = eng::Color::red();
    eng::Color healShadowColor = eng::Color::green();
    eng::Color guageBGColor = eng::Color::black();

private:
    void startFillTween(eng::Image* image, float to, float time, float delay, eng::EaseType ease,
                        void (Guage::*step)(float), bool withEnd);
};
