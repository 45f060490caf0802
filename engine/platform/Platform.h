#pragma once
// The phone's platform as the game sees it on Linux: the stand-ins for the ad plugins, the notification
// plugin and the online game service, with the device facts they depend on (reachability, screen density,
// orientation). One per engine, made at start like every engine service.
//
// - Behaviour comes from the platform settings (resources Settings/Platform.json, the data folder's
//   platform.json over it); every call to a stand-in and every answer it gives goes to the call record
//   (data folder, platform_calls.jsonl).
// - Plugin answers come on the plugin thread (see PluginThread) at the end of the frame in which they are
//   due; results that the platform gives on the main thread (game service) come at the start of a later
//   frame's Update.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/app/EngineSystem.h"
#include "engine/platform/PlatformLog.h"
#include "engine/platform/PlatformSettings.h"
#include "engine/platform/PluginThread.h"

namespace eng {

class Engine;
class GameServiceStandIn;
class NotificationStandIn;
class BannerAdPlugin;
class VideoAdPlugin;
class AdPlaceholders;

class Platform : public EngineSystem {
public:
    explicit Platform(Engine& engine);
    ~Platform() override;

    /// The running engine's platform, or nullptr when no engine runs (then every plugin call does nothing,
    /// as on a platform without the plugins).
    static Platform* Current();

    const PlatformSettings& settings() const { return settings_; }
    /// Scripts the stand-ins anew (tests); the device facts are applied at once.
    void SetSettings(PlatformSettings settings);
    /// Reads the settings files again.
    void ReloadSettings();

    PlatformLog& log() { return *log_; }
    /// Records in the running platform's log (nothing when none runs): the game's side of the exchange,
    /// such as replies delivered to the game and network-time requests.
    static void Record(const std::string& who, const std::string& id, const std::string& call,
                       nlohmann::json args = nlohmann::json::array());
    PluginThread& pluginThread() { return *thread_; }
    /// Device-clock ms on the main thread; on the plugin thread the time of the tick being run.
    int64_t NowMs() const;
    /// Runs fn on the main thread at the start of Update, frames frames from now (at least 1). Main thread.
    void PostMain(int frames, std::function<void()> fn);

    GameServiceStandIn& gameService() { return *gameService_; }
    NotificationStandIn& notifications() { return *notifications_; }
    /// The ad plugin objects made in this run (for drawing their placeholders and for tests).
    void AddBanner(const std::shared_ptr<BannerAdPlugin>& plugin);
    std::vector<std::shared_ptr<BannerAdPlugin>> banners() const;
    void SetVideo(const std::shared_ptr<VideoAdPlugin>& plugin);
    std::shared_ptr<VideoAdPlugin> video() const { return video_.lock(); }

    /// The stand-ins' placeholders on screen.
    AdPlaceholders& placeholders() { return *placeholders_; }

    void BeforeUpdate() override;
    void AfterRoutines() override;
    void EndOfFrame() override;
    void Shutdown() override;

private:
    void applyDevice();

    PlatformSettings settings_;
    std::unique_ptr<PlatformLog> log_;
    std::unique_ptr<PluginThread> thread_;
    std::unique_ptr<GameServiceStandIn> gameService_;
    std::unique_ptr<NotificationStandIn> notifications_;
    std::unique_ptr<AdPlaceholders> placeholders_;
    std::vector<std::weak_ptr<BannerAdPlugin>> banners_;
    std::weak_ptr<VideoAdPlugin> video_;
    struct MainWork {
        long long frame;
        std::function<void()> fn;
    };
    std::vector<MainWork> mainWork_;
};

}  // namespace eng
