#pragma once
// A value between minValue and maxValue set by pressing or dragging along the slider; the fill
// rectangle stretches to the value (or a filled Image's fill amount follows it) and the handle
// moves with it.
#include "engine/scene/Transform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace eng {

class Slider : public Selectable, public IDragHandler, public IInitializePotentialDragHandler {
public:
    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };
    using SliderEvent = UiEvent<float>;

    Handle<RectTransform> fillRect;
    Handle<RectTransform> handleRect;
    SliderEvent onValueChanged;

    float minValue() const { return minValue_; }
    float maxValue() const { return maxValue_; }
    void SetMinValue(float v);
    void SetMaxValue(float v);
    bool wholeNumbers() const { return wholeNumbers_; }
    void SetWholeNumbers(bool v);

    Direction direction() const { return direction_; }
    void SetDirection(Direction d);

    float value() const;
    /// Clamped to the range (and rounded with wholeNumbers); onValueChanged runs when it changed.
    void SetValue(float v) { set(v, true); }
    void SetValueWithoutNotify(float v) { set(v, false); }
    /// 0 at minValue, 1 at maxValue.
    float normalizedValue() const;
    void SetNormalizedValue(float v);

    void OnPointerDown(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnInitializePotentialDrag(PointerEventData& eventData) override;

    template <class T>
    static void AddFields(Schema<T>& s) {
        Selectable::AddFields(s);
        s("fillRect", &Slider::fillRect);
        s("handleRect", &Slider::handleRect);
        s("direction", &Slider::direction_);
        s("minValue", &Slider::minValue_);
        s("maxValue", &Slider::maxValue_);
        s("wholeNumbers", &Slider::wholeNumbers_);
        s("value", &Slider::value_);
        UiEventField(s, "onValueChanged", &Slider::onValueChanged);
    }
    static void Fields(Schema<Slider>& s) { AddFields(s); }

protected:
    void OnEnable() override;

private:
    void set(float v, bool sendCallback);
    float clampValue(float v) const;
    void updateVisuals();
    void updateDrag(const PointerEventData& eventData);
    int axis() const {
        return direction_ == Direction::LeftToRight || direction_ == Direction::RightToLeft ? 0 : 1;
    }
    bool reverse() const {
        return direction_ == Direction::RightToLeft || direction_ == Direction::TopToBottom;
    }
    bool mayDrag() const { return IsActive() && IsInteractable(); }

    Direction direction_ = Direction::LeftToRight;
    float minValue_ = 0, maxValue_ = 1, value_ = 0;
    bool wholeNumbers_ = false;
    Vec2 offset_;
};

}  // namespace eng
