#include "engine/prefs/Prefs.h"

#include <cmath>
#include <cstdint>
#include <ctime>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>

#include "engine/core/Log.h"
#include "engine/device/Device.h"

namespace eng {
namespace fs = std::filesystem;

namespace {
// Floats as float, so the file holds the shortest text that reads back as the same float ("0.1", not
// "0.10000000149011612").
using Json =
    nlohmann::basic_json<std::map, std::vector, std::string, bool, std::int64_t, std::uint64_t, float>;
using Value = std::variant<int, float, std::string>;
using Values = std::map<std::string, Value>;

// The file: {"format": 1, "int": {key: n}, "float": {key: x}, "string": {key: "text"}}. JSON has no NaN or
// infinities, so those floats are written as these texts.
constexpr int kFormat = 1;
constexpr const char* kNaN = "NaN";
constexpr const char* kInfinity = "Infinity";
constexpr const char* kMinusInfinity = "-Infinity";

/// The key as a JSON string literal, safe to log whatever bytes it holds.
std::string quoted(const std::string& s) {
    return Json(s).dump(-1, ' ', false, Json::error_handler_t::replace);
}

bool isUtf8(const std::string& s) {
    try {
        (void)Json(s).dump();
        return true;
    } catch (const Json::type_error&) {
        return false;
    }
}

Json floatToJson(float v) {
    if (std::isnan(v)) return kNaN;
    if (std::isinf(v)) return v > 0 ? kInfinity : kMinusInfinity;
    return v;
}

std::optional<Value> floatFromJson(const Json& j) {
    if (j.is_number()) return j.get<float>();
    if (!j.is_string()) return std::nullopt;
    const auto& s = j.get_ref<const std::string&>();
    if (s == kNaN) return std::numeric_limits<float>::quiet_NaN();
    if (s == kInfinity) return std::numeric_limits<float>::infinity();
    if (s == kMinusInfinity) return -std::numeric_limits<float>::infinity();
    return std::nullopt;
}

std::optional<Value> intFromJson(const Json& j) {
    if (j.is_number_unsigned()) {
        auto u = j.get<std::uint64_t>();
        if (u > static_cast<std::uint64_t>(std::numeric_limits<int>::max())) return std::nullopt;
        return static_cast<int>(u);
    }
    if (!j.is_number_integer()) return std::nullopt;
    auto i = j.get<std::int64_t>();
    if (i < std::numeric_limits<int>::min() || i > std::numeric_limits<int>::max()) return std::nullopt;
    return static_cast<int>(i);
}

std::optional<Value> stringFromJson(const Json& j) {
    if (!j.is_string()) return std::nullopt;
    return j.get<std::string>();
}

/// Reads the whole file into out; the reason it is corrupt otherwise ("" on success).
std::string parseFile(const std::string& text, Values& out) {
    Json doc;
    try {
        doc = Json::parse(text);
    } catch (const Json::parse_error& e) {
        return e.what();
    }
    if (!doc.is_object()) return "not a JSON object";
    auto format = doc.find("format");
    if (format == doc.end() || !format->is_number_integer() || *format != kFormat)
        return "missing or unknown \"format\" (expected 1)";
    for (const auto& [name, section] : doc.items()) {
        if (name == "format") continue;
        if (name != "int" && name != "float" && name != "string") return "unknown member " + quoted(name);
        if (!section.is_object()) return quoted(name) + " is not an object";
        for (const auto& [key, j] : section.items()) {
            auto v = name == "int" ? intFromJson(j) : name == "float" ? floatFromJson(j) : stringFromJson(j);
            if (!v) return "the key " + quoted(key) + " holds no valid " + name + " value";
            if (!out.emplace(key, std::move(*v)).second) return "the key " + quoted(key) + " is stored twice";
        }
    }
    return "";
}

std::unique_ptr<Prefs>& instance() {
    static std::unique_ptr<Prefs> p;
    return p;
}
}  // namespace

Prefs::Prefs(fs::path file) : file_(std::move(file)) { load(); }

void Prefs::load() {
    std::error_code ec;
    auto status = fs::status(file_, ec);
    if (status.type() == fs::file_type::not_found) return;  // a first run
    std::string problem;
    std::optional<std::string> text;
    if (ec)
        problem = "cannot be read: " + ec.message();
    else if (!fs::is_regular_file(status))
        problem = "cannot be read: not a regular file";
    else if (!(text = Device::ReadFile(file_)))
        problem = "cannot be read";
    else if (std::string why = parseFile(*text, values_); !why.empty())
        problem = "is corrupt: " + why;
    if (problem.empty()) return;

    values_.clear();
    std::string outcome;
    keepBadFile_ = !moveAside(outcome);
    LogError("the prefs file ", file_.string(), " ", problem, "; ", outcome, "; the prefs start empty");
}

bool Prefs::moveAside(std::string& outcome) {
    char stamp[32];
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    fs::path base = file_;
    base += std::string(".corrupt-") + stamp;
    // Never replace an earlier bad file moved aside within the same second.
    fs::path aside = base;
    std::error_code ec;
    for (int n = 2; fs::exists(fs::symlink_status(aside, ec)); ++n) {
        aside = base;
        aside += "-" + std::to_string(n);
    }
    fs::rename(file_, aside, ec);
    if (ec) {
        outcome = "it cannot be moved aside to " + aside.string() + " (" + ec.message() +
                  ") and will not be saved over";
        return false;
    }
    outcome = "it is kept as " + aside.string();
    return true;
}

template <class T>
const T* Prefs::find(const std::string& key) const {
    auto it = values_.find(key);
    return it == values_.end() ? nullptr : std::get_if<T>(&it->second);
}

int Prefs::GetInt(const std::string& key, int fallback) const {
    const int* v = find<int>(key);
    return v ? *v : fallback;
}

float Prefs::GetFloat(const std::string& key, float fallback) const {
    const float* v = find<float>(key);
    return v ? *v : fallback;
}

std::string Prefs::GetString(const std::string& key, const std::string& fallback) const {
    const std::string* v = find<std::string>(key);
    return v ? *v : fallback;
}

void Prefs::set(const std::string& key, Value v) {
    if (!isUtf8(key)) {
        LogError("prefs: refused the key ", quoted(key), ": not valid UTF-8");
        return;
    }
    if (const auto* s = std::get_if<std::string>(&v); s && !isUtf8(*s)) {
        LogError("prefs: refused the text for the key ", quoted(key), ": not valid UTF-8");
        return;
    }
    values_.insert_or_assign(key, std::move(v));
}

void Prefs::SetInt(const std::string& key, int v) { set(key, v); }
void Prefs::SetFloat(const std::string& key, float v) { set(key, v); }
void Prefs::SetString(const std::string& key, const std::string& v) { set(key, v); }

bool Prefs::HasKey(const std::string& key) const { return values_.count(key) != 0; }
void Prefs::DeleteKey(const std::string& key) { values_.erase(key); }
void Prefs::DeleteAll() { values_.clear(); }

bool Prefs::Save() {
    if (keepBadFile_) {
        std::string outcome;
        if (!moveAside(outcome)) {
            LogError("prefs not saved: the bad prefs file ", file_.string(), " is in the way; ", outcome);
            return false;
        }
        LogWarning("the bad prefs file ", file_.string(), " was in the way of saving; ", outcome);
        keepBadFile_ = false;
    }
    Json ints = Json::object(), floats = Json::object(), strings = Json::object();
    for (const auto& [key, v] : values_) {
        if (const int* i = std::get_if<int>(&v))
            ints[key] = *i;
        else if (const float* f = std::get_if<float>(&v))
            floats[key] = floatToJson(*f);
        else
            strings[key] = std::get<std::string>(v);
    }
    Json doc = {{"format", kFormat},
                {"int", std::move(ints)},
                {"float", std::move(floats)},
                {"string", std::move(strings)}};
    std::string text;
    try {
        text = doc.dump(1, '\t') + "\n";
    } catch (const Json::exception& e) {  // the setters refuse what could throw here
        LogError("prefs not saved to ", file_.string(), ": ", e.what());
        return false;
    }
    return Device::WriteFileAtomic(file_, text);
}

Prefs& Prefs::Instance() {
    auto& p = instance();
    if (!p) p = std::make_unique<Prefs>(Device::DataFolder() / "prefs.json");
    return *p;
}

void Prefs::SetInstance(std::unique_ptr<Prefs> prefs) { instance() = std::move(prefs); }

}  // namespace eng
