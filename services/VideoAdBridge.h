#pragma once
// The bridge from the video manager to the rewarded video network's plugin. The plugin's listeners forward
// every event at once to the target set with SetListener / SetAdvancedListener (under the bridge's own
// lock). Without a plugin instance (no platform, or an empty placement id) readiness is false and loads do
// nothing.
#include <memory>
#include <string>

class MovieEventQueue;
namespace eng {
class VideoAdPlugin;
}

class VideoAdBridge {
public:
    VideoAdBridge();
    ~VideoAdBridge();
    VideoAdBridge(const VideoAdBridge&) = delete;
    VideoAdBridge& operator=(const VideoAdBridge&) = delete;

    void SetDebugMode(bool on);
    void SetTestMode(bool on);
    /// Releases an instance made before and makes one for placementId (an empty id is reported).
    void Initialize(const std::string& placementId);
    void SetListener(const std::shared_ptr<MovieEventQueue>& target);
    void SetAdvancedListener(const std::shared_ptr<MovieEventQueue>& target);
    void Load();
    bool IsReady();
    void Show();

    eng::VideoAdPlugin* plugin() const { return plugin_.get(); }

private:
    struct Forwarder;
    std::shared_ptr<Forwarder> forwarder_;
    std::shared_ptr<eng::VideoAdPlugin> plugin_;
};
