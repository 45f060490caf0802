#pragma once
// The one table of component types that templates and scenes may name. A component declares its
// fields once, next to its class:
//
//   static void Fields(eng::Schema<Door>& s) { s("openSe", &Door::openSe); s("image", &Door::image); }
//   ENG_REGISTER_COMPONENT(Door);          // in Door.cpp
//
// Fields are parsed once when a template is first loaded; references (Handle<T>) are resolved by
// path inside the tree at every instantiation.
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <typeindex>
#include <unordered_map>

#include "engine/resources/FieldCodec.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"

namespace eng {

/// Finds objects of the tree being instantiated by path: "Child/Grandchild" from the tree root,
/// "." for the root itself, a "#Type" suffix for a component of that registered type.
class RefResolver {
public:
    virtual ~RefResolver() = default;
    /// The object or component at path; throws DataError through ctx when there is none.
    virtual Object* Resolve(const std::string& path, const FieldContext& ctx) = 0;
};

using Applier = std::function<void(Component&, RefResolver&)>;
using FieldCompiler = std::function<Applier(const nlohmann::json&, const FieldContext&)>;
using MethodFn = std::function<void(Component&, const MessageArg&)>;

template <class T>
struct IsHandle : std::false_type {};
template <class U>
struct IsHandle<Handle<U>> : std::true_type {
    using Target = U;
};
template <class T>
struct IsHandleVector : std::false_type {};
template <class U>
struct IsHandleVector<std::vector<Handle<U>>> : std::true_type {
    using Target = U;
};

template <class U>
U* ResolveAs(Object* o, const std::string& path, const FieldContext& ctx) {
    U* out = nullptr;
    if constexpr (std::is_same_v<U, GameObject>) {
        if (auto* g = dynamic_cast<GameObject*>(o))
            out = g;
        else if (auto* c = dynamic_cast<Component*>(o))
            out = &c->gameObject();
    } else {
        if (auto* g = dynamic_cast<GameObject*>(o))
            out = g->GetComponent<U>();
        else
            out = dynamic_cast<U*>(o);
    }
    if (!out) ctx.Fail("reference '" + path + "' does not name an object of the needed type");
    return out;
}

class SchemaBase {
public:
    std::map<std::string, FieldCompiler> fields;
    std::map<std::string, MethodFn> methods;
};

template <class T>
class Schema : public SchemaBase {
public:
    /// A data field.
    template <class B, class M>
    requires std::is_base_of_v<B, T> Schema& operator()(const char* name, M B::*member) {
        fields[name] = [member](const nlohmann::json& j, const FieldContext& ctx) -> Applier {
            if constexpr (IsHandle<M>::value) {
                using U = typename IsHandle<M>::Target;
                std::string path = FieldCodec<std::string>::Parse(j, ctx);
                if (path.empty()) return [](Component&, RefResolver&) {};
                return [member, path, ctx](Component& c, RefResolver& r) {
                    static_cast<T&>(c).*member = M(ResolveAs<U>(r.Resolve(path, ctx), path, ctx));
                };
            } else if constexpr (IsHandleVector<M>::value) {
                using U = typename IsHandleVector<M>::Target;
                auto paths = FieldCodec<std::vector<std::string>>::Parse(j, ctx);
                return [member, paths, ctx](Component& c, RefResolver& r) {
                    M v;
                    for (auto& p : paths)
                        v.push_back(Handle<U>(p.empty() ? nullptr : ResolveAs<U>(r.Resolve(p, ctx), p, ctx)));
                    static_cast<T&>(c).*member = std::move(v);
                };
            } else {
                M value = FieldCodec<M>::Parse(j, ctx);
                return [member, value](Component& c, RefResolver&) { static_cast<T&>(c).*member = value; };
            }
        };
        return *this;
    }

    /// A field applied through a setter (a value the component must react to).
    template <class V>
    Schema& Set(const char* name, void (T::*setter)(V)) {
        using Plain = std::remove_cvref_t<V>;
        fields[name] = [setter](const nlohmann::json& j, const FieldContext& ctx) -> Applier {
            Plain value = FieldCodec<Plain>::Parse(j, ctx);
            return [setter, value](Component& c, RefResolver&) { (static_cast<T&>(c).*setter)(value); };
        };
        return *this;
    }

    /// A method that animation events, tween completions and SendMessage may call by name.
    template <class B, class R>
    requires std::is_base_of_v<B, T> Schema& Method(const char* name, R (B::*m)()) {
        methods[name] = [m](Component& c, const MessageArg&) { (static_cast<T&>(c).*m)(); };
        return *this;
    }
    template <class B, class R, class A>
    requires std::is_base_of_v<B, T> Schema& Method(const char* name, R (B::*m)(A)) {
        using Plain = std::remove_cvref_t<A>;
        methods[name] = [m](Component& c, const MessageArg& arg) {
            Plain v{};
            if constexpr (std::is_same_v<Plain, bool>) {
                if (auto* i = std::get_if<int>(&arg))
                    v = *i != 0;
                else if (auto* f = std::get_if<float>(&arg))
                    v = *f != 0;
            } else if (auto* p = std::get_if<Plain>(&arg))
                v = *p;
            else if constexpr (std::is_arithmetic_v<Plain>) {
                if (auto* i = std::get_if<int>(&arg))
                    v = static_cast<Plain>(*i);
                else if (auto* f = std::get_if<float>(&arg))
                    v = static_cast<Plain>(*f);
            }
            (static_cast<T&>(c).*m)(v);
        };
        return *this;
    }
};

struct ComponentType {
    std::string name;
    std::type_index type;
    std::function<std::unique_ptr<Component>()> create;
    SchemaBase schema;
};

class ComponentRegistry {
public:
    static ComponentRegistry& Instance();

    template <class T>
    bool Register(const std::string& name) {
        auto t = std::make_unique<ComponentType>(
            ComponentType{name, std::type_index(typeid(T)), [] { return std::make_unique<T>(); }, {}});
        Schema<T> s;
        if constexpr (requires { T::Fields(s); }) T::Fields(s);
        t->schema = static_cast<SchemaBase&&>(std::move(s));
        return add(std::move(t));
    }

    const ComponentType* Find(const std::string& name) const;
    const ComponentType* Find(std::type_index type) const;
    std::vector<std::string> Names() const;

private:
    bool add(std::unique_ptr<ComponentType> t);
    std::unordered_map<std::string, std::unique_ptr<ComponentType>> byName_;
    std::unordered_map<std::type_index, const ComponentType*> byType_;
};

}  // namespace eng

#define ENG_CAT_INNER(a, b) a##b
#define ENG_CAT(a, b) ENG_CAT_INNER(a, b)
/// Registers a component type under its class name (use inside the class's namespace).
#define ENG_REGISTER_COMPONENT(T)                             \
    static const bool ENG_CAT(eng_registered_, __COUNTER__) = \
        ::eng::ComponentRegistry::Instance().Register<T>(#T)
#define ENG_REGISTER_COMPONENT_AS(T, NAME)                    \
    static const bool ENG_CAT(eng_registered_, __COUNTER__) = \
        ::eng::ComponentRegistry::Instance().Register<T>(NAME)
