/*
 * Scrolls a content rectangle inside a view by dragging, coasting, springing back or moving linked
 * scrollbars. Drag handlers place the content directly, while LateUpdate measures the drag speed
 * and, after release, uses it for inertia or the elastic return. Both rely on updateBounds to
 * measure in view space and on calculateOffset for the correction back to the edges. LateUpdate
 * then compares the result with the previous frame and, on a change, refreshes the scrollbars and
 * raises onValueChanged.
 */
#include "engine/ui/ScrollRect.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectUtil.h"
#include "engine/ui/Scrollbar.h"

namespace eng {

ENG_REGISTER_COMPONENT(ScrollRect);

static const bool kMovementNames =
    EnumNames<ScrollRect::MovementType>::Set({{"Unrestricted", ScrollRect::MovementType::Unrestricted},
                                              {"Elastic", ScrollRect::MovementType::Elastic},
                                              {"Clamped", ScrollRect::MovementType::Clamped}});

void ScrollRect::Fields(Schema<ScrollRect>& s) {
    s("content", &ScrollRect::content);
    s("horizontal", &ScrollRect::horizontal);
    s("vertical", &ScrollRect::vertical);
    s("movementType", &ScrollRect::movementType);
    s("elasticity", &ScrollRect::elasticity);
    s("inertia", &ScrollRect::inertia);
    s("decelerationRate", &ScrollRect::decelerationRate);
    s("viewport", &ScrollRect::viewport);
    s("horizontalScrollbar", &ScrollRect::horizontalScrollbar);
    s("verticalScrollbar", &ScrollRect::verticalScrollbar);
    UiEventField(s, "onValueChanged", &ScrollRect::onValueChanged);
    s.Method("StopMovement", &ScrollRect::StopMovement);
}

namespace {
using A = RectUtil;

// A critically damped spring from current towards target; velocity is carried between calls.
float smoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
    // The floor keeps the division below finite when the smoothing time is zero.
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2 / smoothTime;
    float x = omega * dt;
    float decay = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * decay;
    float out = target + (change + temp) * decay;
    if ((target - current > 0) == (out > target)) {  // never overshoot
        out = target;
        velocity = 0;
    }
    return out;
}

// How far the content follows a pull past its edge: less and less the further it is pulled.
float rubberDelta(float overStretching, float viewSize) {
    if (viewSize <= 0) return 0;
    // Approaches viewSize without reaching it: a pull of 100 in a view of 100 gives (1 - 1 / 1.55)
    // * 100, about 35.5. The sign of the pull is kept.
    return (1 - 1 / (std::fabs(overStretching) * 0.55f / viewSize + 1)) * viewSize *
           (overStretching < 0 ? -1 : 1);
}
}  // namespace

// Without a viewport the object's own rectangle is the view; the result is null if it has none.
RectTransform* ScrollRect::viewRect() const {
    if (RectTransform* v = viewport.Get()) return v;
    return gameObject().rectTransform();
}

void ScrollRect::updateBounds(Rect& view, Rect& cb) const {
    RectTransform* vr = viewRect();
    RectTransform* c = content.Get();
    view = vr ? vr->rect() : Rect{};
    if (!vr || !c) {
        // Equal bounds give a zero offset, so missing content calls for no correction.
        cb = view;
        return;
    }
    cb = RectUtil::BoundsIn(*c, *vr);
    Vec2 size = cb.size(), center = cb.center();
    // Content smaller than the view counts as filling it, placed by the content's pivot.
    for (int a = 0; a < 2; ++a) {
        float excess = A::Axis(view.size(), a) - A::Axis(size, a);
        if (excess > 0) {
            // Moves the centre so the padding grows away from the pivot. For a view of 100 and
            // content of 40 at 0..40 with pivot 0, the centre goes from 20 to 50 and the bounds
            // become 0..100.
            A::Axis(center, a) -= excess * (A::Axis(c->pivot, a) - 0.5f);
            A::Axis(size, a) = A::Axis(view.size(), a);
        }
    }
    cb = {center.x - size.x / 2, center.y - size.y / 2, size.x, size.y};
}

// Returns the shift that would close a gap between content and view edges after moving by delta;
// zero on a disabled axis. In a view 0..100, content moved to 20..220 gives x = -20. Gaps within
// 0.001 are ignored as rounding noise.
Vec2 ScrollRect::calculateOffset(Vec2 delta, const Rect& view, const Rect& cb) const {
    Vec2 offset;
    if (movementType == MovementType::Unrestricted) return offset;
    Vec2 min = cb.min() + delta, max = cb.max() + delta;
    if (horizontal) {
        float minOffset = view.xMin() - min.x, maxOffset = view.xMax() - max.x;
        if (minOffset < -0.001f)
            offset.x = minOffset;
        else if (maxOffset > 0.001f)
            offset.x = maxOffset;
    }
    if (vertical) {
        float minOffset = view.yMin() - min.y, maxOffset = view.yMax() - max.y;
        if (maxOffset > 0.001f)
            offset.y = maxOffset;
        else if (minOffset < -0.001f)
            offset.y = minOffset;
    }
    return offset;
}

