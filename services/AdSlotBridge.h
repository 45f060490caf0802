#pragma once
// The bridge from one ad slot to the banner network's plugin: the slot's parameters (kept for the life of
// the slot's manager) and the plugin calls each operation makes. The plugin's manager object is obtained at
// the first init. Without a plugin (no platform running) no call is made, but the created mark still
// follows the inits and finishADG, and canCallADG answers true once it is set.
#include <memory>
#include <string>
#include <vector>

namespace eng {
class BannerAdPlugin;
}

class AdSlotBridge {
public:
    // Parameters, with their values before set-up.
    std::string locationId;
    std::string adType = "SP";
    std::string horizontal = "CENTER";
    std::string vertical = "TOP";
    int width = 0;
    int height = 0;
    double scale = 1;
    std::vector<int> margin = {0};
    std::string messageObjectName;
    bool dpMarginEnable = false;
    bool hidden = false;
    bool expandFrame = false;
    bool enableTest = false;
    std::string interLocationId;
    int backgroundType = 0;
    int closeButtonType = 0;
    int span = 0;
    bool isPercentage = false;
    bool isPreventAccidentClick = false;
    bool isFullScreen = false;

    void initADG();
    void initInterADG();
    bool canCallADG();
    void loadADG();
    void showADG();
    void hideADG();
    void finishADG();
    void loadInterADG();
    void showInterADG();
    void dismissInterADG();

    bool created() const { return created_; }

private:
    eng::BannerAdPlugin* plugin();
    std::shared_ptr<eng::BannerAdPlugin> plugin_;
    bool pluginAsked_ = false;
    bool created_ = false;
};
