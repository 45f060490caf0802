/*
 * Turns a JSON resource into ad ids, all or nothing. Both key readers throw on a value of the
 * wrong type, and the one catch logs the reason and gives nullopt, so ids read before the bad key
 * are dropped as well. A file that is not found returns before the try, without a message.
 */
#include "services/AdIdSettings.h"

#include <nlohmann/json.hpp>

#include "engine/core/JsonRead.h"
#include "engine/core/Log.h"
#include "engine/device/Device.h"
#include "engine/resources/Resources.h"

std::optional<AdIdSettings> AdIdSettings::Load(const std::string& path) {
    auto file = eng::Resources::FindFile(path, {".json"});
    if (!file) return std::nullopt;
    std::string name = file->string();
    try {
        auto j = eng::ParseJson(eng::Device::ReadFile(*file).value_or(""));
        if (!j.is_object()) throw std::runtime_error("expected a JSON object");
        AdIdSettings out;
        auto text = [&](const char* key, std::optional<std::string>& to) {
            if (!j.contains(key)) return;
            if (!j[key].is_string()) throw std::runtime_error(std::string(key) + ": expected a string id");
            to = j[key].get<std::string>();
        };
        // An absent key leaves the list empty, the same result as an empty list in the file. A
        // single text id differs: it stays nullopt when its key is absent, so a caller can tell
        // that from an empty id.
        auto list = [&](const char* key, std::vector<std::string>& to) {
            if (!j.contains(key)) return;
            if (!j[key].is_array())
                throw std::runtime_error(std::string(key) + ": expected a list of string ids");
            for (auto& v : j[key]) {
                if (!v.is_string())
                    throw std::runtime_error(std::string(key) + ": expected string ids, got " +
                                             eng::JsonExcerpt(v));
                to.push_back(v.get<std::string>());
            }
        };
        text("TopBanner", out.TopBanner);
        text("BottomBanner", out.BottomBanner);
        text("MoviePlacementId", out.MoviePlacementId);
        list("RectangleBanner", out.RectangleBanner);
        list("InterstitialBanner", out.InterstitialBanner);
        return out;
    } catch (const std::exception& e) {
        eng::LogError("ad ids ", name, ": ", e.what(), "; the ids on the scene object are used");
        return std::nullopt;
    }
}
