#pragma once
// A gauge drawn as several segment images filled one after another (the player-choice panel's hit points
// and stamina). It behaves like Guage (the settings, the callbacks and the rule of a change are GuageBase's),
// but its tweens run over values, and each step spreads the value over the segments of one image kind (bar,
// damage shadow, heal shadow) in list order.
#include <vector>

#include "engine/render/Image.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/scene/Handle.h"
#include "engine/tween/Ease.h"
#include "screens/GuageBase.h"
#include "screens/GuageImage.h"

class MultiLineGuage : public GuageBase {
public:
    /// The segments in filling order.
    std::vector<eng::Handle<GuageImage>> GuageImages;
    eng::Handle<eng::Image> BGImage;
    float Value = 0;
    eng::EaseType Easetype = eng::EaseType::EaseOutExpo;
    eng::EaseType ShadowEasetype = eng::EaseType::EaseOutExpo;

    void GuageReset() override;
    void SetValue(float value) { SetValue(value, ShadowTime, ShadowDelay); }
    virtual void SetValue(float value, float shadowTime, float shadowDelay);
    void AddValue(float value) { SetValue(Value + value); }
    void AddValue(float value, float shadowTime, float shadowDelay) {
        SetValue(Value + value, shadowTime, shadowDelay);
    }
    /// Value / maximum; 0 when the maximum is 0.
    float Percentage() const;

    void SetGuageValueColor(eng::Color c);
    void SetDamegeShadowColor(eng::Color c);
    void SetHealShadowColor(eng::Color c);
    void SetBGColor(eng::Color c);
    eng::Color GuageValueColor() const { return guageValueColor; }

    /// Spreads v over the segments' images of one kind; returns what is left of the length afterwards.
    float Distribute(float v, ImageKind kind);

    template <class T>
    static void AddFields(eng::Schema<T>& s) {
        GuageBase::AddFields(s);
        s("GuageImages", &MultiLineGuage::GuageImages);
        s("BGImage", &MultiLineGuage::BGImage);
        s("guageValueColor", &MultiLineGuage::guageValueColor);
        s("damegeShadowColor", &MultiLineGuage::damegeShadowColor);
        s("healShadowColor", &MultiLineGuage::healShadowColor);
        s("bgColor", &MultiLineGuage::bgColor);
        s("Easetype", &MultiLineGuage::Easetype);
        s("ShadowEasetype", &MultiLineGuage::ShadowEasetype);
    }
    static void Fields(eng::Schema<MultiLineGuage>& s) { AddFields(s); }

protected:
    void onCompleteValueZeroAction() override;
    void updateFillAmountActionGuageValue(float value) override;
    void updateFillAmountActionDamegeShadow(float value) override;
    void updateFillAmountActionHealShadow(float value) override;
    void onCompleteAction() override;
    bool hasImages(ImageKind kind) override;
    /// Without animation the segments are filled, no step hook runs.
    void jump(ImageKind kind, float value) override { Distribute(value, kind); }

    float guageLength = 0;
    eng::Color guageValueColor = eng::Color::yellow();
    eng::Color damegeShadowColor = eng::Color::red();
    eng::Color healShadowColor = eng::Color::green();
    eng::Color bgColor = eng::Color::black();

private:
    static eng::Image* imageOf(GuageImage& segment, ImageKind kind);
    void tintKind(ImageKind kind, eng::Color c);
};
