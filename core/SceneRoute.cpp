#include "core/SceneRoute.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/resources/Resources.h"
#include "engine/scene/SceneManager.h"

namespace SceneRoute {

bool IsBuilt(ConstValue::SceneId scene) {
    const auto& names = eng::SceneManager::Instance().buildList();
    const auto index = static_cast<size_t>(scene);
    if (index >= names.size()) return false;
    auto file = eng::Resources::FindFile("Scenes/" + names[index], {".json"});
    if (!file) return false;
    std::ifstream in(*file);
    nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
    if (j.is_discarded() || !j.contains("objects") || !j["objects"].is_array()) return false;
    const std::string suffix = "Placeholder";
    for (const auto& object : j["objects"]) {
        const std::string name = object.value("name", "");
        const bool standIn = name.size() >= suffix.size() &&
                             name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0;
        if (!standIn) return true;
    }
    return false;
}

}  // namespace SceneRoute
