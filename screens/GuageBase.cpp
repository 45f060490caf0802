/*
 * Carries out a change of value: the images either jump, or each gets a value tween on the gauge's
 * own object, and then the change events run. planOf chooses the tweens, step routes every tick to
 * the subclass hook of its image, and endReport picks the callback for the end. All tweens share
 * one object and one type, so stop, pause and resume act on bar and shadows together.
 */
#include "screens/GuageBase.h"

#include <vector>

#include "engine/tween/Tween.h"
#include "screens/GuageTweens.h"

namespace {
using Kind = GuageBase::ImageKind;

/// One tween of a change: the image it moves, whether it runs on the shadow's time, whether it reports.
struct PartTween {
    Kind kind;
    bool shadowTiming;
    bool reportsEnd;
};

// A rise with both shadows gives the bar and the damage shadow on shadow time, both silent, and
// the heal shadow on the main time, reporting. On a decrease the bar reports and both shadows stay
// silent.
std::vector<PartTween> planOf(bool onShadow, bool decrease, bool hasDamage, bool hasHeal) {
    if (!onShadow) return {{Kind::Value, false, true}};
    bool barReports = decrease || !hasHeal;
    std::vector<PartTween> plan{{Kind::Value, !decrease, barReports}};
    if (hasDamage) plan.push_back({Kind::DamegeShadow, true, false});
    if (hasHeal) plan.push_back({Kind::HealShadow, false, !barReports});
    return plan;
}
}  // namespace

void GuageBase::Start() {
    // Init may have reset the gauge already; a second reset would discard a value set since.
    if (!resetFlag) GuageReset();
}

void GuageBase::OnDestroy() { GuageStop(); }

void GuageBase::Init(std::optional<float> defaultValue, std::optional<float> maxValue) {
    if (defaultValue) GuageDefaultValue = *defaultValue;
    if (maxValue) GuageMaxValue = *maxValue;
    GuageReset();
}

void GuageBase::GuageStop() { guage_tweens::Stop(gameObject()); }

void GuageBase::GuagePause() { guage_tweens::Pause(gameObject()); }

void GuageBase::GuageRestart() { guage_tweens::Resume(gameObject()); }

void GuageBase::change(float to, float value, bool decrease, float shadowTime, float shadowDelay,
                       eng::EaseType ease, eng::EaseType shadowEase,
                       const std::function<float(ImageKind)>& from) {
    if (!ChangedAnimation) {
        jump(ImageKind::Value, to);
        // Runs after the bar has jumped but before the shadows do.
        OnComplete.Invoke(SerialId, value);
        if (OnShadow) {
            jump(ImageKind::DamegeShadow, to);
            jump(ImageKind::HealShadow, to);
        }
    } else {
        // Left running, the old tweens would write to the same images as the new ones.
        eng::Tween::Stop(&gameObject(), eng::TweenType::Value);
        const bool hasDamage = hasImages(ImageKind::DamegeShadow), hasHeal = hasImages(ImageKind::HealShadow);
        for (const PartTween& t : planOf(OnShadow, decrease, hasDamage, hasHeal)) {
            eng::TweenArgs args;
            args.from = from(t.kind);
            args.to = to;
            args.time = t.shadowTiming ? shadowTime : AnimationTime;
            args.delay = t.shadowTiming ? shadowDelay : 0;
            args.easetype = t.shadowTiming ? shadowEase : ease;
            // kind is captured by copy because t is gone when later steps run.
            args.onUpdateAction = [this, kind = t.kind](float v) { step(kind, v); };
            if (t.reportsEnd) args.onCompleteAction = endReport(value);
            eng::Tween::ValueTo(&gameObject(), args);
        }
    }
    // Runs as soon as the tweens are set up, not when they end.
    OnChangeValue.Invoke(SerialId, value);
    if (value <= 0) OnChangeValueZero.Invoke(SerialId, value);
}

void GuageBase::step(ImageKind kind, float v) {
    switch (kind) {
        case ImageKind::Value:
            return updateFillAmountActionGuageValue(v);
        case ImageKind::DamegeShadow:
            return updateFillAmountActionDamegeShadow(v);
        case ImageKind::HealShadow:
            return updateFillAmountActionHealShadow(v);
    }
}

std::function<void()> GuageBase::endReport(float value) {
    if (!OnComplete.empty()) return [this] { onCompleteAction(); };
    if (!OnCompleteValueZero.empty() && value <= 0) return [this] { onCompleteValueZeroAction(); };
    return {};
}
