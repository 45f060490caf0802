/*
 * Plays the part of an ad network for one slot: it records the game's calls, waits on the plugin
 * thread, then answers by named message. An init call fills in the slot's state and starts a load;
 * requestLoad posts answerLoad, which decides the outcome and hands it to reply. Main-thread calls
 * and plugin-thread tasks share the state under mutex_, which is not recursive, so a method
 * releases it before calling another one that locks. Delayed tasks hold the plugin by shared
 * pointer and carry an epoch or a show serial, by which they notice that the slot has moved on.
 */
#include "engine/platform/BannerAdPlugin.h"

#include <nlohmann/json.hpp>

#include "engine/device/Device.h"
#include "engine/platform/Platform.h"
#include "engine/platform/PlatformMessenger.h"

namespace eng {

namespace {
constexpr int64_t kOfflineRecheckMs = 1000;

// Wraps the value in a one-element array, so a list such as a margin stays a single argument in
// the log. With no platform running nothing is recorded, but the setters still store their values.
void recordParam(const char* who, const std::string& id, const char* call, nlohmann::json arg) {
    if (auto* p = Platform::Current())
        p->log().Record(who, id, call, nlohmann::json::array({std::move(arg)}));
}

nlohmann::json toJson(const BannerAdParams& b) {
    return {{"adId", b.adId},
            {"adType", b.adType},
            {"horizontal", b.horizontal},
            {"vertical", b.vertical},
            {"gameObjName", b.gameObjName},
            {"width", b.width},
            {"height", b.height},
            {"scale", b.scale},
            {"margin", b.margin},
            {"dpMarginEnable", b.dpMarginEnable},
            {"hidden", b.hidden},
            {"expandFrame", b.expandFrame},
            {"enableTest", b.enableTest}};
}

nlohmann::json toJson(const InterstitialAdParams& i) {
    return {{"adId", i.adId},
            {"gameName", i.gameName},
            {"backgroundType", i.backgroundType},
            {"closeButtonType", i.closeButtonType},
            {"span", i.span},
            {"isPercentage", i.isPercentage},
            {"isPreventAccidentClick", i.isPreventAccidentClick},
            {"isFullScreen", i.isFullScreen},
            {"enableTest", i.enableTest}};
}
}  // namespace

// ---- parameter objects ----

std::shared_ptr<BannerAdParams> BannerAdParams::instance() {
    recordParam("banner", "", "BannerAdParams.instance", nullptr);
    return std::make_shared<BannerAdParams>();
}
// The field is set before recording, so this entry already carries the new id. Setters called
// before this one are logged under an empty id.
void BannerAdParams::setAdId(const std::string& v) {
    adId = v;
    recordParam("banner", adId, "setAdId", v);
}
void BannerAdParams::setAdType(const std::string& v) {
    adType = v;
    recordParam("banner", adId, "setAdType", v);
}
void BannerAdParams::setHorizontal(const std::string& v) {
    horizontal = v;
    recordParam("banner", adId, "setHorizontal", v);
}
void BannerAdParams::setVertical(const std::string& v) {
    vertical = v;
    recordParam("banner", adId, "setVertical", v);
}
void BannerAdParams::setGameObjName(const std::string& v) {
    gameObjName = v;
    recordParam("banner", adId, "setGameObjName", v);
}
void BannerAdParams::setWidth(int v) {
    width = v;
    recordParam("banner", adId, "setWidth", v);
}
void BannerAdParams::setHight(int v) {
    height = v;
    recordParam("banner", adId, "setHight", v);
}
void BannerAdParams::setScale(float v) {
    scale = v;
    recordParam("banner", adId, "setScale", v);
}
void BannerAdParams::setMargin(const std::vector<int>& v) {
    margin = v;
    recordParam("banner", adId, "setMargin", v);
}
void BannerAdParams::setDpMarginEnable(bool v) {
    dpMarginEnable = v;
    recordParam("banner", adId, "setDpMarginEnable", v);
}
void BannerAdParams::setHidden(bool v) {
    hidden = v;
    recordParam("banner", adId, "setHidden", v);
}
void BannerAdParams::setExpandFrame(bool v) {
    expandFrame = v;
    recordParam("banner", adId, "setExpandFrame", v);
}
void BannerAdParams::setEnableTest(bool v) {
    enableTest = v;
    recordParam("banner", adId, "setEnableTest", v);
}

std::shared_ptr<InterstitialAdParams> InterstitialAdParams::instance() {
    recordParam("interstitial", "", "InterstitialAdParams.instance", nullptr);
    return std::make_shared<InterstitialAdParams>();
}
void InterstitialAdParams::setAdid(const std::string& v) {
    adId = v;
    recordParam("interstitial", adId, "setAdid", v);
}
void InterstitialAdParams::setGameName(const std::string& v) {
    gameName = v;
    recordParam("interstitial", adId, "setGameName", v);
}
void InterstitialAdParams::setBackgroundType(int v) {
    backgroundType = v;
    recordParam("interstitial", adId, "setBackgroundType", v);
}
void InterstitialAdParams::setCloseButtonType(int v) {
    closeButtonType = v;
    recordParam("interstitial", adId, "setCloseButtonType", v);
}
void InterstitialAdParams::setSpan(int v) {
    span = v;
    recordParam("interstitial", adId, "setSpan", v);
}
void InterstitialAdParams::setIsPercentage(bool v) {
    isPercentage = v;
    recordParam("interstitial", adId, "setIsPercentage", v);
}
void InterstitialAdParams::setIsPreventAccidentClick(bool v) {
    isPreventAccidentClick = v;
    recordParam("interstitial", adId, "setIsPreventAccidentClick", v);
}
void InterstitialAdParams::setIsFullScreen(bool v) {
    isFullScreen = v;
    recordParam("interstitial", adId, "setIsFullScreen", v);
}
void InterstitialAdParams::setEnableTest(bool v) {
    enableTest = v;
    recordParam("interstitial", adId, "setEnableTest", v);
}

// ---- the plugin manager object ----

std::shared_ptr<BannerAdPlugin> BannerAdPlugin::instance() {
    auto* p = Platform::Current();
    if (!p) return nullptr;
    // Made by make_shared because the delayed tasks call shared_from_this, which throws for an
    // object that no shared_ptr owns.
    auto plugin = std::make_shared<BannerAdPlugin>(*p);
    p->AddBanner(plugin);
    p->log().Record("banner", "", "ADGNativeManager.instance");
    return plugin;
}

BannerAdPlugin::BannerAdPlugin(Platform& platform) : platform_(platform) {}

// Takes mutex_ itself, so callers run it before they lock; calling it with the mutex held would
// lock it twice.
void BannerAdPlugin::record(const std::string& call, std::vector<std::string> args) {
    std::string id;
    bool inter;
    {
        std::lock_guard lock(mutex_);
        id = s_.id;
        inter = s_.interstitial;
    }
    platform_.log().Record(inter ? "interstitial" : "banner", id, call, args);
}

BannerAdPlugin::State BannerAdPlugin::state() const {
    std::lock_guard lock(mutex_);
    State s = s_;
    // A banner's showing is worked out from the other flags and set only in the copy, while an
    // interstitial's is stored in s_. Hiding or pausing a loaded banner therefore makes this false
    // until both flags are clear again.
    if (!s.interstitial) s.showing = s.created && s.loaded && !s.hidden && !s.paused;
    return s;
}

void BannerAdPlugin::initADG(const BannerAdParams& params) {
    {
        std::lock_guard lock(mutex_);
        s_.created = true;
        s_.interstitial = false;
        s_.banner = params;
        s_.id = params.adId;
        s_.hidden = params.hidden;
        s_.paused = false;
        target_ = params.gameObjName;
        createdMs_ = platform_.NowMs();
        // Reread at each init, so a slot that is set up anew fails its first loads again.
        failLoadsLeft_ = platform_.settings().Int("banner", "failLoads", 0);
    }
    platform_.log().Record("banner", params.adId, "initADG", {toJson(params)});
    requestLoad();  // a banner starts loading as it is made
}

bool BannerAdPlugin::canCallADG() {
    bool ok, inter;
    std::string id;
    {
        std::lock_guard lock(mutex_);
        int after = platform_.settings().Int("banner", "callableAfterMs", 1000);
        // With the default of 1000, a slot made at 5000 ms answers false at 5999 and true from
        // 6000.
        ok = s_.created && platform_.NowMs() >= createdMs_ + after;
        id = s_.id;
        inter = s_.interstitial;
    }
    // Asked every frame until the slot can be called: only changes of the answer are recorded.
    platform_.log().RecordPoll(inter ? "interstitial" : "banner", id, "canCallADG", ok ? "true" : "false");
    return ok;
}

void BannerAdPlugin::loadADG() {
    record("loadADG");
    requestLoad();
}

// Only the flag changes and no load is requested: a banner without an ad stays off screen until
// one arrives, and a paused one until resumeADG.
void BannerAdPlugin::showADG() {
    record("showADG");
    std::lock_guard lock(mutex_);
    s_.hidden = false;
}

void BannerAdPlugin::hideADG() {
    record("hideADG");
    std::lock_guard lock(mutex_);
    s_.hidden = true;
}

void BannerAdPlugin::resumeADG() {
    record("resumeADG");
    std::lock_guard lock(mutex_);
    s_.paused = false;
}

void BannerAdPlugin::pauseADG() {
    record("pauseADG");
    std::lock_guard lock(mutex_);
    s_.paused = true;
}

void BannerAdPlugin::finishADG() {
    record("finishADG");
    std::lock_guard lock(mutex_);
    s_.created = false;
    s_.loaded = false;
    s_.showing = false;
    // Clearing created is not enough: if the slot is set up again before an old answer comes due,
    // created is true once more, and only the changed epoch tells the old load from the new one.
    ++epoch_;
}

void BannerAdPlugin::initInterADG(const InterstitialAdParams& params) {
    {
        std::lock_guard lock(mutex_);
        s_.created = true;
        s_.interstitial = true;
        s_.inter = params;
        s_.id = params.adId;
        // For an interstitial the game name serves as the name of the object that gets the
        // replies.
        target_ = params.gameName;
        createdMs_ = platform_.NowMs();
        failLoadsLeft_ = platform_.settings().Int("banner", "failLoads", 0);
    }
    platform_.log().Record("interstitial", params.adId, "initInterADG", {toJson(params)});
    requestLoad();  // the first interstitial is fetched as the slot is made
}

void BannerAdPlugin::loadInterADG() {
    record("loadInterADG");
    requestLoad();
}

void BannerAdPlugin::showInterADG() {
    record("showInterADG");
    int serial = 0;
    {
        std::lock_guard lock(mutex_);
        if (!s_.created || !s_.loaded || s_.showing) return;
        // Showing uses up the ad, so the next show needs another successful load, which may be
        // requested while this one is still up.
        s_.loaded = false;
        s_.showing = true;
        serial = ++showSerial_;
    }
    int after = platform_.settings().Int("banner", "interstitialCloseAfterMs", 3000);
    if (after >= 0)
        platform_.pluginThread().Post(platform_.NowMs() + after, [self = shared_from_this(), serial] {
            self->closeInterstitial(serial);
        });
}

void BannerAdPlugin::dismissInterADG() {
    record("dismissInterADG");
    CloseInterstitial();
}

// The close is posted rather than done here so that the reply comes from the plugin thread, like
// the others. The serial is taken now, so a late task cannot close a later interstitial.
void BannerAdPlugin::CloseInterstitial() {
    int serial;
    {
        std::lock_guard lock(mutex_);
        if (!s_.showing) return;
        serial = showSerial_;
    }
    platform_.pluginThread().Post(platform_.NowMs(),
                                  [self = shared_from_this(), serial] { self->closeInterstitial(serial); });
}

void BannerAdPlugin::closeInterstitial(int serial) {
    {
        std::lock_guard lock(mutex_);
        // Timer and button can both post a close for one show; the check and the clearing share
        // one lock, so only the first sends a reply. With a 3000 ms timer, show 1 opens at 0 and
        // is closed by its button at 1000, and show 2 opens at 2000: the timer due at 3000 carries
        // serial 1 and is dropped, and show 2 closes at 5000.
        if (!s_.showing || serial != showSerial_) return;
        s_.showing = false;
    }
    reply("ADGInterstitialClose", "interstitial closed");
}

void BannerAdPlugin::requestLoad() {
    int epoch;
    {
        std::lock_guard lock(mutex_);
        if (!s_.created) return;
        ++s_.loads;
        epoch = epoch_;
    }
    int delay = platform_.settings().Int("banner", "replyDelayMs", 500);
    platform_.pluginThread().Post(platform_.NowMs() + delay,
                                  [self = shared_from_this(), epoch] { self->answerLoad(epoch); });
}

void BannerAdPlugin::answerLoad(int epoch) {
    const auto& settings = platform_.settings();
    bool isOffline = offline();
    const char* method;
    const char* what;
    {
        std::lock_guard lock(mutex_);
        if (epoch != epoch_ || !s_.created) return;
        // Tested before the scripted failures, so an outage uses none of them up.
        if (isOffline) {
            method = "ADGNeedConnection";
            what = "needs a connection";
        } else if (failLoadsLeft_ > 0) {
            --failLoadsLeft_;
            ++s_.failures;
            ++failuresInRow_;
            // While online, with failLoads 3 and errorLimit 2, the first load gets
            // ADGFailedToReceiveAd (1 in a row), the second and third ADGExceedErrorLimit (2 and
            // 3), and the fourth ADGReceiveAd, which resets the run.
            int limit = settings.Int("banner", "errorLimit", 0);
            bool exceeded = limit > 0 && failuresInRow_ >= limit;
            method = exceeded ? "ADGExceedErrorLimit" : "ADGFailedToReceiveAd";
            what = exceeded ? "exceeded the error limit" : "failed to receive an ad";
        } else {
            failuresInRow_ = 0;
            s_.loaded = true;
            method = "ADGReceiveAd";
            what = "received an ad";
        }
    }
    reply(method, what);
    // Offline, the plugin loads again by itself once the network is back.
    if (isOffline) waitForNetwork(epoch);
}

bool BannerAdPlugin::offline() const {
    return platform_.settings().Bool("banner", "offline", false) ||
           Device::internetReachability() == NetworkReachability::NotReachable;
}

// Posts itself again instead of looping, so the plugin thread stays free for other tasks between
// checks. Once online it returns to answerLoad with the same epoch; that tests network and epoch
// anew, so a slot finished in the meantime gets no answer.
void BannerAdPlugin::waitForNetwork(int epoch) {
    platform_.pluginThread().Post(platform_.NowMs() + kOfflineRecheckMs, [self = shared_from_this(), epoch] {
        if (self->offline())
            self->waitForNetwork(epoch);
        else
            self->answerLoad(epoch);
    });
}

void BannerAdPlugin::reply(const char* method, const char* what) {
    std::string target, id;
    {
        std::lock_guard lock(mutex_);
        target = target_;
        id = s_.id;
    }
    std::string text = std::string(what) + " " + id;
    bool inter;
    {
        std::lock_guard lock(mutex_);
        inter = s_.interstitial;
    }
    platform_.log().Record(inter ? "interstitial" : "banner", id, std::string("reply:") + method,
                           {target, text});
    // No lock is held during the send, so a receiver calling back into the plugin would not block
    // on mutex_. If Send returns false, the "unanswered" entry names the target and method of that
    // reply.
    if (!PlatformMessenger::Send(target, method, text))
        platform_.log().Record(inter ? "interstitial" : "banner", id, "unanswered", {target, method});
}

}  // namespace eng
