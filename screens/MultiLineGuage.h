#pragma once
// A gauge drawn as several segment images filled one after another (the player-choice panel's hit points
// and stamina). It behaves like Guage, but its tweens run over values, and each step spreads the value over
// the segments of one image kind (bar, damage shadow, heal shadow) in list order.
#include <optional>
#include <vector>

#include "engine/core/Event.h"
#include "engine/render/Image.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/tween/Ease.h"
#include "screens/GuageImage.h"

class MultiLineGuage : public eng::Component {
public:
    using GuageEvent = eng::Event<int, float>;
    enum class ImageKind { Value, DamegeShadow, HealShadow };

    GuageEvent OnChangeValueZero;
    GuageEvent OnCompleteValueZero;
    /// The segments in filling order.
    std::vector<eng::Handle<GuageImage>> GuageImages;
    eng::Handle<eng::Image> BGImage;
    float GuageDefaultValue = 0;
    float GuageMaxValue = 100;
    bool ChangedAnimation = true;
    float AnimationTime = 1;
    bool OnShadow = false;
    float ShadowTime = 2;
    float ShadowDelay = 2;
    int SerialId = 0;
    float Value = 0;
    eng::EaseType Easetype = eng::EaseType::EaseOutExpo;
    eng::EaseType ShadowEasetype = eng::EaseType::EaseOutExpo;
    GuageEvent UpdateAction;
    GuageEvent OnComplete;
    GuageEvent OnChangeValue;

    virtual void Init(std::optional<float> defaultValue = std::nullopt,
                      std::optional<float> maxValue = std::nullopt);
    virtual void GuageReset();
    void SetValue(float value) { SetValue(value, ShadowTime, ShadowDelay); }
    virtual void SetValue(float value, float shadowTime, float shadowDelay);
    void AddValue(float value) { SetValue(Value + value); }
    void AddValue(float value, float shadowTime, float shadowDelay) {
        SetValue(Value + value, shadowTime, shadowDelay);
    }
    /// Value / maximum; 0 when the maximum is 0.
    float Percentage() const;
    virtual void GuageStop();
    virtual void GuagePause();
    virtual void GuageRestart();

    void SetGuageValueColor(eng::Color c);
    void SetDamegeShadowColor(eng::Color c);
    void SetHealShadowColor(eng::Color c);
    void SetBGColor(eng::Color c);
    eng::Color GuageValueColor() const { return guageValueColor; }

    /// Spreads v over the segments' images of one kind; returns what is left of the length afterwards.
    float Distribute(float v, ImageKind kind);

    template <class T>
    static void AddFields(eng::Schema<T>& s) {
        s("GuageImages", &MultiLineGuage::GuageImages);
        s("BGImage", &MultiLineGuage::BGImage);
        s("GuageDefaultValue", &MultiLineGuage::GuageDefaultValue);
        s("GuageMaxValue", &MultiLineGuage::GuageMaxValue);
        s("ChangedAnimation", &MultiLineGuage::ChangedAnimation);
        s("AnimationTime", &MultiLineGuage::AnimationTime);
        s("OnShadow", &MultiLineGuage::OnShadow);
        s("ShadowTime", &MultiLineGuage::ShadowTime);
        s("ShadowDelay", &MultiLineGuage::ShadowDelay);
        s("guageValueColor", &MultiLineGuage::guageValueColor);
        s("damegeShadowColor", &MultiLineGuage::damegeShadowColor);
        s("healShadowColor", &MultiLineGuage::healShadowColor);
        s("bgColor", &MultiLineGuage::bgColor);
        s("SerialId", &MultiLineGuage::SerialId);
        s("Easetype", &MultiLineGuage::Easetype);
        s("ShadowEasetype", &MultiLineGuage::ShadowEasetype);
    }
    static void Fields(eng::Schema<MultiLineGuage>& s) { AddFields(s); }

    void Start() override;
    void OnDestroy() override;

protected:
    virtual void onCompleteValueZeroAction();
    virtual void updateFillAmountActionGuageValue(float value);
    virtual void updateFillAmountActionDamegeShadow(float value);
    virtual void updateFillAmountActionHealShadow(float value);
    virtual void onCompleteAction();

    bool resetFlag = false;
    float guageLength = 0;
    eng::Color guageValueColor = eng::Color::yellow();
    eng::Color damegeShadowColor = eng::Color::red();
    eng::Color healShadowColor = eng::Color::green();
    eng::Color bgColor = eng::Color::black();

private:
    static eng::Image* imageOf(GuageImage& segment, ImageKind kind);
    bool hasKind(ImageKind kind);
    void tintKind(ImageKind kind, eng::Color c);
    void startTween(float from, float to, float time, float delay, eng::EaseType ease,
                    void (MultiLineGuage::*step)(float), bool withEnd);
};
