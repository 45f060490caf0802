/*
 * Converts JSON values into typed component fields, with the FieldCodec specialisation chosen at
 * compile time from the target type. Apart from the raw JSON codec, which accepts anything, a
 * codec reports a JSON type it cannot use through FieldContext::Fail, so the caller gets a
 * complete value or an exception. Vectors, rectangles and array colours share detail::floats for
 * their length and number checks. Enum names must be registered in EnumNames before a field that
 * uses them is parsed.
 */
#pragma once
// Reading component fields from JSON. FieldCodec<T>::Parse turns a JSON value into a T or throws
// DataError through ctx.Fail. Specialise FieldCodec for a type of your own; register enums
// with EnumNames<E>::Set so templates can name their members.
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/JsonRead.h"
#include "engine/core/Math.h"
#include "engine/resources/DataError.h"

namespace eng {

struct FieldContext {
    std::string file;
    std::string objectPath;
    std::string field;
    // An empty objectPath is shown as "(root)", so the message never has a blank place. Being
    // noreturn, it can end a Parse without a return statement after it.
    [[noreturn]] void Fail(const std::string& what) const {
        throw DataError(file + ": " + (objectPath.empty() ? "(root)" : objectPath) + ": field '" + field +
                        "': " + what);
    }
};

template <class E>
struct EnumNames {
    // The map is created on first use, so static initialisers in other source files can register
    // names in whatever order they run.
    static std::map<std::string, E>& Map() {
        static std::map<std::string, E> m;
        return m;
    }
    static bool Set(std::initializer_list<std::pair<const char*, E>> items) {
        // Registering a name again replaces its value, while several names may share one value.
        for (auto& [n, v] : items) Map()[n] = v;
        return true;
    }
    static const char* NameOf(E v) {
        // A linear search in name order: when two names share a value, the alphabetically first is
        // returned. The pointer refers to the map's own key, so it stays valid only while that
        // entry exists.
        for (auto& [n, x] : Map())
            if (x == v) return n.c_str();
        return "?";
    }
};

template <class T, class Enable = void>
struct FieldCodec;

template <>
struct FieldCodec<bool> {
    static bool Parse(const nlohmann::json& j, const FieldContext& c) {
        if (!j.is_boolean()) c.Fail("expected true or false, got " + JsonExcerpt(j));
        return j.get<bool>();
    }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
    static T Parse(const nlohmann::json& j, const FieldContext& c) {
        if (j.is_number_integer()) return j.get<T>();
        // Whole numbers written as floats are accepted: 3.0 survives the round trip through long
        // long, while 3.5 comes back as 3, differs and is refused.
        if (j.is_number_float() &&
            j.get<double>() == static_cast<double>(static_cast<long long>(j.get<double>())))
            return static_cast<T>(j.get<double>());
        c.Fail("expected an integer, got " + JsonExcerpt(j));
    }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_floating_point_v<T>>> {
    static T Parse(const nlohmann::json& j, const FieldContext& c) {
        if (!j.is_number()) c.Fail("expected a number, got " + JsonExcerpt(j));
        return j.get<T>();
    }
};

template <>
struct FieldCodec<std::string> {
    static std::string Parse(const nlohmann::json& j, const FieldContext& c) {
        if (!j.is_string()) c.Fail("expected a string, got " + JsonExcerpt(j));
        return j.get<std::string>();
    }
};

template <>
struct FieldCodec<nlohmann::json> {
    static nlohmann::json Parse(const nlohmann::json& j, const FieldContext&) { return j; }
};

template <class E>
struct FieldCodec<E, std::enable_if_t<std::is_enum_v<E>>> {
    static E Parse(const nlohmann::json& j, const FieldContext& c) {
        // A number is cast directly and is not compared with the registered names; only strings go
        // through the map.
        if (j.is_number_integer()) return static_cast<E>(j.get<int>());
        if (!j.is_string()) c.Fail("expected an enum member name, got " + JsonExcerpt(j));
        auto& m = EnumNames<E>::Map();
        auto it = m.find(j.get<std::string>());
        if (it == m.end()) c.Fail("unknown enum member '" + j.get<std::string>() + "'");
        return it->second;
    }
};

namespace detail {
// Both bounds are inclusive. Limits of 2 and 3 give the message "an array of 2-3 numbers", equal
// limits just the one number. Callers may index up to minN - 1 unchecked, but must test the size
// before reading further.
inline std::vector<float> floats(const nlohmann::json& j, const FieldContext& c, size_t minN, size_t maxN) {
    if (!j.is_array() || j.size() < minN || j.size() > maxN) {
        std::string what = "expected an array of ";
        what += std::to_string(minN);
        if (minN != maxN) {
            what += '-';
            what += std::to_string(maxN);
        }
        what += " numbers, got ";
        what += JsonExcerpt(j);
        c.Fail(what);
    }
    std::vector<float> v;
    for (auto& x : j) {
        if (!x.is_number()) c.Fail("expected numbers, got " + JsonExcerpt(j));
        v.push_back(x.get<float>());
    }
    return v;
}
}  // namespace detail

template <>
struct FieldCodec<Vec2> {
    static Vec2 Parse(const nlohmann::json& j, const FieldContext& c) {
        auto v = detail::floats(j, c, 2, 2);
        return {v[0], v[1]};
    }
};

template <>
struct FieldCodec<Vec3> {
    static Vec3 Parse(const nlohmann::json& j, const FieldContext& c) {
        // The third number is optional: [3, 4] becomes (3, 4, 0).
        auto v = detail::floats(j, c, 2, 3);
        return {v[0], v[1], v.size() > 2 ? v[2] : 0.0f};
    }
};

template <>
struct FieldCodec<Rect> {
    static Rect Parse(const nlohmann::json& j, const FieldContext& c) {
        auto v = detail::floats(j, c, 4, 4);
        return {v[0], v[1], v[2], v[3]};
    }
};

/// "#RRGGBB", "#RRGGBBAA" or [r, g, b(, a)] with components 0..1.
template <>
struct FieldCodec<Color> {
    static Color Parse(const nlohmann::json& j, const FieldContext& c);
};

template <class T>
struct FieldCodec<std::vector<T>> {
    static std::vector<T> Parse(const nlohmann::json& j, const FieldContext& c) {
        if (!j.is_array()) c.Fail("expected an array, got " + JsonExcerpt(j));
        std::vector<T> v;
        v.reserve(j.size());
        // Elements share the context of the whole field, so an error names the field but not the
        // index.
        for (auto& x : j) v.push_back(FieldCodec<T>::Parse(x, c));
        return v;
    }
};

/// Parses "#RRGGBB" / "#RRGGBBAA"; false when malformed.
bool ParseHexColor(const std::string& s, Color& out);

}  // namespace eng
