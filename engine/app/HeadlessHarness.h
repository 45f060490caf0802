#pragma once
// Runs the real engine headless on its fake clock, in a fresh temporary data folder, for tests
// and tools. One harness at a time.
#include <filesystem>
#include <memory>
#include <random>
#include <string>

#include "engine/app/Engine.h"
#include "engine/core/Time.h"

namespace eng {

class HeadlessHarness {
public:
    /// assetsDir: the built assets (resources/ and the master data); empty: beside the program.
    explicit HeadlessHarness(std::filesystem::path assetsDir = {}, EngineOptions opts = {}) {
        std::random_device rd;
        dataDir_ = std::filesystem::temp_directory_path() /
                   ("zombie-test-" + std::to_string(rd()) + std::to_string(rd()));
        std::filesystem::create_directories(dataDir_);
        opts.headless = true;
        if (opts.assetsDir.empty()) opts.assetsDir = assetsDir;
        if (opts.dataDir.empty()) opts.dataDir = dataDir_;
        if (!opts.fakeClockStartMs) opts.fakeClockStartMs = 1798761600000;  // 2027-01-01 00:00 UTC
        if (!opts.seed) opts.seed = 1;  // a run on the fake clock repeats itself: the same draws every time
        engine_ = std::make_unique<Engine>(opts);
    }
    ~HeadlessHarness() {
        engine_.reset();
        std::error_code ec;
        std::filesystem::remove_all(dataDir_, ec);
    }
    HeadlessHarness(const HeadlessHarness&) = delete;
    HeadlessHarness& operator=(const HeadlessHarness&) = delete;

    Engine& engine() { return *engine_; }
    FakeClock& clock() { return *engine_->fakeClock(); }
    const std::filesystem::path& dataDir() const { return dataDir_; }

    /// Runs n frames.
    void Frames(long long n) {
        for (long long i = 0; i < n; ++i) engine_->Step();
    }
    /// Runs frames until this many game seconds have passed at the current frame rate.
    void Seconds(double s) { Frames(static_cast<long long>(s * Application::targetFrameRate() + 0.5)); }
    /// Runs frames until pred holds (at most maxFrames); whether it held.
    template <class F>
    bool RunUntil(F&& pred, long long maxFrames = 10000) {
        for (long long i = 0; i < maxFrames; ++i) {
            if (pred()) return true;
            engine_->Step();
        }
        return pred();
    }

private:
    std::filesystem::path dataDir_;
    std::unique_ptr<Engine> engine_;
};

}  // namespace eng
