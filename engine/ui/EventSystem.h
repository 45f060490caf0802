#pragma once
// Routes touches to UI objects. Each frame (BeforeUpdate, after the input service) every touch
// is cast against the graphics that are raycast targets (GraphicRaycaster); the hit is the
// frontmost one in drawing order that contains the point, lies inside the masks above it and is
// accepted by every enabled ICanvasRaycastFilter on its object and its ancestors. Events go to
// handlers on the hit object or the nearest ancestor that has one:
//   press:   enter (the finger is over it), initialize-potential-drag, down
//   move:    exit / enter as the finger crosses objects; begin-drag once past dragThreshold
//            (the pressed object then gets its up and no click), drag
//   release: up on the pressed object, click when released on it without a drag, drop, end-drag,
//            exit. A cancelled touch gets no click and no drop.
// Each finger is routed on its own. Main thread only.
#include <map>
#include <memory>
#include <vector>

#include "engine/ui/PointerEventData.h"

namespace eng {

class EventSystem {
public:
    EventSystem();
    ~EventSystem();
    EventSystem(const EventSystem&) = delete;
    EventSystem& operator=(const EventSystem&) = delete;

    /// The running engine's event system; nullptr when none runs.
    static EventSystem* current();

    /// Off: touches are not routed (pointers held when it is switched off are cancelled).
    bool sendPointerEvents = true;
    /// Canvas units a finger moves from its press before a drag begins.
    float dragThreshold = 10;

    /// The selected object (a text field being edited); nullptr when none.
    GameObject* currentSelectedGameObject() const { return selected_.Get(); }
    /// Deselects the old object and selects the new one (nullptr: none).
    void SetSelectedGameObject(GameObject* obj);

    /// Every graphic hit at the point, frontmost first.
    std::vector<RaycastResult> RaycastAll(Vec2 screenPoint) const;
    /// The frontmost hit; invalid when nothing is hit.
    RaycastResult Raycast(Vec2 screenPoint) const;
    /// Whether that finger (any, for -1) is over a UI object now.
    bool IsPointerOverGameObject(int fingerId = -1) const;
    /// What the system holds about a finger that is down; nullptr otherwise.
    const PointerEventData* GetPointerData(int fingerId) const;

    /// Routes this frame's touches (the UI service calls it).
    void Process();
    /// Ends every pointer without clicks (sent up, end-drag and exit); asked from inside a
    /// handler, after the routing of this frame.
    void CancelAll();

private:
    void processTouch(PointerEventData& data, bool pressed, bool released, bool canceled);
    void processMove(PointerEventData& data);
    void processDrag(PointerEventData& data);
    void release(PointerEventData& data, GameObject* over, bool canceled);
    void handleExitAndEnter(PointerEventData& data, GameObject* newEnter);
    void deselectIfSelectionChanged(GameObject* over);

    std::map<int, std::unique_ptr<PointerEventData>> pointers_;
    Handle<GameObject> selected_;
    bool selecting_ = false;
    bool processing_ = false, cancelPending_ = false;
};

}  // namespace eng
