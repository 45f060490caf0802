#pragma once
// Calls bound in the scene (or listeners added in code) for pointer events of its object:
//   "triggers": [ { "eventID": "PointerDown", "callback": [ {"target": "..#Controller", "method":
//   "PointerDown_Plus", "arg": 2} ] } ]
// Bound calls without "arg" get no argument; listeners added in code get the event data.
#include <deque>

#include "engine/ui/EventHandlers.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/UiEvent.h"

namespace eng {

enum class EventTriggerType {
    PointerEnter,
    PointerExit,
    PointerDown,
    PointerUp,
    PointerClick,
    BeginDrag,
    Drag,
    EndDrag,
    Drop
};

class EventTrigger : public Component,
                     public IPointerEnterHandler,
                     public IPointerExitHandler,
                     public IPointerDownHandler,
                     public IPointerUpHandler,
                     public IPointerClickHandler,
                     public IBeginDragHandler,
                     public IDragHandler,
                     public IEndDragHandler,
                     public IDropHandler {
public:
    struct Entry {
        EventTriggerType eventID = EventTriggerType::PointerClick;
        UiEvent<PointerEventData&> callback;
    };
    std::deque<Entry> triggers;

    /// Adds a listener for that event (a new entry when there is none); the id removes it.
    int AddListener(EventTriggerType type, std::function<void(PointerEventData&)> fn);
    void RemoveListener(EventTriggerType type, int id);

    void OnPointerEnter(PointerEventData& e) override { run(EventTriggerType::PointerEnter, e); }
    void OnPointerExit(PointerEventData& e) override { run(EventTriggerType::PointerExit, e); }
    void OnPointerDown(PointerEventData& e) override { run(EventTriggerType::PointerDown, e); }
    void OnPointerUp(PointerEventData& e) override { run(EventTriggerType::PointerUp, e); }
    void OnPointerClick(PointerEventData& e) override { run(EventTriggerType::PointerClick, e); }
    void OnBeginDrag(PointerEventData& e) override { run(EventTriggerType::BeginDrag, e); }
    void OnDrag(PointerEventData& e) override { run(EventTriggerType::Drag, e); }
    void OnEndDrag(PointerEventData& e) override { run(EventTriggerType::EndDrag, e); }
    void OnDrop(PointerEventData& e) override { run(EventTriggerType::Drop, e); }

    static void Fields(Schema<EventTrigger>& s);

private:
    void run(EventTriggerType type, PointerEventData& e);
};

}  // namespace eng
