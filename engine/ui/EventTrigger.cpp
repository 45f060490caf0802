/*
 * Passes pointer events on its object to the matching entries in triggers. Scene data arrives in
 * two steps: the field reader turns the JSON into definitions, and the applier it returns resolves
 * their targets and builds the entries. The event overrides all lead to run, which invokes each
 * entry of the given type in list order.
 */
#include "engine/ui/EventTrigger.h"
#include "engine/core/JsonRead.h"

namespace eng {

ENG_REGISTER_COMPONENT(EventTrigger);

static const bool kTriggerNames =
    EnumNames<EventTriggerType>::Set({{"PointerEnter", EventTriggerType::PointerEnter},
                                      {"PointerExit", EventTriggerType::PointerExit},
                                      {"PointerDown", EventTriggerType::PointerDown},
                                      {"PointerUp", EventTriggerType::PointerUp},
                                      {"PointerClick", EventTriggerType::PointerClick},
                                      {"BeginDrag", EventTriggerType::BeginDrag},
                                      {"Drag", EventTriggerType::Drag},
                                      {"EndDrag", EventTriggerType::EndDrag},
                                      {"Drop", EventTriggerType::Drop}});

void EventTrigger::Fields(Schema<EventTrigger>& s) {
    s.fields["triggers"] = [](const nlohmann::json& j, const FieldContext& ctx) -> Applier {
        if (!j.is_array())
            ctx.Fail("expected an array of {\"eventID\", \"callback\"}, got " + JsonExcerpt(j));
        std::vector<std::pair<EventTriggerType, std::vector<detail::PersistentCallDef>>> defs;
        for (auto& e : j) {
            if (!e.is_object() || !e.contains("eventID"))
                ctx.Fail("a trigger needs an \"eventID\", got " + JsonExcerpt(e));
            auto type = FieldCodec<EventTriggerType>::Parse(e["eventID"], ctx);
            // A trigger without "callback" is read as one with an empty list of calls.
            defs.push_back(
                {type, detail::ParsePersistentCalls(e.value("callback", nlohmann::json::array()), ctx)});
        }
        // Copies the definitions and the context, because the applier outlives the locals of this
        // function.
        return [defs, ctx](Component& c, RefResolver& r) {
            auto& t = static_cast<EventTrigger&>(c);
            // Applying replaces the whole list, so entries added from code before this point go,
            // along with their listeners.
            t.triggers.clear();
            for (auto& [type, calls] : defs) {
                Entry entry;
                entry.eventID = type;
                entry.callback.persistentCalls = detail::ResolvePersistentCalls(calls, r, ctx);
                t.triggers.push_back(std::move(entry));
            }
        };
    };
}

int EventTrigger::AddListener(EventTriggerType type, std::function<void(PointerEventData&)> fn) {
    // Joins the first entry of that type, so a PointerDown listener added from code runs from the
    // same entry as the calls the scene bound there.
    for (auto& e : triggers)
        if (e.eventID == type) return e.callback.AddListener(std::move(fn));
    triggers.push_back(Entry{type, {}});
    return triggers.back().callback.AddListener(std::move(fn));
}

void EventTrigger::RemoveListener(EventTriggerType type, int id) {
    for (auto& e : triggers)
        if (e.eventID == type) e.callback.RemoveListener(id);
}

void EventTrigger::run(EventTriggerType type, PointerEventData& e) {
    // Entries may be added from inside a callback (a deque keeps the others in place): index, not iterators.
    for (size_t i = 0; i < triggers.size(); ++i)
        if (triggers[i].eventID == type) triggers[i].callback.Invoke(e);
}

}  // namespace eng
