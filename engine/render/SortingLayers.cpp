/*
 * Keeps one process-wide list of layer names and turns a name into its position in draw order.
 * Each public query goes through current(), which reads the JSON again when the resource root
 * differs from the one the list was read for, so callers need no setup call. A list that does not
 * parse or repeats a name is dropped whole.
 */
#include "engine/render/SortingLayers.h"

#include <algorithm>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <set>

#include "engine/core/JsonRead.h"
#include "engine/core/Log.h"
#include "engine/device/Device.h"
#include "engine/resources/Resources.h"

namespace eng {
namespace {
struct State {
    std::filesystem::path root;
    bool loaded = false;
    std::vector<std::string> names;
    std::set<std::string> warned;
};
State& state() {
    static State s;
    return s;
}

// Marks the state loaded before reading, so a missing or bad file is reported once per root and
// not again on each query.
void load(State& s) {
    s.loaded = true;
    s.root = Resources::Instance().root();
    s.names = {"Default"};
    s.warned.clear();
    auto file = Resources::FindFile("Settings/SortingLayers", {".json"});
    if (!file) {
        LogWarning("no Settings/SortingLayers.json in ", s.root.string(),
                   ": only the layer \"Default\" exists");
        return;
    }
    try {
        auto j = ParseJson(Device::ReadFile(*file).value_or(""));
        // Collected in a local list: a throw halfway leaves s.names at its one-entry fallback.
        std::vector<std::string> names;
        for (auto& n : j.at("layers")) {
            auto name = n.get<std::string>();
            if (std::find(names.begin(), names.end(), name) != names.end())
                throw std::runtime_error("layer \"" + name + "\" is listed twice");
            names.push_back(name);
        }
        // A list without "Default" gets it at the back: {"A", "UI"} becomes {"Default", "A",
        // "UI"}, so "UI" has index 2. IndexOf relies on finding it.
        if (std::find(names.begin(), names.end(), "Default") == names.end())
            names.insert(names.begin(), "Default");
        s.names = std::move(names);
    } catch (const std::exception& e) {
        LogError(file->string(), ": bad sorting layer list (", e.what(),
                 "); only the layer \"Default\" exists");
    }
}

State& current() {
    State& s = state();
    if (!s.loaded || s.root != Resources::Instance().root()) load(s);
    return s;
}
}  // namespace

const std::vector<std::string>& SortingLayers::Names() { return current().names; }

bool SortingLayers::Exists(const std::string& name) {
    auto& n = current().names;
    return std::find(n.begin(), n.end(), name) != n.end();
}

int SortingLayers::IndexOf(const std::string& name) {
    State& s = current();
    for (size_t i = 0; i < s.names.size(); ++i)
        if (s.names[i] == name) return static_cast<int>(i);
    // insert().second is true just for a name not yet in the set, which load() empties.
    if (s.warned.insert(name).second)
        LogWarning("unknown sorting layer \"", name, "\": drawn on \"Default\"");
    for (size_t i = 0; i < s.names.size(); ++i)
        if (s.names[i] == "Default") return static_cast<int>(i);
    return 0;
}

}  // namespace eng
