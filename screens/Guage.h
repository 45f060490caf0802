#pragma once
// The fill gauge of every bar of the game (hit points, stamina, combo, radio, special weapon, the weapons'
// own bars, the boss, the menu header's stamina, experience): a value and a maximum shown as the fill of an
// image (value / maximum, 0 when the maximum is 0; not clamped), moved by value tweens on the gauge's own
// object. With OnShadow a damage shadow trails a decrease and a heal shadow runs ahead of an increase.
// The settings, the callbacks and the rule of a change are GuageBase's.
#include <optional>

#include "engine/render/Image.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/scene/Handle.h"
#include "engine/tween/Ease.h"
#include "screens/GuageBase.h"

class Guage : public GuageBase {
public:
    eng::Handle<eng::Image> GuageValueImage;
    eng::Handle<eng::Image> DamegeShadowImage;
    eng::Handle<eng::Image> HealShadowImage;
    eng::Handle<eng::Image> GuageBGImage;
    eng::EaseType easetype = eng::EaseType::EaseOutExpo;
    eng::EaseType shadowEasetype = eng::EaseType::EaseOutExpo;

    ~Guage() override = default;

    /// value = GuageDefaultValue; fills and colours as at rest. Running tweens go on.
    void GuageReset() override;
    void SetValue(float value) { SetValue(value, ShadowTime, ShadowDelay); }
    virtual void SetValue(float value, float shadowTime, float shadowDelay);
    void AddValue(float value) { SetValue(this->value + value); }
    void AddValue(float value, float shadowTime, float shadowDelay) {
        SetValue(this->value + value, shadowTime, shadowDelay);
    }
    float GetValue() const { return value; }
    /// value / maximum; 0 when the maximum is 0. Not clamped.
    float FillFraction() const { return fillOf(value); }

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
        GuageBase::AddFields(s);
        s("GuageValueImage", &Guage::GuageValueImage);
        s("DamegeShadowImage", &Guage::DamegeShadowImage);
        s("HealShadowImage", &Guage::HealShadowImage);
        s("GuageBGImage", &Guage::GuageBGImage);
        s("guageValueColor", &Guage::guageValueColor);
        s("damegeShadowColor", &Guage::damegeShadowColor);
        s("healShadowColor", &Guage::healShadowColor);
        s("guageBGColor", &Guage::guageBGColor);
        s("easetype", &Guage::easetype);
        s("shadowEasetype", &Guage::shadowEasetype);
    }
    static void Fields(eng::Schema<Guage>& s) { AddFields(s); }

protected:
    void onCompleteValueZeroAction() override;
    /// A step of the bar: its fill, then UpdateAction with the fill.
    void updateFillAmountActionGuageValue(float fill) override;
    void updateFillAmountActionDamegeShadow(float fill) override;
    void updateFillAmountActionHealShadow(float fill) override;
    void onCompleteAction() override;
    bool hasImages(ImageKind kind) override { return imageOf(kind) != nullptr; }

    float fillOf(float v) const;

    float value = 0;
    eng::Color guageValueColor = eng::Color::yellow();
    eng::Color damegeShadowColor = eng::Color::red();
    eng::Color healShadowColor = eng::Color::green();
    eng::Color guageBGColor = eng::Color::black();

private:
    eng::Image* imageOf(ImageKind kind) const;
};
