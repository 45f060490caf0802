#pragma once
// The banner and interstitial ad network's plugin, by a stand-in: one plugin manager object per ad slot,
// taking its parameters in a parameter object, loading "ads" and answering the game by the five named
// replies (ADGReceiveAd, ADGFailedToReceiveAd, ADGExceedErrorLimit, ADGNeedConnection, ADGInterstitialClose)
// sent by name to the game's object, from the plugin thread, a scripted delay after the request. A reply's
// text ends in a space and the slot's location id.
//
// Settings "banner": replyDelayMs (500), failLoads (each slot's first N loads fail), errorLimit (after that
// many failures in a row the reply is ADGExceedErrorLimit; 0: never), offline (or the device unreachable:
// ADGNeedConnection, and the load is made again once the network is back), callableAfterMs (canCallADG
// turns true that long after init, 1000), interstitialCloseAfterMs (a shown interstitial closes itself after
// that long; -1: only by its close button).
//
// A slot starts loading when it is made (initADG, initInterADG).
// The operations are those the game's slot bridge calls, named as the plugin names them; main thread.
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace eng {

class Platform;

/// Parameters of a banner or rectangle slot; each setter is recorded.
class BannerAdParams {
public:
    static std::shared_ptr<BannerAdParams> instance();
    void setAdId(const std::string& v);
    void setAdType(const std::string& v);
    void setHorizontal(const std::string& v);
    void setVertical(const std::string& v);
    void setGameObjName(const std::string& v);
    void setWidth(int v);
    void setHight(int v);
    void setScale(float v);
    void setMargin(const std::vector<int>& v);
    void setDpMarginEnable(bool v);
    void setHidden(bool v);
    void setExpandFrame(bool v);
    void setEnableTest(bool v);

    std::string adId, adType, horizontal, vertical, gameObjName;
    int width = 0, height = 0;
    float scale = 1;
    std::vector<int> margin;
    bool dpMarginEnable = false, hidden = false, expandFrame = false, enableTest = false;
};

/// Parameters of an interstitial slot; each setter is recorded.
class InterstitialAdParams {
public:
    static std::shared_ptr<InterstitialAdParams> instance();
    void setAdid(const std::string& v);
    void setGameName(const std::string& v);
    void setBackgroundType(int v);
    void setCloseButtonType(int v);
    void setSpan(int v);
    void setIsPercentage(bool v);
    void setIsPreventAccidentClick(bool v);
    void setIsFullScreen(bool v);
    void setEnableTest(bool v);

    std::string adId, gameName;
    int backgroundType = 0, closeButtonType = 0, span = 0;
    bool isPercentage = false, isPreventAccidentClick = false, isFullScreen = false, enableTest = false;
};

class BannerAdPlugin : public std::enable_shared_from_this<BannerAdPlugin> {
public:
    /// A new plugin manager object (one per slot); nullptr when no platform runs.
    static std::shared_ptr<BannerAdPlugin> instance();
    explicit BannerAdPlugin(Platform& platform);

    void initADG(const BannerAdParams& params);
    bool canCallADG();
    void loadADG();
    void showADG();
    void hideADG();
    void resumeADG();
    void pauseADG();
    void finishADG();
    void initInterADG(const InterstitialAdParams& params);
    void loadInterADG();
    void showInterADG();
    void dismissInterADG();

    /// The close button of the shown interstitial (a tap on it).
    void CloseInterstitial();

    /// What the stand-in shows, for drawing its placeholders and for tests.
    struct State {
        bool created = false, interstitial = false;
        std::string id;
        bool loaded = false;  ///< an ad is at hand (a banner shows it while not hidden or paused)
        bool hidden = false, paused = false;
        bool showing = false;         ///< a banner on screen, or an interstitial over the screen
        int loads = 0, failures = 0;  ///< load requests, failed answers
        BannerAdParams banner;
        InterstitialAdParams inter;
    };
    State state() const;

private:
    void record(const std::string& call, std::vector<std::string> args = {});
    void requestLoad();
    void answerLoad(int epoch);
    bool offline() const;
    void waitForNetwork(int epoch);
    void reply(const char* method, const char* what);
    void closeInterstitial(int showSerial);

    Platform& platform_;
    mutable std::mutex mutex_;
    State s_;
    std::string target_;  // object the replies go to
    int64_t createdMs_ = 0;
    int epoch_ = 0;  // bumped by finishADG: answers of earlier loads are dropped
    int failLoadsLeft_ = 0;
    int failuresInRow_ = 0;
    int showSerial_ = 0;
};

}  // namespace eng
