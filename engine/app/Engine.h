#pragma once
// The frame loop and the owner of the engine's services. One engine runs at a time; tests make
// one per test (headless, fake clock). See engine/README.md for the order of a frame.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/app/EngineSystem.h"
#include "engine/core/Clock.h"

namespace eng {

struct EngineOptions {
    /// No window and a fake clock stepped exactly one frame per loop.
    bool headless = true;
    /// Folder holding resources/ and the master data; empty: beside the program.
    std::filesystem::path assetsDir;
    /// Player data; empty: the default data folder.
    std::filesystem::path dataDir;
    std::optional<uint64_t> seed;
    /// Start time of the fake clock in ms since the epoch; 0: the real time at start.
    int64_t fakeClockStartMs = 0;
    /// Headless input script and the PNG of the last frame (used by the input and drawing services).
    std::string touchesFile;
    std::string screenshotFile;
    /// Headless with a screenshot file: draw only the frame that is saved (the last frame of Run, or the
    /// frame that asks to quit), not every frame. Off, every frame is drawn (tests read each one).
    bool drawCapturedFrameOnly = false;
    /// Window size in pixels (portrait).
    int windowWidth = 450, windowHeight = 800;

    /// Whether the game steps on the fake clock, one frame per loop: headless, and in a window that replays
    /// a touch script (its frame numbers then mean the same frames as headless; the loop is still paced
    /// to the frame rate so it can be watched).
    bool fixedFrameStep() const { return headless || !touchesFile.empty(); }
};

/// Where the time of the frames went while measuring is on (benchmarks): milliseconds summed over the
/// frames since the last reset, by part of the frame (see Engine::Step).
struct FrameProfile {
    double fixedUpdateMs = 0;  // every FixedUpdate
    double physicsMs = 0;      // the systems' fixed steps: the physics step and its callbacks
    double updateMs = 0;       // input, Update and the routines
    double lateUpdateMs = 0;   // animators, tweens and LateUpdate
    double drawMs = 0;         // drawing (nothing headless without a screenshot)
    double endMs = 0;          // destroys and scene loads at the frame's end
    double wholeMs = 0;
    long long frames = 0;
};

class Engine {
public:
    explicit Engine(EngineOptions options = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& Current();
    static bool HasCurrent();

    const EngineOptions& options() const { return options_; }
    /// The fake clock of a headless run or a window replaying a touch script, else nullptr.
    FakeClock* fakeClock() { return fake_.get(); }

    /// Loads the scene of that build index at once (start-up, tests).
    void StartScene(int buildIndex);
    /// Runs one frame.
    void Step();
    /// Runs frames until Application::Quit() or the count is reached (-1: no limit), then shuts down.
    void Run(long long frames = -1);
    /// Whether the frame being run is the last one Run was asked for.
    bool isFinalFrame() const { return finalFrame_; }
    /// Runs the quit callbacks and tears every scene down. Called by Run and by the destructor.
    void Shutdown();
    /// The app goes to the background (true) or comes back (false).
    void SetApplicationPaused(bool paused);
    bool applicationPaused() const { return paused_; }

    /// Measures the parts of every frame into profile() (off by default: it reads the clock a few times a
    /// frame).
    void SetProfiling(bool on) { profiling_ = on; }
    const FrameProfile& profile() const { return profile_; }
    void ResetProfile() { profile_ = {}; }

    template <class T>
    T* GetSystem() const {
        for (auto& s : systems_)
            if (auto* t = dynamic_cast<T*>(s.get())) return t;
        return nullptr;
    }

private:
    EngineOptions options_;
    std::unique_ptr<FakeClock> fake_;
    std::vector<std::unique_ptr<EngineSystem>> systems_;
    double lastSeconds_ = 0;
    double fixedAccumulator_ = 0;
    bool shutDown_ = false;
    bool paused_ = false;
    bool finalFrame_ = false;
    bool profiling_ = false;
    FrameProfile profile_;
};

}  // namespace eng
