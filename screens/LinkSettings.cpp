/*
 * Looks up one address by key, reading and parsing the file again on each call.
 */
#include "screens/LinkSettings.h"

#include <nlohmann/json.hpp>

#include "engine/core/JsonRead.h"
#include "engine/core/Log.h"
#include "engine/device/Device.h"
#include "engine/resources/Resources.h"

std::string LinkSettings::Get(const std::string& key) {
    auto file = eng::Resources::FindFile("Settings/Links", {".json"});
    if (!file) {
        eng::LogWarning("no Settings/Links.json: the address '", key, "' is unknown");
        return "";
    }
    // An exception here ends as a warning and an empty string, so callers need no handler.
    try {
        auto j = eng::ParseJson(eng::Device::ReadFile(*file).value_or(""));
        // A value that is not a string, such as a number, counts as missing.
        if (j.contains(key) && j[key].is_string()) return j[key].get<std::string>();
        eng::LogWarning(file->string(), ": no text '", key, "'");
    } catch (const std::exception& e) {
        eng::LogWarning(file->string(), ": ", e.what());
    }
    return "";
}
