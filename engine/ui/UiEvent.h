#pragma once
// The event of a widget (a button's click, a toggle's value change...): calls bound in the
// scene or template first, in their order, then listeners added at run time, in theirs.
//
// Bound calls are declared in a component's fields with UiEventField and written in JSON as
//   "onClick": [ { "target": "Canvas/Menu#MenuController", "method": "OnClick_Start" },
//                { "target": "Canvas/Menu#MenuController", "method": "OnClick_Area", "arg": 3 } ]
// A call without "arg" receives the event's own value (a toggle's bool as 0 / 1, a slider's
// float, a text field's text); a target without "#Type" gets the call on every component of the
// object that registered the method. A destroyed target is skipped.
#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Event.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/scene/Handle.h"

namespace eng {

struct PersistentCall {
    Handle<Object> target;
    std::string method;
    bool hasArg = false;
    MessageArg arg;
};

class UiEventBase {
public:
    std::vector<PersistentCall> persistentCalls;
    int persistentCount() const { return static_cast<int>(persistentCalls.size()); }

protected:
    void invokePersistent(const MessageArg& eventValue) const;
};

template <class... Args>
class UiEvent : public UiEventBase {
public:
    using Fn = std::function<void(Args...)>;

    /// Adds a listener run after the earlier ones; the id removes it.
    int AddListener(Fn fn) { return runtime_.Add(std::move(fn)); }
    void RemoveListener(int id) { runtime_.Remove(id); }
    /// Removes every listener added at run time (calls bound in the scene stay).
    void RemoveAllListeners() { runtime_.Clear(); }
    int listenerCount() const { return static_cast<int>(runtime_.count()); }

    /// Runs the bound calls, then the listeners; adding or removing listeners from inside one is safe.
    void Invoke(Args... args) const {
        if (!persistentCalls.empty()) invokePersistent(toArg(args...));
        runtime_.Invoke(args...);
    }

private:
    static MessageArg toArg() { return {}; }
    template <class A>
    static MessageArg toArg(const A& a) {
        using P = std::remove_cvref_t<A>;
        if constexpr (std::is_same_v<P, bool>)
            return MessageArg(a ? 1 : 0);
        else if constexpr (std::is_integral_v<P>)
            return MessageArg(static_cast<int>(a));
        else if constexpr (std::is_floating_point_v<P>)
            return MessageArg(static_cast<float>(a));
        else if constexpr (std::is_convertible_v<P, std::string>)
            return MessageArg(std::string(a));
        else
            return MessageArg();
    }
    template <class A, class B, class... R>
    static MessageArg toArg(const A&, const B&, const R&...) {
        return {};
    }

    Event<Args...> runtime_;
};

namespace detail {
struct PersistentCallDef {
    std::string target;
    std::string method;
    bool hasArg = false;
    MessageArg arg;
};
std::vector<PersistentCallDef> ParsePersistentCalls(const nlohmann::json& j, const FieldContext& ctx);
std::vector<PersistentCall> ResolvePersistentCalls(const std::vector<PersistentCallDef>& defs, RefResolver& r,
                                                   const FieldContext& ctx);
}  // namespace detail

/// Declares a UiEvent member as a field of bound calls: UiEventField(s, "onClick", &Button::onClick).
template <class T, class B, class E>
requires std::is_base_of_v<B, T> && std::is_base_of_v<UiEventBase, E>
void UiEventField(Schema<T>& s, const char* name, E B::*member) {
    s.fields[name] = [member](const nlohmann::json& j, const FieldContext& ctx) -> Applier {
        auto defs = detail::ParsePersistentCalls(j, ctx);
        return [member, defs, ctx](Component& c, RefResolver& r) {
            (static_cast<T&>(c).*member).persistentCalls = detail::ResolvePersistentCalls(defs, r, ctx);
        };
    };
}

}  // namespace eng
