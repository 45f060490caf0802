/*
 * Forwards one slot's operations to the banner plugin behind a created mark: either init sets it,
 * finishADG clears it, and the operations in between do nothing while it is unset. Showing and
 * hiding also record the hidden parameter, so a later initADG hands the plugin the last state
 * asked for.
 */
#include "services/AdSlotBridge.h"

#include "engine/platform/BannerAdPlugin.h"

// Asks for the instance once and keeps a null answer too, so a slot that found no plugin goes on
// without one for the rest of its life.
eng::BannerAdPlugin* AdSlotBridge::plugin() {
    if (!pluginAsked_) {
        pluginAsked_ = true;
        plugin_ = eng::BannerAdPlugin::instance();
    }
    return plugin_.get();
}

void AdSlotBridge::initADG() {
    created_ = true;
    auto* p = plugin();
    if (!p) return;
    auto params = eng::BannerAdParams::instance();
    params->setAdId(locationId);
    params->setAdType(adType);
    params->setHorizontal(horizontal);
    params->setVertical(vertical);
    params->setGameObjName(messageObjectName);
    params->setWidth(width);
    params->setHight(height);
    params->setScale(static_cast<float>(scale));
    params->setMargin(margin);
    params->setDpMarginEnable(false);
    params->setHidden(hidden);
    params->setExpandFrame(false);
    params->setEnableTest(false);
    p->initADG(*params);
}

void AdSlotBridge::initInterADG() {
    created_ = true;
    auto* p = plugin();
    if (!p) return;
    auto params = eng::InterstitialAdParams::instance();
    params->setAdid(interLocationId);
    params->setGameName(messageObjectName);
    // Values below 100 are raised by 100 and the others pass unchanged, so 3 and 103 both reach
    // the plugin as 103. The close button type follows the same rule.
    params->setBackgroundType(backgroundType < 100 ? backgroundType + 100 : backgroundType);
    params->setCloseButtonType(closeButtonType < 100 ? closeButtonType + 100 : closeButtonType);
    params->setSpan(0);
    params->setIsPercentage(isPercentage);
    params->setIsPreventAccidentClick(isPreventAccidentClick);
    params->setIsFullScreen(isFullScreen);
    params->setEnableTest(false);
    p->initInterADG(*params);
}

bool AdSlotBridge::canCallADG() {
    if (!created_) return false;
    auto* p = plugin();
    return p ? p->canCallADG() : true;
}

void AdSlotBridge::loadADG() {
    if (!created_) return;
    if (auto* p = plugin()) p->loadADG();
}

void AdSlotBridge::showADG() {
    if (!created_) return;
    hidden = false;
    if (auto* p = plugin()) {
        // Resume comes before show, and hideADG mirrors it by pausing after the hide, so the ad is
        // paused only once it has been told to hide.
        p->resumeADG();
        p->showADG();
    }
}

void AdSlotBridge::hideADG() {
    if (!created_) return;
    hidden = true;
    if (auto* p = plugin()) {
        p->hideADG();
        p->pauseADG();
    }
}

void AdSlotBridge::finishADG() {
    if (!created_) return;
    if (auto* p = plugin()) p->finishADG();
    // The parameters stay as they are, so the slot can be initialised again; until then the other
    // operations are ignored.
    created_ = false;
}

void AdSlotBridge::loadInterADG() {
    if (!created_) return;
    if (auto* p = plugin()) p->loadInterADG();
}

void AdSlotBridge::showInterADG() {
    if (!created_) return;
    if (auto* p = plugin()) p->showInterADG();
}

void AdSlotBridge::dismissInterADG() {
    if (!created_) return;
    if (auto* p = plugin()) p->dismissInterADG();
}
