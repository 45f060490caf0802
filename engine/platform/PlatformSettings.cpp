/*
 * Builds one JSON object from two layers and answers typed lookups by section and key. Load takes
 * the resource file first and patches the data folder's file over it; a layer that cannot be used
 * is logged and left out. The typed getters share one path: Raw finds the value, null gives the
 * fallback silently, and a wrong type is logged through wrongType before the fallback is returned.
 * The source text travels with the values so that messages can name where they came from.
 */
#include "engine/platform/PlatformSettings.h"

#include <optional>

#include "engine/core/JsonRead.h"
#include "engine/core/Log.h"
#include "engine/device/Device.h"
#include "engine/resources/Resources.h"

namespace eng {
namespace fs = std::filesystem;

namespace {
// Raw returns a reference, so a miss needs a null value that outlives the call.
const nlohmann::json kNull;

/// The object in file, or nullopt (reported) when the file cannot be read or is not a JSON object.
std::optional<nlohmann::json> readObject(const fs::path& file) {
    auto text = Device::ReadFile(file);
    if (!text) {
        LogError("platform settings ", file.string(), ": cannot be read; the defaults are used");
        return std::nullopt;
    }
    // A parse error ends as a logged nullopt, so a typo in one file does not stop the platform
    // from starting.
    try {
        auto j = ParseJson(*text);
        if (!j.is_object()) {
            LogError("platform settings ", file.string(), ": expected a JSON object; the file is ignored");
            return std::nullopt;
        }
        return j;
    } catch (const std::exception& e) {
        LogError("platform settings ", file.string(), ": ", e.what(), "; the file is ignored");
        return std::nullopt;
    }
}
}  // namespace

// Anything but an object is replaced by an empty one, so every lookup misses and gives its
// fallback.
PlatformSettings::PlatformSettings(nlohmann::json values, std::string source)
    : values_(values.is_object() ? std::move(values) : nlohmann::json::object()),
      source_(std::move(source)) {}

PlatformSettings PlatformSettings::Load(const fs::path& dataFolder) {
    nlohmann::json merged = nlohmann::json::object();
    std::string source;
    if (auto defaults = Resources::FindFile("Settings/Platform", {".json"})) {
        if (auto j = readObject(*defaults)) merged = std::move(*j);
        source = defaults->string();
    }
    fs::path overlay = dataFolder / "platform.json";
    if (Device::FileExists(overlay)) {
        if (auto j = readObject(overlay)) {
            // The patch merges objects key by key, replaces arrays and plain values whole, and
            // removes a key set to null. Over {"device": {"dpi": 160, "orientation": "Portrait"}},
            // the overlay {"device": {"dpi": 320}} changes the density and keeps the orientation.
            merged.merge_patch(*j);
            source += (source.empty() ? "" : " + ") + overlay.string();
            LogInfo("platform stand-ins scripted by ", overlay.string());
        }
    }
    return PlatformSettings(std::move(merged), source.empty() ? "(built-in defaults)" : source);
}

const nlohmann::json& PlatformSettings::Raw(const std::string& section, const std::string& key) const {
    auto s = values_.find(section);
    // A section that is not an object counts as absent, so its keys give their fallbacks without a
    // report.
    if (s == values_.end() || !s->is_object()) return kNull;
    auto k = s->find(key);
    return k == s->end() ? kNull : *k;
}

void PlatformSettings::wrongType(const std::string& section, const std::string& key,
                                 const char* expected) const {
    LogError("platform settings ", source_, ": ", section, ".", key, ": expected ", expected, ", got ",
             JsonExcerpt(Raw(section, key)), "; the default is used");
}

int PlatformSettings::Int(const std::string& section, const std::string& key, int fallback) const {
    const auto& v = Raw(section, key);
    // Null covers both an absent key and one written as null.
    if (v.is_null()) return fallback;
    // The test is on the stored type, not the value: 3 passes, while 3.0 is held as a float and
    // gives the fallback.
    if (!v.is_number_integer()) {
        wrongType(section, key, "an integer");
        return fallback;
    }
    return v.get<int>();
}

double PlatformSettings::Number(const std::string& section, const std::string& key, double fallback) const {
    const auto& v = Raw(section, key);
    if (v.is_null()) return fallback;
    // Integers pass as well, so 160 reads as 160.0.
    if (!v.is_number()) {
        wrongType(section, key, "a number");
        return fallback;
    }
    return v.get<double>();
}

bool PlatformSettings::Bool(const std::string& section, const std::string& key, bool fallback) const {
    const auto& v = Raw(section, key);
    if (v.is_null()) return fallback;
    // Numbers are not taken as truth values: 0 and 1 are reported and give the fallback.
    if (!v.is_boolean()) {
        wrongType(section, key, "true or false");
        return fallback;
    }
    return v.get<bool>();
}

std::string PlatformSettings::Text(const std::string& section, const std::string& key,
                                   const std::string& fallback) const {
    const auto& v = Raw(section, key);
    if (v.is_null()) return fallback;
    // Nothing is converted to text: "42" passes, while a bare 42 is reported.
    if (!v.is_string()) {
        wrongType(section, key, "a string");
        return fallback;
    }
    return v.get<std::string>();
}

}  // namespace eng
