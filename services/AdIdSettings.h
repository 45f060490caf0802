#pragma once
// The ad ids of this build (resources Settings/Ads.json): the slot ids of the banner manager and the
// rewarded video's placement id. Every key is optional; a key that is absent leaves the id on the scene
// object as it is.
//   {"TopBanner": "48547", "BottomBanner": "48548", "RectangleBanner": ["48549"],
//    "InterstitialBanner": ["48550"], "MoviePlacementId": "59755"}
#include <optional>
#include <string>
#include <vector>

struct AdIdSettings {
    std::optional<std::string> TopBanner, BottomBanner, MoviePlacementId;
    std::vector<std::string> RectangleBanner, InterstitialBanner;

    /// Reads the file at resource path (extension-less). A missing file gives nullopt quietly; a broken
    /// one gives nullopt with a message naming the file and the key.
    static std::optional<AdIdSettings> Load(const std::string& path);
};
