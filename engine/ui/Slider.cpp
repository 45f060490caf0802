/*
 * Holds a number between two limits and shows it through the anchors of a fill rectangle and a
 * handle. Pointer input becomes a 0 to 1 fraction of the track in updateDrag, is mapped to the
 * range by SetNormalizedValue and ends in set, which stores, redraws and notifies only on a
 * change. OnPointerDown must run before OnDrag, as it sets the grab offset used during the drag.
 */
#include "engine/ui/Slider.h"

#include <cmath>

#include "engine/render/Image.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectUtil.h"

namespace eng {

ENG_REGISTER_COMPONENT(Slider);

static const bool kDirectionNames =
    EnumNames<Slider::Direction>::Set({{"LeftToRight", Slider::Direction::LeftToRight},
                                       {"RightToLeft", Slider::Direction::RightToLeft},
                                       {"BottomToTop", Slider::Direction::BottomToTop},
                                       {"TopToBottom", Slider::Direction::TopToBottom}});

void Slider::SetMinValue(float v) {
    minValue_ = v;
    set(value_, true);
    // set returns early when the value is unchanged, yet its place on the track may move: 5 in 0
    // to 10 sits at 0.5, but at 0.25 once the maximum is 20.
    updateVisuals();
}

void Slider::SetMaxValue(float v) {
    maxValue_ = v;
    set(value_, true);
    updateVisuals();
}

void Slider::SetWholeNumbers(bool v) {
    wholeNumbers_ = v;
    set(value_, true);
    updateVisuals();
}

void Slider::SetDirection(Direction d) {
    direction_ = d;
    updateVisuals();
}

float Slider::value() const { return wholeNumbers_ ? std::round(value_) : value_; }

float Slider::normalizedValue() const {
    // An empty range has no fraction to compute, so it counts as 0.
    if (mathf::Approximately(minValue_, maxValue_)) return 0;
    return mathf::InverseLerp(minValue_, maxValue_, value());
}

void Slider::SetNormalizedValue(float v) {
    SetValue(mathf::LerpUnclamped(minValue_, maxValue_, mathf::Clamp01(v)));
}

float Slider::clampValue(float v) const {
    // The limits may be given in descending order; sorting them keeps the clamp valid.
    float lo = std::min(minValue_, maxValue_), hi = std::max(minValue_, maxValue_);
    float c = mathf::Clamp(v, lo, hi);
    return wholeNumbers_ ? std::round(c) : c;
}

void Slider::set(float v, bool sendCallback) {
    float nv = clampValue(v);
    if (value_ == nv) return;
    value_ = nv;
    updateVisuals();
    if (sendCallback) onValueChanged.Invoke(nv);
}

void Slider::OnEnable() {
    Selectable::OnEnable();
    set(value_, false);
    updateVisuals();
}

void Slider::updateVisuals() {
    int a = axis();
    float nv = normalizedValue();
    if (RectTransform* fill = fillRect.Get()) {
        Vec2 amin{0, 0}, amax{1, 1};
        auto* img = fill->gameObject().GetComponent<Image>();
        // A filled image keeps its full rectangle and shows the value by fillAmount; direction_
        // does not affect it here. Any other fill is stretched by its anchors, at 0.25 from 0 to
        // 0.25, or from 0.75 to 1 when reversed.
        if (img && img->type == Image::Type::Filled) {
            img->fillAmount = nv;
        } else if (reverse()) {
            RectUtil::Axis(amin, a) = 1 - nv;
        } else {
            RectUtil::Axis(amax, a) = nv;
        }
        fill->anchorMin = amin;
        fill->anchorMax = amax;
    }
    if (RectTransform* handle = handleRect.Get()) {
        Vec2 amin{0, 0}, amax{1, 1};
        // Equal anchors pin the handle to one point along the axis, while it stretches across the
        // other.
        RectUtil::Axis(amin, a) = RectUtil::Axis(amax, a) = reverse() ? 1 - nv : nv;
        handle->anchorMin = amin;
        handle->anchorMax = amax;
    }
}

void Slider::updateDrag(const PointerEventData& eventData) {
    RectTransform* area = nullptr;
    if (RectTransform* h = handleRect.Get()) area = dynamic_cast<RectTransform*>(h->parent());
    if (!area)
        if (RectTransform* f = fillRect.Get()) area = dynamic_cast<RectTransform*>(f->parent());
    if (!area) return;
    int a = axis();
    Rect r = area->rect();
    float size = RectUtil::Axis(r.size(), a);
    if (size <= 0) return;
    Vec2 local = RectUtil::ScreenToLocal(*area, eventData.position) - r.min() - offset_;
    // On a track of 200, a pointer 60 from the lower edge with an offset of 10 gives 50 / 200 =
    // 0.25, or 0.75 when reversed.
    float v = mathf::Clamp01(RectUtil::Axis(local, a) / size);
    SetNormalizedValue(reverse() ? 1 - v : v);
}

void Slider::OnPointerDown(PointerEventData& eventData) {
    if (!mayDrag()) return;
    Selectable::OnPointerDown(eventData);
    // Cleared first, so a press beside the handle is not shifted by the offset of an earlier drag.
    offset_ = {};
    RectTransform* h = handleRect.Get();
    if (h && RectUtil::ContainsScreenPoint(*h, eventData.position)) {
        // Grabbing the handle off its centre keeps that offset while dragging.
        offset_ = RectUtil::ScreenToLocal(*h, eventData.position) - h->rect().center();
    } else {
        updateDrag(eventData);
    }
}

void Slider::OnDrag(PointerEventData& eventData) {
    if (mayDrag()) updateDrag(eventData);
}

void Slider::OnInitializePotentialDrag(PointerEventData& eventData) { eventData.useDragThreshold = false; }

}  // namespace eng
