/*
 * Carries plugin events to the event queues and the manager's commands to the plugin. One
 * Forwarder serves as both listeners and outlives each plugin instance, so targets stay set across
 * a new Initialize and can be set before it.
 */
#include "services/VideoAdBridge.h"

#include <mutex>

#include "engine/core/Log.h"
#include "engine/platform/VideoAdPlugin.h"
#include "services/MovieEvents.h"

struct VideoAdBridge::Forwarder : eng::VideoAdListener, eng::VideoAdAdvancedListener {
    std::mutex mutex;
    // Weak, so the bridge does not keep a queue alive; events for a destroyed queue are dropped.
    std::weak_ptr<MovieEventQueue> listener, advanced;

    std::shared_ptr<MovieEventQueue> target(bool isAdvanced) {
        std::lock_guard lock(mutex);
        // The returned shared pointer keeps the queue alive during the push, which happens after
        // this lock is released.
        return (isAdvanced ? advanced : listener).lock();
    }
    void onReceive(const eng::VideoAdInfo&) override {
        if (auto t = target(false)) t->OnReceive();
    }
    void onFailedToLoad(int error, const eng::VideoAdInfo&) override {
        if (auto t = target(false)) t->OnFailedToLoad(error);
    }
    void onFailedToShow(int error, const eng::VideoAdInfo&) override {
        if (auto t = target(false)) t->OnFailedToShow(error);
    }
    void onComplete(const eng::VideoAdInfo&) override {
        if (auto t = target(false)) t->OnComplete();
    }
    void onClose(const eng::VideoAdInfo&, bool clicked) override {
        if (auto t = target(false)) t->OnClose(clicked);
    }
    void onExpired(const std::string& placementId) override {
        if (auto t = target(false)) t->OnExpired(placementId);
    }
    void onOpen(const eng::VideoAdInfo&) override {
        if (auto t = target(false)) t->OnOpen();
    }
    void onLoadStart(const eng::VideoAdInfo&) override {
        if (auto t = target(true)) t->OnLoadStart();
    }
    void onLoadResult(const eng::VideoAdInfo&, bool success, const std::string& message) override {
        if (auto t = target(true)) t->OnLoadResult(success, message);
    }
};

VideoAdBridge::VideoAdBridge() : forwarder_(std::make_shared<Forwarder>()) {}

VideoAdBridge::~VideoAdBridge() {
    if (plugin_) plugin_->Release();
}

void VideoAdBridge::SetDebugMode(bool on) { eng::VideoAdPlugin::setDebugMode(on); }
void VideoAdBridge::SetTestMode(bool on) { eng::VideoAdPlugin::setTestMode(on); }

void VideoAdBridge::Initialize(const std::string& placementId) {
    // The old instance is released before the id is checked, so an empty id leaves no plugin and
    // IsReady returns false.
    if (plugin_) {
        plugin_->Release();
        plugin_.reset();
    }
    if (placementId.empty()) {
        eng::LogError("rewarded video: the placement id is empty; no video is set up");
        return;
    }
    // The forwarder is passed twice, once for each listener interface it implements.
    plugin_ = eng::VideoAdPlugin::getVampInstance(placementId, forwarder_, forwarder_);
}

void VideoAdBridge::SetListener(const std::shared_ptr<MovieEventQueue>& target) {
    // Plugin threads read these pointers in target(), so they are replaced under the same lock. A
    // null target stops the forwarding.
    std::lock_guard lock(forwarder_->mutex);
    forwarder_->listener = target;
}

void VideoAdBridge::SetAdvancedListener(const std::shared_ptr<MovieEventQueue>& target) {
    std::lock_guard lock(forwarder_->mutex);
    forwarder_->advanced = target;
}

void VideoAdBridge::Load() {
    if (plugin_) plugin_->load();
}

bool VideoAdBridge::IsReady() { return plugin_ && plugin_->isReady(); }

void VideoAdBridge::Show() {
    if (plugin_) plugin_->show();
}
