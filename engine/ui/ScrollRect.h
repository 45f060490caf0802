#pragma once
// A view onto a content rectangle larger than itself, moved by dragging. Elastic: the content
// may be pulled past its edges and springs back (elasticity: seconds of the spring); Clamped:
// it stops at the edges. With inertia it glides on after a release, slowing by decelerationRate
// per second. normalizedPosition is (0, 0) with the content's bottom-left corner in view and
// (1, 1) with its top-right one; onValueChanged reports it whenever the content moved. Runs on
// real time (LateUpdate).
#include "engine/scene/Transform.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/UiEvent.h"

namespace eng {

class Scrollbar;

class ScrollRect : public Component,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler {
public:
    enum class MovementType { Unrestricted, Elastic, Clamped };
    using ScrollRectEvent = UiEvent<Vec2>;

    Handle<RectTransform> content;
    bool horizontal = true;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    float elasticity = 0.1f;
    bool inertia = true;
    float decelerationRate = 0.135f;
    /// The visible area; unset: this object's own rectangle.
    Handle<RectTransform> viewport;
    Handle<Scrollbar> horizontalScrollbar;
    Handle<Scrollbar> verticalScrollbar;
    ScrollRectEvent onValueChanged;

    /// Canvas units per second.
    Vec2 velocity() const { return velocity_; }
    void SetVelocity(Vec2 v) { velocity_ = v; }
    void StopMovement() { velocity_ = {}; }

    Vec2 normalizedPosition() const { return {horizontalNormalizedPosition(), verticalNormalizedPosition()}; }
    void SetNormalizedPosition(Vec2 p);
    float horizontalNormalizedPosition() const;
    float verticalNormalizedPosition() const;
    void SetHorizontalNormalizedPosition(float v) { setNormalizedPosition(v, 0); }
    void SetVerticalNormalizedPosition(float v) { setNormalizedPosition(v, 1); }

    void OnInitializePotentialDrag(PointerEventData& eventData) override;
    void OnBeginDrag(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnEndDrag(PointerEventData& eventData) override;

    static void Fields(Schema<ScrollRect>& s);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    RectTransform* viewRect() const;
    /// Content and view bounds in the view's local space (content at least as large as the view).
    void updateBounds(Rect& view, Rect& contentBounds) const;
    /// How far the content (moved by delta) must move back to respect its edges.
    Vec2 calculateOffset(Vec2 delta, const Rect& view, const Rect& contentBounds) const;
    /// A vector of the view's space in the space of the content's parent.
    Vec2 viewToContentParent(Vec2 v) const;
    Vec2 contentParentToView(Vec2 v) const;
    void setContentAnchoredPosition(Vec2 p);
    void setNormalizedPosition(float value, int axis);
    void updateScrollbars(Vec2 offset, const Rect& view, const Rect& contentBounds);
    void hookScrollbars(bool on);

    Vec2 velocity_;
    bool dragging_ = false;
    Vec2 pointerStartLocal_, contentStartPosition_, prevPosition_;
    Rect prevView_, prevContent_;
    bool hasPrev_ = false;
    int hListener_ = 0, vListener_ = 0;
    Handle<Scrollbar> hookedH_, hookedV_;
};

}  // namespace eng