void ScrollRect::setContentAnchoredPosition(Vec2 p) {
    RectTransform* c = content.Get();
    if (!c) return;
    // A locked axis keeps its present coordinate, whatever the caller computed.
    if (!horizontal) p.x = c->anchoredPosition.x;
    if (!vertical) p.y = c->anchoredPosition.y;
    c->anchoredPosition = p;
}

// Stops coasting before the drag starts, so old speed does not carry into it.
void ScrollRect::OnInitializePotentialDrag(PointerEventData&) { velocity_ = {}; }

void ScrollRect::OnBeginDrag(PointerEventData& eventData) {
    RectTransform* vr = viewRect();
    if (!isActiveAndEnabled() || !vr || !content) return;
    // Measured in the view's space, because the content's own space moves along with the drag.
    pointerStartLocal_ = RectUtil::ScreenToLocal(*vr, eventData.position);
    contentStartPosition_ = content->anchoredPosition;
    dragging_ = true;
}

void ScrollRect::OnDrag(PointerEventData& eventData) {
    RectTransform* vr = viewRect();
    if (!dragging_ || !isActiveAndEnabled() || !vr || !content) return;
    Rect view, cb;
    updateBounds(view, cb);
    Vec2 pointerDelta = RectUtil::ScreenToLocal(*vr, eventData.position) - pointerStartLocal_;
    // Computed from the drag's start, not added up per event, so corrections at an edge cause no
    // drift between pointer and content.
    Vec2 position = contentStartPosition_ + pointerDelta;
    // The bounds were measured at the current position, so only the remaining move is passed as
    // delta.
    Vec2 offset = calculateOffset(position - content->anchoredPosition, view, cb);
    position += offset;
    if (movementType == MovementType::Elastic) {
        // The offset has already put the content at its edge; this lets it out again by the
        // softened amount. Clamped movement skips this and stays at the edge.
        if (offset.x != 0) position.x -= rubberDelta(offset.x, view.width);
        if (offset.y != 0) position.y -= rubberDelta(offset.y, view.height);
    }
    setContentAnchoredPosition(position);
}

void ScrollRect::OnEndDrag(PointerEventData&) { dragging_ = false; }

void ScrollRect::LateUpdate() {
    RectTransform* c = content.Get();
    if (!c) return;
    Rect view, cb;
    updateBounds(view, cb);
    // Unscaled time keeps scrolling independent of the game's time scale.
    float dt = Time::unscaledDeltaTime();
    Vec2 offset = calculateOffset({}, view, cb);
    if (!dragging_ && dt > 0 && (offset != Vec2{} || velocity_ != Vec2{})) {
        Vec2 pos = c->anchoredPosition;
        for (int a = 0; a < 2; ++a) {
            float& v = A::Axis(velocity_, a);
            // Chosen per axis, so x can spring back while y still coasts.
            if (movementType == MovementType::Elastic && A::Axis(offset, a) != 0) {
                float p = A::Axis(pos, a);
                A::Axis(pos, a) = smoothDamp(p, p + A::Axis(offset, a), v, elasticity, dt);
                // Ends the motion once it is slower than one unit per second; otherwise it would
                // fade without quite stopping.
                if (std::fabs(v) < 1) v = 0;
            } else if (inertia) {
                // Raising the rate to dt makes the slowdown independent of frame rate: a rate of
                // 0.25 halves the speed in 0.5 s, in one step or several.
                v *= std::pow(decelerationRate, dt);
                if (std::fabs(v) < 1) v = 0;
                A::Axis(pos, a) += v * dt;
            } else {
                v = 0;
            }
        }
        if (movementType == MovementType::Clamped)
            pos += calculateOffset(pos - c->anchoredPosition, view, cb);
        setContentAnchoredPosition(pos);
    }
    if (dragging_ && inertia && dt > 0) {
        // prevPosition_ still holds the last recorded position here, so this must run before it is
        // updated below.
        Vec2 now = (c->anchoredPosition - prevPosition_) / dt;
        // Blending smooths jerky input: at dt = 0.02 the new speed counts for 20 percent, and from
        // 0.1 s upwards it replaces the old one.
        velocity_ = Vec2::Lerp(velocity_, now, std::min(1.0f, dt * 10));
    }
    Rect v2, cb2;
    // Measured again because the content may have moved above.
    updateBounds(v2, cb2);
    if (!hasPrev_ || v2 != prevView_ || cb2 != prevContent_ || c->anchoredPosition != prevPosition_) {
        updateScrollbars(calculateOffset({}, v2, cb2), v2, cb2);
        // The first pass after enabling only sets up the scrollbars and the stored state, without
        // an event.
        if (hasPrev_) onValueChanged.Invoke(normalizedPosition());
        prevView_ = v2;
        prevContent_ = cb2;
        prevPosition_ = c->anchoredPosition;
        hasPrev_ = true;
    }
}

