#pragma once
// The rewarded video ad network's plugin, by a stand-in: one instance per placement, made by the plugin's
// static factory with two listeners, which it calls from the plugin thread. It loads a "video" after a
// delay, reports readiness whenever asked, and shows a placeholder video screen: opened, completed after the
// watch time (the close button appears then), closed by that button, by itself after a while, or early.
//
// Settings "video": loadDelayMs (1000), failLoads (the first N loads fail), failShows (the first N shows
// fail), offline (or the device unreachable: loads fail with NoConnection), expireAfterMs (a ready video
// expires that long after it arrived; -1: never), watchMs (15000), closeAfterMs (the screen closes itself
// that long after the close button appeared; -1: only by the button), earlyCloseAfterMs (the viewer closes
// the video that long after it opened, before the end; -1: never), showFailDelayMs (200),
// showOrientation ("LandscapeLeft": the screen's orientation while a video plays).
//
// The operations are named as the plugin names them; load, isReady and show are called on the main thread.
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

namespace eng {

class Platform;

/// The ad that an event is about.
class VideoAdInfo {
public:
    VideoAdInfo(std::string network, std::string placementId, std::string seqId)
        : network_(std::move(network)), placementId_(std::move(placementId)), seqId_(std::move(seqId)) {}
    const std::string& getAdnwName() const { return network_; }
    const std::string& getPlacementId() const { return placementId_; }
    const std::string& getSeqId() const { return seqId_; }

private:
    std::string network_, placementId_, seqId_;
};

/// Error codes of the stand-in's failures.
enum class VideoAdError { NoAdStock = 1, NoConnection = 2, NotReady = 3, ShowFailed = 4 };

class VideoAdListener {
public:
    virtual ~VideoAdListener() = default;
    virtual void onReceive(const VideoAdInfo& ad) = 0;
    virtual void onFailedToLoad(int error, const VideoAdInfo& ad) = 0;
    virtual void onFailedToShow(int error, const VideoAdInfo& ad) = 0;
    virtual void onComplete(const VideoAdInfo& ad) = 0;
    virtual void onClose(const VideoAdInfo& ad, bool clicked) = 0;
    virtual void onExpired(const std::string& placementId) = 0;
    virtual void onOpen(const VideoAdInfo& ad) = 0;
};

class VideoAdAdvancedListener {
public:
    virtual ~VideoAdAdvancedListener() = default;
    virtual void onLoadStart(const VideoAdInfo& ad) = 0;
    virtual void onLoadResult(const VideoAdInfo& ad, bool success, const std::string& message) = 0;
};

class VideoAdPlugin : public std::enable_shared_from_this<VideoAdPlugin> {
public:
    static void setDebugMode(bool on);
    static void setTestMode(bool on);
    /// The instance for a placement, nullptr when no platform runs. The listeners are kept while it lives.
    static std::shared_ptr<VideoAdPlugin> getVampInstance(const std::string& placementId,
                                                          std::shared_ptr<VideoAdListener> listener,
                                                          std::shared_ptr<VideoAdAdvancedListener> advanced);
    VideoAdPlugin(Platform& platform, std::string placementId, std::shared_ptr<VideoAdListener> listener,
                  std::shared_ptr<VideoAdAdvancedListener> advanced);
    /// Makes the instance deaf: nothing it still has pending reaches its listeners.
    void Release();

    void load();
    bool isReady();
    bool show();

    /// The close button of the video screen (shown once the watch time is over).
    void TapClose();

    struct State {
        bool loading = false, ready = false, showing = false, completed = false;
        int loads = 0, shows = 0, seq = 0;
    };
    State state() const;

private:
    void record(const std::string& call, const std::string& arg = "");
    void answerLoad(int seq);
    void expire(int seq);
    void complete(int show);
    void close(int show, const char* how);
    VideoAdInfo info() const;

    Platform& platform_;
    std::string placementId_;
    std::shared_ptr<VideoAdListener> listener_;
    std::shared_ptr<VideoAdAdvancedListener> advanced_;
    mutable std::mutex mutex_;
    State s_;
    bool released_ = false;
    bool lastReady_ = false;
    int failLoadsLeft_ = 0, failShowsLeft_ = 0;
};

}  // namespace eng
