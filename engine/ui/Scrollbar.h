#pragma once
// A bar whose handle shows which part of a longer content is in view: value 0..1 is the
// position, size 0..1 the handle's share of the bar. Dragging the handle moves the value; a press
// on the bar beside the handle moves it by one handle size towards the finger.
#include "engine/scene/Transform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace eng {

class Scrollbar : public Selectable,
                  public IBeginDragHandler,
                  public IDragHandler,
                  public IInitializePotentialDragHandler {
public:
    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };
    using ScrollEvent = UiEvent<float>;

    Handle<RectTransform> handleRect;
    ScrollEvent onValueChanged;

    Direction direction() const { return direction_; }
    void SetDirection(Direction d);

    /// With more than one step the value snaps to steps.
    float value() const;
    void SetValue(float v) { set(v, true); }
    void SetValueWithoutNotify(float v) { set(v, false); }
    float size() const { return size_; }
    void SetSize(float v);
    int numberOfSteps() const { return numberOfSteps_; }
    void SetNumberOfSteps(int n);

    void OnPointerDown(PointerEventData& eventData) override;
    void OnBeginDrag(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnInitializePotentialDrag(PointerEventData& eventData) override;

    template <class T>
    static void AddFields(Schema<T>& s) {
        Selectable::AddFields(s);
        s("handleRect", &Scrollbar::handleRect);
        s("direction", &Scrollbar::direction_);
        s("value", &Scrollbar::value_);
        s("size", &Scrollbar::size_);
        s("numberOfSteps", &Scrollbar::numberOfSteps_);
        UiEventField(s, "onValueChanged", &Scrollbar::onValueChanged);
    }
    static void Fields(Schema<Scrollbar>& s) { AddFields(s); }

protected:
    void OnEnable() override;

private:
    void set(float v, bool sendCallback);
    void updateVisuals();
    void updateDrag(const PointerEventData& eventData);
    RectTransform* container() const;
    int axis() const {
        return direction_ == Direction::LeftToRight || direction_ == Direction::RightToLeft ? 0 : 1;
    }
    bool reverse() const {
        return direction_ == Direction::RightToLeft || direction_ == Direction::TopToBottom;
    }
    bool mayDrag() const { return IsActive() && IsInteractable(); }

    Direction direction_ = Direction::LeftToRight;
    float value_ = 0, size_ = 0.2f;
    int numberOfSteps_ = 0;
    Vec2 offset_;
};

}  // namespace eng
