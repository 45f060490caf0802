/*
 * Looks up leaderboard ids by reading and parsing the settings file anew on each call. Nothing is
 * cached, so a missing or broken file is logged again at every lookup.
 */
#include "services/Leaderboards.h"

#include <nlohmann/json.hpp>

#include "engine/core/JsonRead.h"
#include "engine/core/Log.h"
#include "engine/device/Device.h"
#include "engine/resources/Resources.h"

Leaderboards::Ids Leaderboards::load() {
    Ids ids;
    auto file = eng::Resources::FindFile("Settings/Leaderboards", {".json"});
    if (!file) {
        eng::LogWarning("no Settings/Leaderboards.json: no scores are reported");
        return ids;
    }
    try {
        auto j = eng::ParseJson(eng::Device::ReadFile(*file).value_or(""));
        const auto& area = j.at("Area");
        if (!area.is_array() || area.size() != 7)
            throw std::runtime_error("Area: expected a list of seven ids");
        for (size_t i = 0; i < 7; ++i) ids.area[i] = area[i].get<std::string>();
        ids.total = j.at("Total").get<std::string>();
        ids.circlingRank = j.at("CirclingRank").get<std::string>();
    } catch (const std::exception& e) {
        eng::LogError("leaderboard ids ", file->string(), ": ", e.what(), "; no scores are reported");
        // A fresh value, because ids may be half filled when a later key throws; callers get
        // either all the ids or empty ones.
        return Ids{};
    }
    return ids;
}

std::string Leaderboards::AreaId(int areaId) {
    // Areas count from 1 and the array from 0, so area 7 is element 6. Other numbers return before
    // the file is read.
    if (areaId < 1 || areaId > 7) return "";
    return load().area[areaId - 1];
}

std::string Leaderboards::TotalId() { return load().total; }
std::string Leaderboards::CirclingRankId() { return load().circlingRank; }
