#pragma once
// What the single-line gauge (Guage) and the multi-line gauge (MultiLineGuage) share: their settings and
// callbacks, the hooks of a fill step and of the end of a change, and the rule of an animated change.
//
// The rule of an animated change: the running value tweens stop (an interrupted change reports nothing),
// then the bar moves to the new value in AnimationTime. With OnShadow the damage shadow follows in ShadowTime
// after ShadowDelay and the heal shadow moves in AnimationTime; on a rise the bar itself waits and moves like
// the damage shadow. The end of the change is reported once: by the bar when it moves in AnimationTime (a
// decrease, or no shadows), else by the heal shadow that leads the rise (the bar itself when there is no
// heal shadow); the damage shadow never reports. The report is OnComplete while it has a subscriber, else
// OnCompleteValueZero for a value of 0 or below, chosen when the change starts.
//
// Callbacks take (SerialId, value); the owner sets SerialId to tell its gauges apart.
#include <functional>
#include <optional>

#include "engine/core/Event.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/scene/Component.h"
#include "engine/tween/Ease.h"

class GuageBase : public eng::Component {
public:
    using GuageEvent = eng::Event<int, float>;
    /// The images of a gauge a change moves.
    enum class ImageKind { Value, DamegeShadow, HealShadow };

    /// Run when a set value is 0 or below.
    GuageEvent OnChangeValueZero;
    /// Run when the fill animation of a value of 0 or below ends (only while OnComplete has no subscriber).
    GuageEvent OnCompleteValueZero;
    float GuageDefaultValue = 0;
    float GuageMaxValue = 100;
    /// false: changes jump at once (OnComplete runs at once).
    bool ChangedAnimation = true;
    /// Seconds of the main fill animation.
    float AnimationTime = 1;
    bool OnShadow = false;
    /// Seconds of the shadow animation, and seconds before it starts.
    float ShadowTime = 2;
    float ShadowDelay = 2;
    int SerialId = 0;
    /// Every step of the bar's fill.
    GuageEvent UpdateAction;
    /// The end of a change, once per change (see the rule above).
    GuageEvent OnComplete;
    /// Every set value.
    GuageEvent OnChangeValue;

    ~GuageBase() override = default;

    /// Stores the given ones and resets.
    virtual void Init(std::optional<float> defaultValue = std::nullopt,
                      std::optional<float> maxValue = std::nullopt);
    /// The value becomes GuageDefaultValue; fills and colours as at rest. Running tweens go on.
    virtual void GuageReset() = 0;
    /// Stop, pause or resume the gauge's value tweens (a failure is logged, the gauge goes on).
    virtual void GuageStop();
    virtual void GuagePause();
    virtual void GuageRestart();

    template <class T>
    static void AddFields(eng::Schema<T>& s) {
        s("GuageDefaultValue", &GuageBase::GuageDefaultValue);
        s("GuageMaxValue", &GuageBase::GuageMaxValue);
        s("ChangedAnimation", &GuageBase::ChangedAnimation);
        s("AnimationTime", &GuageBase::AnimationTime);
        s("OnShadow", &GuageBase::OnShadow);
        s("ShadowTime", &GuageBase::ShadowTime);
        s("ShadowDelay", &GuageBase::ShadowDelay);
        s("SerialId", &GuageBase::SerialId);
    }

    void Start() override;
    void OnDestroy() override;

protected:
    /// A set value as the gauge measures it: `to` in the unit its steps take (a fill or a value), `value`
    /// the new value, `decrease` whether the bar falls. Without ChangedAnimation every image jumps to `to`
    /// and OnComplete runs at once; else the rule above, each tween starting from from(kind). Then
    /// OnChangeValue, and OnChangeValueZero for a value of 0 or below.
    void change(float to, float value, bool decrease, float shadowTime, float shadowDelay, eng::EaseType ease,
                eng::EaseType shadowEase, const std::function<float(ImageKind)>& from);
    /// Whether the gauge has an image of that kind.
    virtual bool hasImages(ImageKind kind) = 0;
    /// An image kind jumps to v (a change without animation); by default a step of it.
    virtual void jump(ImageKind kind, float v) { step(kind, v); }

    virtual void onCompleteValueZeroAction() = 0;
    /// A step of the bar: its fill, then UpdateAction.
    virtual void updateFillAmountActionGuageValue(float v) = 0;
    virtual void updateFillAmountActionDamegeShadow(float v) = 0;
    virtual void updateFillAmountActionHealShadow(float v) = 0;
    virtual void onCompleteAction() = 0;

    bool resetFlag = false;

    /// A step of an image kind: the matching hook.
    void step(ImageKind kind, float v);

private:
    /// What the reporting tween runs at its end; empty when nobody listens for it.
    std::function<void()> endReport(float value);
};
