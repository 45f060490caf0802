/*
 * Shows one value across a row of segments, each with a bar and optional damage and heal shadows.
 * GuageReset measures the segments and paints everything; SetValue then records the new value and
 * starts the change, whose steps fill the images through Distribute. The total length from
 * GuageReset is the scale for every fill, so the reset has to come first.
 */
#include "screens/MultiLineGuage.h"

#include <algorithm>
#include <cmath>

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

bool MultiLineGuage::hasImages(ImageKind kind) {
    for (auto& h : GuageImages)
        if (auto* segment = h.Get(); segment && imageOf(*segment, kind)) return true;
    return false;
}

// Turns the value into a length and spends it segment by segment. With a maximum of 100 and three
// segments of length 100, a value of 50 gives 150: the fills are 1, 0.5 and 0. Segments without
// this kind of image are skipped and use up no length. The result is the length left over, above 0
// when the value exceeds what the segments hold.
float MultiLineGuage::Distribute(float v, ImageKind kind) {
    // A maximum near zero empties the gauge instead of dividing by it.
    float remaining = std::fabs(GuageMaxValue) < 1e-6f ? 0 : v * guageLength / GuageMaxValue;
    for (auto& h : GuageImages) {
        GuageImage* segment = h.Get();
        if (!segment) continue;
        eng::Image* image = imageOf(*segment, kind);
        if (!image) continue;
        float length = segment->ValueLength();
        // A segment without length can't be divided by, so it is full while any length remains and
        // empty otherwise.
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

void MultiLineGuage::GuageReset() {
    resetFlag = true;
    Value = GuageDefaultValue;
    // The sum must be complete before Distribute runs, which scales by it.
    guageLength = 0;
    for (auto& h : GuageImages)
        if (auto* segment = h.Get()) guageLength += segment->ValueLength();
    Distribute(Value, ImageKind::Value);
    tintKind(ImageKind::Value, guageValueColor);
    for (auto& h : GuageImages) {
        GuageImage* segment = h.Get();
        if (!segment) continue;
        // Read after Distribute, so both shadows start level with the bar; a segment without a bar
        // image starts them at 0.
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

void MultiLineGuage::SetValue(float value, float shadowTime, float shadowDelay) {
    // Value takes the target at once, so Percentage runs ahead of the moving bar. Going from 80 to
    // 50 counts as damage; an equal value does not.
    float before = Value;
    Value = value;
    // The tweens run from the value before this one (where an interrupted change was headed).
    change(value, value, value < before, shadowTime, shadowDelay, Easetype, ShadowEasetype,
           [before](ImageKind) { return before; });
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

// Listeners receive Value as it stands when this fires.
void MultiLineGuage::onCompleteAction() { OnComplete.Invoke(SerialId, Value); }

void MultiLineGuage::onCompleteValueZeroAction() { OnCompleteValueZero.Invoke(SerialId, Value); }

void MultiLineGuage::tintKind(ImageKind kind, eng::Color c) {
    for (auto& h : GuageImages)
        if (auto* segment = h.Get())
            if (auto* image = imageOf(*segment, kind)) image->color = c;
}

// As in the other colour setters, an unchanged colour returns early, so images tinted from
// elsewhere are repainted only by a different colour or GuageReset.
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
