/*
 * Takes calls bound to an event from JSON to execution. ParsePersistentCalls checks the entries
 * and keeps each target as path text; ResolvePersistentCalls later turns the paths into handles
 * through a RefResolver, and the result becomes the event's persistentCalls. When the event fires,
 * invokePersistent looks up each handle again and calls the method by name.
 */
#include "engine/ui/UiEvent.h"

#include "engine/core/JsonRead.h"
#include "engine/core/Log.h"

namespace eng {

// A component target gets the call alone, while a GameObject target passes it on through
// SendMessage. A method that is not found is only logged, so the calls after it still run.
void UiEventBase::invokePersistent(const MessageArg& eventValue) const {
    auto calls = persistentCalls;  // a call may rebind the event
    for (auto& c : calls) {
        Object* target = c.target.Get();
        if (!target) continue;
        const MessageArg& arg = c.hasArg ? c.arg : eventValue;
        if (auto* comp = dynamic_cast<Component*>(target)) {
            if (!comp->InvokeMethod(c.method, arg))
                LogWarning(comp->gameObject().GetPath(), "#", comp->GetTypeName(), " has no method '",
                           c.method, "' for a bound UI call");
        } else if (auto* go = dynamic_cast<GameObject*>(target)) {
            if (!go->SendMessage(c.method, arg))
                LogWarning(go->GetPath(), " has no component with method '", c.method,
                           "' for a bound UI call");
        }
    }
}

namespace detail {

std::vector<PersistentCallDef> ParsePersistentCalls(const nlohmann::json& j, const FieldContext& ctx) {
    if (!j.is_array())
        ctx.Fail("expected an array of {\"target\", \"method\"[, \"arg\"]}, got " + JsonExcerpt(j));
    std::vector<PersistentCallDef> out;
    for (auto& e : j) {
        if (!e.is_object() || !e.contains("target") || !e.contains("method") || !e["target"].is_string() ||
            !e["method"].is_string())
            ctx.Fail("a bound call needs a \"target\" path and a \"method\" name, got " + JsonExcerpt(e));
        PersistentCallDef s;
        s.target = e["target"].get<std::string>();
        s.method = e["method"].get<std::string>();
        if (s.method.empty()) ctx.Fail("a bound call has an empty method name");
        if (auto it = e.find("arg"); it != e.end()) {
            s.hasArg = true;
            // The integer test must come before is_number, which is also true for integers: 3 is
            // stored as an int, 3.0 as a float, true as 1.
            if (it->is_boolean())
                s.arg = it->get<bool>() ? 1 : 0;
            else if (it->is_number_integer())
                s.arg = it->get<int>();
            else if (it->is_number())
                s.arg = it->get<float>();
            else if (it->is_string())
                s.arg = it->get<std::string>();
            else
                ctx.Fail("the \"arg\" of a bound call must be a number, a bool or a string, got " +
                         it->dump());
        }
        out.push_back(std::move(s));
    }
    return out;
}

std::vector<PersistentCall> ResolvePersistentCalls(const std::vector<PersistentCallDef>& defs, RefResolver& r,
                                                   const FieldContext& ctx) {
    std::vector<PersistentCall> out;
    // The values follow the field order of PersistentCall, and the list keeps the order of the
    // JSON, which is the order the calls run in.
    for (auto& s : defs) out.push_back({Handle<Object>(r.Resolve(s.target, ctx)), s.method, s.hasArg, s.arg});
    return out;
}

}  // namespace detail
}  // namespace eng
