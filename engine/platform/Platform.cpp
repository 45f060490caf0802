#include "engine/platform/Platform.h"

#include <algorithm>

#include "engine/app/Engine.h"
#include "engine/core/Clock.h"
#include "engine/core/JsonRead.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/device/Device.h"
#include "engine/platform/AdPlaceholders.h"
#include "engine/platform/BannerAdPlugin.h"
#include "engine/platform/DeviceScreen.h"
#include "engine/platform/GameService.h"
#include "engine/platform/LocalNotificationSender.h"
#include "engine/platform/VideoAdPlugin.h"

namespace eng {

namespace {
// Initialising this constant performs the registration, so the factory is known to the engine
// without a call from elsewhere.
const bool g_registered =
    EngineSystems::Register("platform", 5, [](Engine& e) { return std::make_unique<Platform>(e); });

// Names match exactly, case included. On false, out is left as it was, so a caller that passes an
// uninitialised variable must not read it.
bool parseReachability(const std::string& name, NetworkReachability& out) {
    if (name == "NotReachable")
        out = NetworkReachability::NotReachable;
    else if (name == "ViaCarrier")
        out = NetworkReachability::ViaCarrier;
    else if (name == "ViaLocalArea")
        out = NetworkReachability::ViaLocalArea;
    else
        return false;
    return true;
}
}  // namespace

Platform::Platform(Engine&)
    : settings_(PlatformSettings::Load(Device::DataFolder())),
      log_(std::make_unique<PlatformLog>(Device::DataFolder() / "platform_calls.jsonl")),
      thread_(std::make_unique<PluginThread>()),
      gameService_(std::make_unique<GameServiceStandIn>(*this)),
      notifications_(
          std::make_unique<NotificationStandIn>(*this, Device::DataFolder() / "notifications.json")),
      placeholders_(std::make_unique<AdPlaceholders>(*this)) {
    (void)g_registered;
    applyDevice();
}

Platform::~Platform() {
    // The plugin thread goes first: nothing it still holds may run against a half-destroyed platform.
    thread_.reset();
}

void Platform::Record(const std::string& who, const std::string& id, const std::string& call,
                      nlohmann::json args) {
    if (Platform* p = Current()) p->log().Record(who, id, call, std::move(args));
}

Platform* Platform::Current() {
    return Engine::HasCurrent() ? Engine::Current().GetSystem<Platform>() : nullptr;
}

void Platform::SetSettings(PlatformSettings settings) {
    settings_ = std::move(settings);
    applyDevice();
}

void Platform::ReloadSettings() { SetSettings(PlatformSettings::Load(Device::DataFolder())); }

int64_t Platform::NowMs() const {
    if (thread_->IsPluginThread()) return thread_->tickMs();
    return Clock::Device().NowMs();
}

void Platform::applyDevice() {
    std::string reach = settings_.Text("device", "reachability", "ViaLocalArea");
    NetworkReachability r;
    // An unknown name is reported and the device keeps the reachability it had; the orientation
    // below is handled in the same way.
    if (parseReachability(reach, r))
        Device::SetInternetReachability(r);
    else
        LogError("platform settings ", settings_.source(), ": device.reachability: unknown value '", reach,
                 "'");

    double dpi = settings_.Number("device", "dpi", 160);
    DeviceScreen::SetDpi(static_cast<float>(dpi));

    std::string orientation = settings_.Text("device", "orientation", "Portrait");
    DeviceScreen::Orientation o;
    if (DeviceScreen::ParseOrientation(orientation, o))
        DeviceScreen::SetOrientation(o);
    else
        LogError("platform settings ", settings_.source(), ": device.orientation: unknown value '",
                 orientation, "'");

    // The entry holds the values as the settings gave them, including a name that was refused
    // above.
    log_->Record("device", "", "settings", {reach, dpi, orientation});
}

void Platform::PostMain(int frames, std::function<void()> fn) {
    // The floor of 1 keeps work posted by running work out of the current frame: at frame 10,
    // frames 0 gives frame 11 and frames 3 gives frame 13.
    mainWork_.push_back({Time::frameCount() + std::max(frames, 1), std::move(fn)});
}

void Platform::AddBanner(const std::shared_ptr<BannerAdPlugin>& plugin) {
    // Clearing out dead entries on each addition keeps the list from growing as banners come and
    // go.
    std::erase_if(banners_, [](auto& w) { return w.expired(); });
    banners_.push_back(plugin);
}

std::vector<std::shared_ptr<BannerAdPlugin>> Platform::banners() const {
    std::vector<std::shared_ptr<BannerAdPlugin>> out;
    // Expired banners are left out, and the returned pointers keep the others alive for as long as
    // the caller holds them.
    for (auto& w : banners_)
        if (auto p = w.lock()) out.push_back(std::move(p));
    return out;
}

void Platform::SetVideo(const std::shared_ptr<VideoAdPlugin>& plugin) { video_ = plugin; }

void Platform::BeforeUpdate() {
    // Scripted changes of reachability: "reachabilitySchedule": [[frame, "NotReachable"], ...].
    const auto& schedule = settings_.Raw("device", "reachabilitySchedule");
    if (schedule.is_array()) {
        for (auto& step : schedule) {
            // These checks guard the get calls below, which throw on a wrong type. A malformed
            // step is skipped and the remaining steps still apply.
            if (!step.is_array() || step.size() != 2 || !step[0].is_number_integer() ||
                !step[1].is_string()) {
                LogError("platform settings ", settings_.source(),
                         ": device.reachabilitySchedule: expected [frame, "
                         "\"NotReachable\"|\"ViaCarrier\"|\"ViaLocalArea\"], got ",
                         JsonExcerpt(step));
                continue;
            }
            // A step acts only in the frame it names: [[120, "NotReachable"], [300, "ViaCarrier"]]
            // cuts the network at frame 120 and brings it back at 300.
            if (step[0].get<long long>() != Time::frameCount()) continue;
            NetworkReachability r;
            if (parseReachability(step[1].get<std::string>(), r)) {
                Device::SetInternetReachability(r);
                log_->Record("device", "", "reachability", {step[1]});
            }
        }
    }

    // Due work is moved out of mainWork_ before any of it runs, because a callback may call
    // PostMain, and growing the vector would invalidate the iterator. Work due in the same frame
    // keeps its posting order.
    std::vector<std::function<void()>> due;
    long long now = Time::frameCount();
    for (auto it = mainWork_.begin(); it != mainWork_.end();) {
        if (it->frame <= now) {
            due.push_back(std::move(it->fn));
            it = mainWork_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto& fn : due) {
        // One callback that throws is logged and the rest still run.
        try {
            fn();
        } catch (const std::exception& e) {
            LogError("platform stand-in: ", e.what());
        }
    }
    // Polling comes last, so a schedule or cancel made by the work above already counts in this
    // frame.
    notifications_->Poll(NowMs());
}

void Platform::AfterRoutines() { placeholders_->Sync(); }

void Platform::EndOfFrame() { thread_->Tick(Clock::Device().NowMs()); }

// Work still waiting is dropped without being run, so its results are not delivered.
void Platform::Shutdown() { mainWork_.clear(); }

}  // namespace eng