float ScrollRect::horizontalNormalizedPosition() const {
    Rect view, cb;
    updateBounds(view, cb);
    // Content that fits has no range to divide by, so the answer is just one end or the other.
    if (cb.width <= view.width + 0.001f) return view.xMin() > cb.xMin() ? 1.0f : 0.0f;
    // A view 0..100 over content -50..150 gives 50 / 100 = 0.5.
    return (view.xMin() - cb.xMin()) / (cb.width - view.width);
}

float ScrollRect::verticalNormalizedPosition() const {
    Rect view, cb;
    updateBounds(view, cb);
    if (cb.height <= view.height + 0.001f) return view.yMin() > cb.yMin() ? 1.0f : 0.0f;
    return (view.yMin() - cb.yMin()) / (cb.height - view.height);
}

void ScrollRect::SetNormalizedPosition(Vec2 p) {
    setNormalizedPosition(p.x, 0);
    setNormalizedPosition(p.y, 1);
}

void ScrollRect::setNormalizedPosition(float value, int axis) {
    RectTransform* c = content.Get();
    if (!c) return;
    Rect view, cb;
    updateBounds(view, cb);
    float hidden = A::Axis(cb.size(), axis) - A::Axis(view.size(), axis);
    // The inverse of the getters: with 200 hidden and value 0.25, the content's lower edge goes 50
    // below the view's. The value is not clamped here.
    float wantedMin = A::Axis(view.min(), axis) - value * hidden;
    float delta = wantedMin - A::Axis(cb.min(), axis);
    if (std::fabs(delta) <= 0.01f) return;
    A::Axis(c->anchoredPosition, axis) += delta;
    // A position set from outside cancels coasting on that axis, which would otherwise carry the
    // content off again.
    A::Axis(velocity_, axis) = 0;
}

void ScrollRect::updateScrollbars(Vec2 offset, const Rect& view, const Rect& cb) {
    if (Scrollbar* h = horizontalScrollbar.Get()) {
        // Pulling past an edge shrinks the handle: a view of 100 over content of 400 gives 0.25,
        // but with an offset of 20 it gives 80 / 400 = 0.2.
        h->SetSize(cb.width > 0 ? mathf::Clamp01((view.width - std::fabs(offset.x)) / cb.width) : 1);
        // Setting the value silently keeps this refresh from coming back through the listener as a
        // scroll request.
        h->SetValueWithoutNotify(horizontalNormalizedPosition());
    }
    if (Scrollbar* v = verticalScrollbar.Get()) {
        v->SetSize(cb.height > 0 ? mathf::Clamp01((view.height - std::fabs(offset.y)) / cb.height) : 1);
        v->SetValueWithoutNotify(verticalNormalizedPosition());
    }
}

void ScrollRect::hookScrollbars(bool on) {
    // Detaches from the bars actually hooked, which may differ from the current fields if those
    // were reassigned. A bar that no longer exists is skipped.
    if (Scrollbar* h = hookedH_.Get()) h->onValueChanged.RemoveListener(hListener_);
    if (Scrollbar* v = hookedV_.Get()) v->onValueChanged.RemoveListener(vListener_);
    hookedH_ = nullptr;
    hookedV_ = nullptr;
    if (!on) return;
    if (Scrollbar* h = horizontalScrollbar.Get()) {
        // The listener captures this, so it must be removed before the component goes away.
        hListener_ = h->onValueChanged.AddListener([this](float v) { SetHorizontalNormalizedPosition(v); });
        hookedH_ = h;
    }
    if (Scrollbar* v = verticalScrollbar.Get()) {
        vListener_ = v->onValueChanged.AddListener([this](float x) { SetVerticalNormalizedPosition(x); });
        hookedV_ = v;
    }
}

void ScrollRect::OnEnable() {
    hookScrollbars(true);
    // Makes the next LateUpdate refresh the scrollbars even if nothing has moved.
    hasPrev_ = false;
}

void ScrollRect::OnDisable() {
    hookScrollbars(false);
    // Clearing the drag and speed keeps a later enable from resuming either.
    dragging_ = false;
    velocity_ = {};
}

}  // namespace eng
