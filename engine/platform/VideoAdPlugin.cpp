/*
 * Plays the part of a video ad network with timers and settings in place of real ads. load() and
 * show() change the state at once and post the later steps to the plugin thread; answerLoad,
 * expire, complete and close check that state again when their time comes, then log an event and
 * call the listeners. The mutex guards the state but is released before a listener is called, so a
 * listener can call back into the plugin. The numbers seq and shows tell a step whether it still
 * belongs to the current load or show.
 */
#include "engine/platform/VideoAdPlugin.h"

#include "engine/device/Device.h"
#include "engine/platform/DeviceScreen.h"
#include "engine/platform/Platform.h"

namespace eng {

namespace {
const char* kNetwork = "stand-in";

// These calls have no instance, so they are logged with an empty placement; without a current
// platform they do nothing.
void recordStatic(const char* call, bool on) {
    if (auto* p = Platform::Current()) p->log().Record("video", "", call, {on});
}
}  // namespace

void VideoAdPlugin::setDebugMode(bool on) { recordStatic("setDebugMode", on); }
void VideoAdPlugin::setTestMode(bool on) { recordStatic("setTestMode", on); }

std::shared_ptr<VideoAdPlugin> VideoAdPlugin::getVampInstance(
    const std::string& placementId, std::shared_ptr<VideoAdListener> listener,
    std::shared_ptr<VideoAdAdvancedListener> advanced) {
    auto* p = Platform::Current();
    if (!p) return nullptr;
    p->log().Record("video", placementId, "getVampInstance", {placementId});
    // The instance has to be owned by a shared_ptr, because load() and show() use
    // shared_from_this. Both listeners must be non-null, as they are called without a check.
    auto plugin = std::make_shared<VideoAdPlugin>(*p, placementId, std::move(listener), std::move(advanced));
    p->SetVideo(plugin);
    return plugin;
}

// The platform is held by reference and must outlive the instance. The two failure counts are read
// once here and then count down; the other settings are read at the time they are used.
VideoAdPlugin::VideoAdPlugin(Platform& platform, std::string placementId,
                             std::shared_ptr<VideoAdListener> listener,
                             std::shared_ptr<VideoAdAdvancedListener> advanced)
    : platform_(platform),
      placementId_(std::move(placementId)),
      listener_(std::move(listener)),
      advanced_(std::move(advanced)),
      failLoadsLeft_(platform.settings().Int("video", "failLoads", 0)),
      failShowsLeft_(platform.settings().Int("video", "failShows", 0)) {}

// Posted work is not cancelled: its lambdas keep the instance alive until they run. The load,
// expiry, completion and close steps then see released_ and return.
void VideoAdPlugin::Release() {
    record("release");
    std::lock_guard lock(mutex_);
    released_ = true;
}

void VideoAdPlugin::record(const std::string& call, const std::string& arg) {
    platform_.log().Record("video", placementId_, call,
                           arg.empty() ? nlohmann::json::array() : nlohmann::json::array({arg}));
}

// Reads s_.seq without locking, so the caller must hold mutex_. The mutex is not recursive, so
// locking it here as well would deadlock.
VideoAdInfo VideoAdPlugin::info() const {
    return VideoAdInfo(kNetwork, placementId_, std::to_string(s_.seq));
}

VideoAdPlugin::State VideoAdPlugin::state() const {
    std::lock_guard lock(mutex_);
    return s_;
}

void VideoAdPlugin::load() {
    record("load");
    int seq;
    {
        std::lock_guard lock(mutex_);
        // The call is already logged at this point, so a load that is ignored still shows in the
        // log. A load during a running one would otherwise start a second set of timers.
        if (released_ || s_.loading || s_.ready) return;
        s_.loading = true;
        ++s_.loads;
        seq = ++s_.seq;
    }
    // Each lambda owns a reference, so the instance cannot be destroyed between posting and
    // running.
    auto self = shared_from_this();
    auto& thread = platform_.pluginThread();
    // Posted before the answer: work with equal due times runs in posting order, so onLoadStart
    // comes first even with a loadDelayMs of 0.
    thread.Post(platform_.NowMs(), [self, seq] {
        VideoAdInfo ad(kNetwork, self->placementId_, std::to_string(seq));
        {
            std::lock_guard lock(self->mutex_);
            if (self->released_) return;
        }
        self->record("event:onLoadStart");
        self->advanced_->onLoadStart(ad);
    });
    thread.Post(platform_.NowMs() + platform_.settings().Int("video", "loadDelayMs", 1000),
                [self, seq] { self->answerLoad(seq); });
}

void VideoAdPlugin::answerLoad(int seq) {
    bool offline = platform_.settings().Bool("video", "offline", false) ||
                   Device::internetReachability() == NetworkReachability::NotReachable;
    int error = 0;
    VideoAdInfo ad = [&] {
        std::lock_guard lock(mutex_);
        return info();
    }();
    {
        std::lock_guard lock(mutex_);
        // An answer for an older seq, or one that arrives when nothing is loading, is ignored.
        if (released_ || seq != s_.seq || !s_.loading) return;
        s_.loading = false;
        // An offline failure is tested first and does not use up failLoads. With failLoads 2, the
        // first two online answers give NoAdStock and the third makes a video ready.
        if (offline) {
            error = static_cast<int>(VideoAdError::NoConnection);
        } else if (failLoadsLeft_ > 0) {
            --failLoadsLeft_;
            error = static_cast<int>(VideoAdError::NoAdStock);
        } else {
            s_.ready = true;
        }
    }
    if (error) {
        record("event:onFailedToLoad", std::to_string(error));
        listener_->onFailedToLoad(error, ad);
        advanced_->onLoadResult(ad, false, offline ? "no connection" : "no ad in stock");
        return;
    }
    record("event:onReceive");
    listener_->onReceive(ad);
    advanced_->onLoadResult(ad, true, "");
    // The timer starts when the video arrives, not when load() was called. A value of 0 expires it
    // at the current time; a negative one posts no timer.
    int expireAfter = platform_.settings().Int("video", "expireAfterMs", -1);
    if (expireAfter >= 0)
        platform_.pluginThread().Post(platform_.NowMs() + expireAfter,
                                      [self = shared_from_this(), seq] { self->expire(seq); });
}

void VideoAdPlugin::expire(int seq) {
    {
        std::lock_guard lock(mutex_);
        // A timer from an earlier load carries an old seq and cannot expire a newer video. A video
        // already on the screen still reports its expiry.
        if (released_ || seq != s_.seq || !(s_.ready || s_.showing)) return;
        s_.ready = false;
    }
    record("event:onExpired");
    listener_->onExpired(placementId_);
}

bool VideoAdPlugin::isReady() {
    bool ready;
    {
        std::lock_guard lock(mutex_);
        // For the answers false, false, true, true, false only "true" and the last "false" are
        // logged, because lastReady_ starts as false.
        ready = s_.ready && !released_;
        // Asked every frame: only changes of the answer are recorded.
        if (ready == lastReady_) return ready;
        lastReady_ = ready;
    }
    record("isReady", ready ? "true" : "false");
    return ready;
}

bool VideoAdPlugin::show() {
    record("show");
    const auto& settings = platform_.settings();
    int error = 0;
    int serial;
    {
        std::lock_guard lock(mutex_);
        if (released_) return false;
        // Counted for failed shows too. The timers of this show carry the number, and complete()
        // and close() ignore one that is no longer equal to s_.shows.
        serial = ++s_.shows;
        if (!s_.ready) {
            error = static_cast<int>(VideoAdError::NotReady);
        } else if (failShowsLeft_ > 0) {
            --failShowsLeft_;
            s_.ready = false;  // the video is spent
            error = static_cast<int>(VideoAdError::ShowFailed);
        } else {
            s_.ready = false;
            s_.showing = true;
            s_.completed = false;
        }
    }
    auto self = shared_from_this();
    auto& thread = platform_.pluginThread();
    int64_t now = platform_.NowMs();
    // The caller learns of the failure twice: by the false returned now and by onFailedToShow from
    // the plugin thread after the delay.
    if (error) {
        thread.Post(now + settings.Int("video", "showFailDelayMs", 200), [self, error] {
            VideoAdInfo ad = [&] {
                std::lock_guard lock(self->mutex_);
                return self->info();
            }();
            self->record("event:onFailedToShow", std::to_string(error));
            self->listener_->onFailedToShow(error, ad);
        });
        return false;
    }
    std::string orientation = settings.Text("video", "showOrientation", "LandscapeLeft");
    thread.Post(now, [self, orientation] {
        DeviceScreen::Orientation o;
        // A text that cannot be parsed leaves the screen's orientation as it is.
        if (DeviceScreen::ParseOrientation(orientation, o)) DeviceScreen::SetOrientation(o);
        VideoAdInfo ad = [&] {
            std::lock_guard lock(self->mutex_);
            return self->info();
        }();
        self->record("event:onOpen");
        self->listener_->onOpen(ad);
    });
    int watch = settings.Int("video", "watchMs", 15000);
    int early = settings.Int("video", "earlyCloseAfterMs", -1);
    // With early 5000 and watch 15000, close() ends the show at 5000 and complete() finds showing
    // false at 15000. An early time at or past the watch time is ignored, since the video would be
    // over by then.
    if (early >= 0 && early < watch)
        thread.Post(now + early, [self, serial] { self->close(serial, "early"); });
    thread.Post(now + watch, [self, serial] { self->complete(serial); });
    return true;
}

void VideoAdPlugin::complete(int serial) {
    VideoAdInfo ad("", "", "");
    {
        std::lock_guard lock(mutex_);
        // The completed test keeps onComplete to one call per show.
        if (released_ || !s_.showing || serial != s_.shows || s_.completed) return;
        s_.completed = true;
        ad = info();
    }
    record("event:onComplete");
    listener_->onComplete(ad);
    int closeAfter = platform_.settings().Int("video", "closeAfterMs", 1000);
    // If the button closes the screen first, this later close finds showing false and does
    // nothing.
    if (closeAfter >= 0)
        platform_.pluginThread().Post(platform_.NowMs() + closeAfter,
                                      [self = shared_from_this(), serial] { self->close(serial, "auto"); });
}

void VideoAdPlugin::TapClose() {
    int serial;
    {
        std::lock_guard lock(mutex_);
        // The button works only between completion and closing; a tap at another time is not even
        // logged.
        if (!s_.showing || !s_.completed) return;
        serial = s_.shows;
    }
    record("tapClose");
    // Posted rather than called directly, so that onClose reaches the listener from the plugin
    // thread.
    platform_.pluginThread().Post(platform_.NowMs(),
                                  [self = shared_from_this(), serial] { self->close(serial, "button"); });
}

// The text in how goes only into the log; the listener is told clicked = false whatever closed the
// screen.
void VideoAdPlugin::close(int serial, const char* how) {
    VideoAdInfo ad("", "", "");
    {
        std::lock_guard lock(mutex_);
        if (released_ || !s_.showing || serial != s_.shows) return;
        s_.showing = false;
        ad = info();
    }
    record("event:onClose", how);
    listener_->onClose(ad, false);
}

}  // namespace eng
