/*
 * Starts the engine, drives its frames and tears it down. Services register factories before an
 * engine exists; the constructor sets up clock, folders, preferences and scene list, then builds
 * the services in order. Step runs one frame, passing control between the world, the routines and
 * the service hooks in a fixed sequence. Run repeats Step until a count, a quit request or a stop
 * signal ends it, then calls Shutdown. A single global pointer marks the running engine, so a
 * second one is refused until the first is destroyed.
 */
#include "engine/app/Engine.h"

#include <signal.h>
#include <unistd.h>

#include <csignal>

#include <algorithm>
#include <chrono>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <thread>

#include "engine/core/JsonRead.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/device/Device.h"
#include "engine/prefs/Prefs.h"
#include "engine/resources/Resources.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/World.h"

namespace eng {
namespace fs = std::filesystem;

namespace {
Engine* g_current = nullptr;

// A function-local static, because Register is called from static initialisers in other source
// files, whose order is not defined; the list is built on first use.
std::vector<EngineSystemFactory>& factories() {
    static std::vector<EngineSystemFactory> f;
    return f;
}

fs::path programDir() {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    // Falls back to the working directory when the link can't be read.
    return ec ? fs::current_path() : exe.parent_path();
}

// A headless run stopped by SIGTERM or SIGINT quits like the window's close button: the loop ends at the
// frame's end and the quit hooks and the save run (the window gets these signals as SDL's quit event).
volatile std::sig_atomic_t g_stopSignal = 0;
// Only stores the number, since very little is allowed inside a signal handler; Run looks at it
// after each Step.
extern "C" void onStopSignal(int sig) { g_stopSignal = sig; }

// Installs the stop handler for its own lifetime and puts the previous handlers back when
// destroyed.
class StopSignals {
public:
    StopSignals() {
        struct sigaction sa {};
        sa.sa_handler = onStopSignal;
        sigemptyset(&sa.sa_mask);
        for (int i = 0; i < 2; ++i) sigaction(kSignals[i], &sa, &old_[i]);
        // Forgets a signal left from an earlier Run, which would otherwise end this one after its
        // first frame.
        g_stopSignal = 0;
    }
    ~StopSignals() {
        for (int i = 0; i < 2; ++i) sigaction(kSignals[i], &old_[i], nullptr);
    }
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;

private:
    static constexpr int kSignals[2] = {SIGTERM, SIGINT};
    struct sigaction old_[2]{};
};

std::vector<std::string> readBuildList() {
    std::vector<std::string> names;
    auto file = Resources::FindFile("Settings/Scenes", {".json"});
    if (!file) {
        LogWarning("no Settings/Scenes.json in ", Resources::Instance().root().string(),
                   ": no scenes to load");
        return names;
    }
    auto text = Device::ReadFile(*file);
    try {
        auto j = ParseJson(text.value_or(""));
        // Names read before a bad entry stay in the list; the error is logged and start-up goes
        // on.
        for (auto& n : j.at("scenes")) names.push_back(n.get<std::string>());
    } catch (const std::exception& e) {
        LogError(file->string(), ": bad scene list: ", e.what());
    }
    return names;
}
}  // namespace

bool EngineSystems::Register(std::string name, int order,
                             std::function<std::unique_ptr<EngineSystem>(Engine&)> create) {
    factories().push_back({std::move(name), order, std::move(create)});
    // The result lets a namespace-scope constant run the registration as its initialiser.
    return true;
}

std::vector<EngineSystemFactory> EngineSystems::All() {
    auto f = factories();
    // Stable, so services of equal order keep their registration order.
    std::stable_sort(f.begin(), f.end(), [](auto& a, auto& b) { return a.order < b.order; });
    return f;
}

Engine& Engine::Current() {
    if (!g_current) throw std::logic_error("no engine is running");
    return *g_current;
}
bool Engine::HasCurrent() { return g_current != nullptr; }

Engine::Engine(EngineOptions options) : options_(std::move(options)) {
    if (g_current) throw std::logic_error("an engine is already running");
    // Set before the services are made, so their constructors can already use Engine::Current().
    g_current = this;
    Time::Reset();
    Application::SetHeadless(options_.headless);
    Application::ClearQuit();
    Application::SetTargetFrameRate(30);
    Application::SetFocused(true);
    if (options_.seed) Random::Seed(*options_.seed);

    if (options_.fixedFrameStep()) {
        int64_t start = options_.fakeClockStartMs ? options_.fakeClockStartMs : SystemClock().NowMs();
        fake_ = std::make_unique<FakeClock>(start);
        Clock::SetDevice(fake_.get());
    } else {
        Clock::SetDevice(nullptr);
    }
    Device::SetOpenUrlEnabled(!options_.headless);
    // Read after the clock is chosen, as the first Step measures its time from here.
    lastSeconds_ = Clock::Device().MonotonicSeconds();

    fs::path assets = options_.assetsDir.empty() ? programDir() / "assets" : options_.assetsDir;
    Device::SetAssetsFolder(assets);
    if (!options_.dataDir.empty()) Device::SetDataFolder(options_.dataDir);
    Resources::Instance().SetRoot(assets / "resources");
    // Needs the data folder set above, because the file path is fixed here.
    Prefs::SetInstance(std::make_unique<Prefs>(Device::DataFolder() / "prefs.json"));
    SceneManager::Instance().SetBuildList(readBuildList());

    for (auto& f : EngineSystems::All()) {
        // A service that throws or yields null is left out and the engine runs without it;
        // GetSystem then returns nullptr for it.
        try {
            if (auto s = f.create(*this)) systems_.push_back(std::move(s));
        } catch (const std::exception& e) {
            LogError("engine service ", f.name, " could not start: ", e.what());
        }
    }
}

Engine::~Engine() {
    // Runs while the services still exist, because it calls their hooks. The clock is reset below
    // before the fake_ member is freed, so the device pointer never outlives it.
    Shutdown();
    systems_.clear();
    Clock::SetDevice(nullptr);
    g_current = nullptr;
}

void Engine::StartScene(int buildIndex) {
    SceneManager::Instance().LoadNow(buildIndex, LoadSceneMode::Single);
}

void Engine::Step() {
    using clock = std::chrono::steady_clock;
    // Parts of the frame are timed only while profiling: each mark() adds the time since the last one.
    clock::time_point mark0, last;
    if (profiling_) mark0 = last = clock::now();
    // Work between two marks is charged to the part named by the later one.
    auto mark = [&](double FrameProfile::*part) {
        if (!profiling_) return;
        clock::time_point now = clock::now();
        profile_.*part += std::chrono::duration<double, std::milli>(now - last).count();
        last = now;
    };
    double dt;
    if (fake_) {
        double ms = 1000.0 / Application::targetFrameRate();
        fake_->AdvanceMs(ms);
        dt = ms / 1000.0;
    } else {
        double now = Clock::Device().MonotonicSeconds();
        // A stall counts as at most a quarter second, so game time doesn't leap after a long
        // pause.
        dt = std::clamp(now - lastSeconds_, 0.0, 0.25);
        lastSeconds_ = now;
    }
    Time::BeginFrame(dt);
    World& world = World::Instance();
    world.RunStarts();
    mark(&FrameProfile::updateMs);

    fixedAccumulator_ += dt * Time::timeScale();
    float fixedDt = Time::fixedDeltaTime();
    int steps = 0;
    // Runs as many fixed steps as the elapsed game time covers and carries the rest over. With a
    // fixed step of 0.02 s and frames of 0.0333 s, the first frame runs one step and keeps 0.0133;
    // the second has 0.0467, runs two and keeps 0.0067. The small tolerance stops rounding from
    // delaying a step that is due.
    while (fixedAccumulator_ + 1e-7 >= fixedDt && steps < 8) {
        fixedAccumulator_ -= fixedDt;
        world.RunFixedUpdate();
        mark(&FrameProfile::fixedUpdateMs);
        for (auto& s : systems_) s->FixedStep(fixedDt);
        mark(&FrameProfile::physicsMs);
        ++steps;
    }
    // Reaching the cap drops the backlog; otherwise a slow frame would load the following ones
    // with extra steps.
    if (steps == 8) fixedAccumulator_ = 0;

    Resources::Instance().PollAsync();
    for (auto& s : systems_) s->BeforeUpdate();
    world.RunUpdate();
    RoutineScheduler::Instance().Tick();
    mark(&FrameProfile::updateMs);
    for (auto& s : systems_) s->AfterRoutines();
    world.RunLateUpdate();
    mark(&FrameProfile::lateUpdateMs);
    for (auto& s : systems_) s->Draw();
    mark(&FrameProfile::drawMs);
    world.FlushDestroys();
    SceneManager::Instance().ProcessFrameEnd();
    for (auto& s : systems_) s->EndOfFrame();
    mark(&FrameProfile::endMs);
    if (profiling_) {
        // Measured to the last mark rather than to now, so the parts add up to the whole.
        profile_.wholeMs += std::chrono::duration<double, std::milli>(last - mark0).count();
        ++profile_.frames;
    }
}

void Engine::Run(long long frames) {
    using clock = std::chrono::steady_clock;
    auto next = clock::now();
    std::optional<StopSignals> signals;
    if (options_.headless) signals.emplace();
    for (long long n = 0; (frames < 0 || n < frames) && !Application::isQuitRequested(); ++n) {
        // With frames at -1 this never holds, so an unlimited run has no final frame.
        finalFrame_ = n + 1 == frames;
        Step();
        if (g_stopSignal != 0) {
            LogInfo("stopped by signal ", static_cast<int>(g_stopSignal), ": quitting");
            Application::Quit();
            break;
        }
        if (!options_.headless) {  // a window runs at the frame rate, a replayed touch script too
            // Deadlines build on each other, so sleep errors don't add up: at 30 frames per second
            // each is 33333 microseconds after the last. A late frame restarts the schedule from
            // now instead of rushing the next ones.
            next += std::chrono::microseconds(1000000 / Application::targetFrameRate());
            auto now = clock::now();
            if (next > now)
                std::this_thread::sleep_until(next);
            else
                next = now;
        }
    }
    Shutdown();
    // Released only after Shutdown, so a second signal can't kill the process during the save.
    signals.reset();
}

void Engine::Shutdown() {
    // Run and the destructor both come here; the flag makes the later call do nothing.
    if (shutDown_) return;
    shutDown_ = true;
    // The quit callbacks go first, while scenes and services are still up. Preferences are saved
    // last, so values set during the teardown are written too.
    World::Instance().SendApplicationQuit();
    for (auto& s : systems_) s->Shutdown();
    SceneManager::Instance().UnloadAll();
    RoutineScheduler::Instance().Clear();
    World::Instance().FlushDestroys();
    World::Instance().Clear();
    Resources::Instance().ClearCache();
    Prefs::Instance().Save();
}

void Engine::SetApplicationPaused(bool paused) {
    // Only a change is passed on, so repeated calls with the same value send one message.
    if (paused_ == paused) return;
    paused_ = paused;
    World::Instance().SendApplicationPause(paused);
}

}  // namespace eng
