/*
 * Keeps a scroll position and a handle size, both 0 to 1, and shows them as the handle's anchors
 * inside its parent rectangle. Presses and drags are turned into a new value that goes through
 * set, which clamps it, redraws and reports a change. OnBeginDrag stores the grab offset that
 * updateDrag then subtracts on each move.
 */
#include "engine/ui/Scrollbar.h"

#include <cmath>

#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectUtil.h"

namespace eng {

ENG_REGISTER_COMPONENT(Scrollbar);

static const bool kDirectionNames =
    EnumNames<Scrollbar::Direction>::Set({{"LeftToRight", Scrollbar::Direction::LeftToRight},
                                          {"RightToLeft", Scrollbar::Direction::RightToLeft},
                                          {"BottomToTop", Scrollbar::Direction::BottomToTop},
                                          {"TopToBottom", Scrollbar::Direction::TopToBottom}});

void Scrollbar::SetDirection(Direction d) {
    direction_ = d;
    updateVisuals();
}

float Scrollbar::value() const {
    float v = mathf::Clamp01(value_);
    // Snapping happens on reading, so value_ keeps the unrounded position. With 5 steps, 0.3 gives
    // round(1.2) / 4 = 0.25; the test also keeps the divisor above zero.
    if (numberOfSteps_ > 1) v = std::round(v * (numberOfSteps_ - 1)) / (numberOfSteps_ - 1);
    return v;
}

void Scrollbar::set(float v, bool sendCallback) {
    float old = value();
    value_ = mathf::Clamp01(v);
    // Snapped values are compared: with 5 steps, moving from 0.3 to 0.35 stays at 0.25 and reports
    // nothing. The redraw is still needed, as OnEnable relies on it to place the handle.
    if (value() == old) {
        updateVisuals();
        return;
    }
    updateVisuals();
    if (sendCallback) onValueChanged.Invoke(value());
}

void Scrollbar::SetSize(float v) {
    size_ = mathf::Clamp01(v);
    updateVisuals();
}

void Scrollbar::SetNumberOfSteps(int n) {
    numberOfSteps_ = std::max(0, n);
    set(value_, true);
}

void Scrollbar::OnEnable() {
    Selectable::OnEnable();
    set(value_, false);
}

RectTransform* Scrollbar::container() const {
    RectTransform* h = handleRect.Get();
    return h ? dynamic_cast<RectTransform*>(h->parent()) : nullptr;
}

void Scrollbar::updateVisuals() {
    RectTransform* h = handleRect.Get();
    if (!h) return;
    int a = axis();
    Vec2 amin{0, 0}, amax{1, 1};
    // The handle travels only over the part of the bar it does not cover. Value 0.25 with size 0.2
    // gives 0.2, so the anchors span 0.2 to 0.4, or 0.6 to 0.8 when reversed.
    float movement = value() * (1 - size_);
    if (reverse()) {
        RectUtil::Axis(amin, a) = 1 - movement - size_;
        RectUtil::Axis(amax, a) = 1 - movement;
    } else {
        RectUtil::Axis(amin, a) = movement;
        RectUtil::Axis(amax, a) = movement + size_;
    }
    h->anchorMin = amin;
    h->anchorMax = amax;
}

void Scrollbar::updateDrag(const PointerEventData& eventData) {
    RectTransform* box = container();
    RectTransform* h = handleRect.Get();
    if (!box || !h) return;
    int a = axis();
    Rect r = box->rect();
    float remaining = RectUtil::Axis(r.size(), a) * (1 - size_);
    // A handle as long as the bar has no room to move, and dividing by zero is avoided.
    if (remaining <= 0) return;
    // Where the handle's lower corner would be, from the container's lower corner.
    Vec2 local = RectUtil::ScreenToLocal(*box, eventData.position) - offset_ - r.min();
    // Takes half of the span covered by the anchors off the wanted centre. On a bar of 100 with
    // size 0.2, a centre at 50 gives 40 / 80 = 0.5.
    Vec2 corner = local - (h->rect().size() - h->sizeDelta) * 0.5f;
    float v = RectUtil::Axis(corner, a) / remaining;
    SetValue(reverse() ? 1 - v : v);
}

void Scrollbar::OnPointerDown(PointerEventData& eventData) {
    if (!mayDrag()) return;
    Selectable::OnPointerDown(eventData);
    RectTransform* h = handleRect.Get();
    if (!h || RectUtil::ContainsScreenPoint(*h, eventData.position)) return;
    // A press beside the handle pages towards the finger.
    float along =
        RectUtil::Axis(RectUtil::ScreenToLocal(*h, eventData.position) - h->rect().center(), axis());
    float change = along < 0 ? size_ : -size_;
    SetValue(value() + (reverse() ? change : -change));
}

void Scrollbar::OnBeginDrag(PointerEventData& eventData) {
    if (!mayDrag() || !container()) return;
    offset_ = {};
    RectTransform* h = handleRect.Get();
    if (h && RectUtil::ContainsScreenPoint(*h, eventData.pressPosition))
        offset_ = RectUtil::ScreenToLocal(*h, eventData.pressPosition) - h->rect().center();
}

void Scrollbar::OnDrag(PointerEventData& eventData) {
    if (mayDrag()) updateDrag(eventData);
}

void Scrollbar::OnInitializePotentialDrag(PointerEventData& eventData) { eventData.useDragThreshold = false; }

}  // namespace eng
