/*
 * Tells whether a scene id leads to a finished screen, by finding its name in the build list,
 * reading its JSON file and looking at the names of the listed objects. The file is read anew on
 * each call.
 */
#include "core/SceneRoute.h"

#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/JsonRead.h"
#include "engine/device/Device.h"
#include "engine/resources/Resources.h"
#include "engine/scene/SceneManager.h"

namespace SceneRoute {

bool IsBuilt(ConstValue::SceneId scene) {
    const auto& names = eng::SceneManager::Instance().buildList();
    const auto index = static_cast<size_t>(scene);
    // A negative id would become a huge size_t, so this one test covers both ends.
    if (index >= names.size()) return false;
    auto file = eng::Resources::FindFile("Scenes/" + names[index], {".json"});
    if (!file) return false;
    nlohmann::json j;
    try {
        j = eng::ParseJson(eng::Device::ReadFile(*file).value_or(""));
    } catch (const nlohmann::json::exception&) {
        return false;  // the scene loader reports it
    }
    if (!j.is_object() || !j.contains("objects") || !j["objects"].is_array()) return false;
    const std::string suffix = "Placeholder";
    for (const auto& object : j["objects"]) {
        const std::string name = object.value("name", "");
        const bool standIn = name.size() >= suffix.size() &&
                             name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0;
        // One object without the suffix is enough; an empty list counts as not built.
        if (!standIn) return true;
    }
    return false;
}

}  // namespace SceneRoute
