/*
 * Turns the frame's touches into handler calls, keeping one PointerEventData per finger in
 * pointers_ from press to release. Process first drops pointers whose touch is gone, then raycasts
 * each touch and passes it to processTouch, which handles the press, the release or, in between,
 * move and then drag. Handlers run in the middle of this and may call back, so processing_ puts
 * off a cancel until the pass ends and selecting_ refuses a nested selection change.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/ExecuteEvents.h"
#include "engine/ui/GraphicRaycaster.h"

namespace eng {
namespace {
EventSystem* g_current = nullptr;

// Presses this close together (unscaled seconds) on one object count as a multiple tap.
constexpr double kMultiTapSeconds = 0.3;

bool sameObject(const Handle<GameObject>& h, const GameObject* g) { return h.Get() == g; }
}  // namespace

EventSystem::EventSystem() {
    // The first system built becomes the current one; a later one does not replace it, and the
    // destructor clears the pointer only if it is its own.
    if (!g_current) g_current = this;
}

EventSystem::~EventSystem() {
    if (g_current == this) g_current = nullptr;
}

EventSystem* EventSystem::current() { return g_current; }

void EventSystem::SetSelectedGameObject(GameObject* obj) {
    if (selecting_) {
        LogWarning("SetSelectedGameObject(", obj ? obj->GetPath() : "null",
                   ") while a selection is changing: ignored");
        return;
    }
    // Selecting the object that is already selected sends no events, and neither does clearing an
    // empty selection.
    if (selected_.Get() == obj) return;
    selecting_ = true;
    BaseEventData data;
    ExecuteEvents::Execute<IDeselectHandler>(selected_.Get(),
                                             [&](IDeselectHandler& h) { h.OnDeselect(data); });
    // Changed between the two events: deselect handlers still read the old object as the current
    // selection, select handlers read the new one.
    selected_ = obj;
    ExecuteEvents::Execute<ISelectHandler>(obj, [&](ISelectHandler& h) { h.OnSelect(data); });
    selecting_ = false;
}

std::vector<RaycastResult> EventSystem::RaycastAll(Vec2 screenPoint) const {
    std::vector<RaycastResult> out;
    GraphicRaycaster::Raycast(screenPoint, out, false);
    return out;
}

RaycastResult EventSystem::Raycast(Vec2 screenPoint) const {
    std::vector<RaycastResult> out;
    GraphicRaycaster::Raycast(screenPoint, out, true);
    return out.empty() ? RaycastResult{} : out[0];
}

bool EventSystem::IsPointerOverGameObject(int fingerId) const {
    for (auto& [id, data] : pointers_)
        if ((fingerId < 0 || id == fingerId) && data->pointerEnter.Get()) return true;
    return false;
}

const PointerEventData* EventSystem::GetPointerData(int fingerId) const {
    auto it = pointers_.find(fingerId);
    return it == pointers_.end() ? nullptr : it->second.get();
}

void EventSystem::Process() {
    if (!sendPointerEvents) {
        CancelAll();
        return;
    }
    // The loops below hold iterators and references into pointers_ while handlers run, so until
    // this is cleared CancelAll only records the request.
    processing_ = true;
    // Pointers whose touch vanished without an end (input reset) are cancelled.
    for (auto it = pointers_.begin(); it != pointers_.end();) {
        bool present = false;
        for (auto& t : Input::touches()) present |= t.fingerId == it->first;
        if (present) {
            ++it;
            continue;
        }
        // Taken out of the map before its handlers run, so GetPointerData no longer finds this
        // finger while it is being released.
        auto data = std::move(it->second);
        it = pointers_.erase(it);
        release(*data, nullptr, true);
    }
    for (const Touch& t : Input::touches()) {
        auto& slot = pointers_[t.fingerId];
        // A finger without an entry counts as a press whatever its phase, for example one still
        // held when sendPointerEvents is switched back on.
        bool created = !slot;
        if (created) {
            slot = std::make_unique<PointerEventData>();
            slot->pointerId = t.fingerId;
        }
        PointerEventData& data = *slot;
        data.Reset();
        bool released = t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
        bool pressed = created || t.phase == TouchPhase::Began;
        data.position = t.position;
        data.delta = pressed ? Vec2{} : t.deltaPosition;
        data.pointerCurrentRaycast = Raycast(t.position);
        processTouch(data, pressed, released, t.phase == TouchPhase::Canceled);
        // A touch that is new and already ended gets both its press and its release from the call
        // above before its entry goes.
        if (released) pointers_.erase(t.fingerId);
    }
    processing_ = false;
    if (cancelPending_) CancelAll();
}

void EventSystem::CancelAll() {
    if (processing_) {
        cancelPending_ = true;
        return;
    }
    cancelPending_ = false;
    // Emptied before any handler runs, so a CancelAll made from one of them finds no pointers and
    // releases nothing twice.
    auto all = std::move(pointers_);
    pointers_.clear();
    for (auto& [id, data] : all) release(*data, nullptr, true);
}

void EventSystem::processTouch(PointerEventData& data, bool pressed, bool released, bool canceled) {
    GameObject* over = data.pointerCurrentRaycast.gameObject.Get();
    if (pressed) {
        data.eligibleForClick = true;
        data.delta = {};
        data.dragging = false;
        data.useDragThreshold = true;
        data.pressPosition = data.position;
        data.pointerPressRaycast = data.pointerCurrentRaycast;
        deselectIfSelectionChanged(over);
        if (!sameObject(data.pointerEnter, over)) handleExitAndEnter(data, over);

        GameObject* newPressed = ExecuteEvents::ExecuteHierarchy<IPointerDownHandler>(
            over, [&](IPointerDownHandler& h) { h.OnPointerDown(data); });
        // Without a down handler the nearest click handler becomes the pressed object, so a
        // component that handles only clicks can still pass the click test in release.
        if (!newPressed) newPressed = ExecuteEvents::GetEventHandler<IPointerClickHandler>(over);
        double now = Time::unscaledTime();
        if (newPressed && newPressed == data.lastPress.Get() && now - data.clickTime < kMultiTapSeconds)
            ++data.clickCount;
        else
            data.clickCount = 1;
        data.clickTime = now;
        data.pointerPress = newPressed;
        data.rawPointerPress = over;
        // Looked up after the down handlers have run, so drag handlers they enabled or disabled
        // are taken into account.
        data.pointerDrag = ExecuteEvents::GetEventHandler<IDragHandler>(over);
        if (GameObject* drag = data.pointerDrag.Get())
            ExecuteEvents::Execute<IInitializePotentialDragHandler>(
                drag, [&](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(data); });
    }
    if (released) {
        release(data, over, canceled);
        return;
    }
    // The frame of the press sends neither move nor drag; both start with the next frame.
    if (!pressed) {
        processMove(data);
        processDrag(data);
    }
}

void EventSystem::release(PointerEventData& data, GameObject* over, bool canceled) {
    GameObject* press = data.pointerPress.Get();
    ExecuteEvents::Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
    // A click needs the nearest click handler under the finger to be the object that took the
    // press. If a child takes the press with a down handler and only its parent handles clicks, no
    // click is sent.
    GameObject* clickHandler = ExecuteEvents::GetEventHandler<IPointerClickHandler>(over);
    GameObject* drag = data.pointerDrag.Get();
    if (!canceled && press && press == clickHandler && data.eligibleForClick) {
        ExecuteEvents::Execute<IPointerClickHandler>(
            press, [&](IPointerClickHandler& h) { h.OnPointerClick(data); });
    } else if (!canceled && drag && data.dragging) {
        ExecuteEvents::ExecuteHierarchy<IDropHandler>(over, [&](IDropHandler& h) { h.OnDrop(data); });
    }
    data.eligibleForClick = false;
    if (press) data.lastPress = press;
    data.pointerPress = nullptr;
    data.rawPointerPress = nullptr;
    // End-drag handlers find the press fields already cleared but dragging still true, which is
    // why that flag is reset only afterwards.
    if (drag && data.dragging)
        ExecuteEvents::Execute<IEndDragHandler>(drag, [&](IEndDragHandler& h) { h.OnEndDrag(data); });
    data.dragging = false;
    data.pointerDrag = nullptr;
    // A finger that lifts leaves whatever it was over.
    handleExitAndEnter(data, nullptr);
}

void EventSystem::processMove(PointerEventData& data) {
    handleExitAndEnter(data, data.pointerCurrentRaycast.gameObject.Get());
}

void EventSystem::processDrag(PointerEventData& data) {
    GameObject* drag = data.pointerDrag.Get();
    if (!data.IsPointerMoving() || !drag) return;
    if (!data.dragging) {
        // Compares squares, so no root is needed: with a threshold of 10, a move of (6, 8) gives
        // 36 + 64 = 100 and just starts the drag.
        float moved = (data.pressPosition - data.position).sqrMagnitude();
        if (!data.useDragThreshold || moved >= dragThreshold * dragThreshold) {
            ExecuteEvents::Execute<IBeginDragHandler>(drag,
                                                      [&](IBeginDragHandler& h) { h.OnBeginDrag(data); });
            // Set after the begin-drag call, so its handlers still read false; the first drag
            // event follows in the same frame.
            data.dragging = true;
        }
    }
    if (!data.dragging) return;
    // When the drag belongs to another object, such as a list dragged by a button inside it, the
    // pressed object gets its up now and loses its click. On later frames press is null and
    // Execute does nothing with it.
    if (GameObject* press = data.pointerPress.Get(); press != drag) {
        ExecuteEvents::Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
        data.eligibleForClick = false;
        data.pointerPress = nullptr;
        data.rawPointerPress = nullptr;
    }
    ExecuteEvents::Execute<IDragHandler>(data.pointerDrag.Get(), [&](IDragHandler& h) { h.OnDrag(data); });
}

void EventSystem::handleExitAndEnter(PointerEventData& data, GameObject* newEnter) {
    GameObject* oldEnter = data.pointerEnter.Get();
    // With either end missing there is no common ancestor to keep, so everything still listed as
    // hovered is exited. If there is a new object, the code goes on to enter its whole chain.
    if (!newEnter || !oldEnter) {
        auto hovered = std::move(data.hovered);
        data.hovered.clear();
        for (auto& h : hovered)
            ExecuteEvents::Execute<IPointerExitHandler>(
                h.Get(), [&](IPointerExitHandler& x) { x.OnPointerExit(data); });
        if (!newEnter) {
            data.pointerEnter = nullptr;
            return;
        }
    }
    if (oldEnter == newEnter && newEnter) return;
    // Exit up to the common ancestor of the old and new objects, enter down from it.
    GameObject* common = nullptr;
    // For each object from the old one upward, the new one's chain is searched, so the first match
    // is the nearest shared ancestor. Going from Panel/A to Panel/B finds Panel: A is exited, B is
    // entered and Panel hears nothing.
    for (GameObject* a = oldEnter; a && !common; a = a->parent())
        for (GameObject* b = newEnter; b; b = b->parent())
            if (a == b) {
                common = a;
                break;
            }
    for (GameObject* t = oldEnter; t && t != common; t = t->parent()) {
        ExecuteEvents::Execute<IPointerExitHandler>(t,
                                                    [&](IPointerExitHandler& x) { x.OnPointerExit(data); });
        // Also drops handles that no longer lead to an object.
        std::erase_if(data.hovered, [&](const Handle<GameObject>& h) { return h.Get() == t || !h.Get(); });
    }
    // Set between the two walks: exit handlers still read the old object here, enter handlers the
    // new one.
    data.pointerEnter = newEnter;
    for (GameObject* t = newEnter; t && t != common; t = t->parent()) {
        ExecuteEvents::Execute<IPointerEnterHandler>(
            t, [&](IPointerEnterHandler& x) { x.OnPointerEnter(data); });
        // Listed whether or not the object has an enter handler, since the list is what a full
        // exit goes through later.
        data.hovered.push_back(t);
    }
}

void EventSystem::deselectIfSelectionChanged(GameObject* over) {
    // Pressing a child of the selected object finds that object as the nearest select handler and
    // keeps the selection; pressing empty space finds none and clears it.
    GameObject* handler = ExecuteEvents::GetEventHandler<ISelectHandler>(over);
    if (handler != selected_.Get()) SetSelectedGameObject(nullptr);
}

}  // namespace eng
