/*
 * Turns a value into a fill fraction and moves the bar and its shadow images to it. SetValue
 * stores the value first, then gives the target fraction to GuageBase::change, which calls back
 * into the update and completion hooks here, at once or on later tween steps. Images may be
 * missing, so their pointers are tested before use. Colours live in the members and are copied to
 * the images, which lets a reset restore them.
 */
#include "screens/Guage.h"

#include <cmath>

ENG_REGISTER_COMPONENT(Guage);

namespace {
void tint(const eng::Handle<eng::Image>& image, eng::Color c) {
    if (auto* i = image.Get()) i->color = c;
}
}  // namespace

float Guage::fillOf(float v) const {
    // A maximum within 1e-6 of zero counts as zero, which avoids the division. 150 of 100 gives
    // 1.5.
    if (std::fabs(GuageMaxValue) < 1e-6f) return 0;
    return v / GuageMaxValue;
}

void Guage::GuageReset() {
    // Tells GuageBase::Start that a reset is done, so a value set before Start is not overwritten
    // by the default.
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

eng::Image* Guage::imageOf(ImageKind kind) const {
    switch (kind) {
        case ImageKind::Value:
            return GuageValueImage.Get();
        case ImageKind::DamegeShadow:
            return DamegeShadowImage.Get();
        case ImageKind::HealShadow:
            return HealShadowImage.Get();
    }
    return nullptr;
}

void Guage::SetValue(float newValue, float shadowTime, float shadowDelay) {
    value = newValue;
    float p = FillFraction();
    // The direction comes from the fill on screen, not from the old value: a rise to 1 interrupted
    // at 0.8 and followed by 0.9 is still a rise. Without a bar image the change counts as a rise.
    auto* bar = GuageValueImage.Get();
    // Each image's tween starts from its fill now (a missing image's at the end).
    change(p, value, bar && p < bar->fillAmount, shadowTime, shadowDelay, easetype, shadowEasetype,
           [this, p](ImageKind kind) {
               eng::Image* image = imageOf(kind);
               return image ? image->fillAmount : p;
           });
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

// Reports the value held when the tween ends.
void Guage::onCompleteAction() { OnComplete.Invoke(SerialId, value); }

void Guage::onCompleteValueZeroAction() { OnCompleteValueZero.Invoke(SerialId, value); }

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
