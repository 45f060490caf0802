// The cost of a headless run with --screenshot: the game scene of area 1 stage 1 run for 90 frames without
// a screenshot, with one (only the saved frame drawn, as the program runs it), and with every frame drawn.
// The second should cost the first plus about one drawn frame (and the PNG written); the third shows what
// drawing every frame would cost.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "engine/app/HeadlessHarness.h"
#include "engine/core/Log.h"
#include "engine/render/RenderSystem.h"
#include "play/DirectStart.h"

namespace {

enum Mode { NoScreenshot = 0, SavedFrameOnly = 1, EveryFrame = 2 };

void BM_HeadlessRunWithScreenshot(benchmark::State& state) {
    eng::Log::SetLevel(eng::LogLevel::Error);
    const auto mode = static_cast<Mode>(state.range(0));
    const auto shot = std::filesystem::temp_directory_path() / "zombie-screenshot-run-bench.png";
    long long drawn = 0;
    for (auto _ : state) {
        eng::EngineOptions o;
        if (mode != NoScreenshot) o.screenshotFile = shot.string();
        o.drawCapturedFrameOnly = mode == SavedFrameOnly;
        eng::HeadlessHarness h(ZOMBIE_TEST_ASSETS, o);
        std::string error;
        if (!DirectStart::StartGameScene(h.engine(), 1, 1, &error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        h.engine().Run(90);
        if (auto* render = eng::RenderSystem::Current()) drawn = render->framesDrawn();
    }
    state.counters["framesDrawn"] = static_cast<double>(drawn);
    std::error_code ec;
    std::filesystem::remove(shot, ec);
}
BENCHMARK(BM_HeadlessRunWithScreenshot)
    ->Arg(NoScreenshot)
    ->Arg(SavedFrameOnly)
    ->Arg(EveryFrame)
    ->ArgNames({"mode"})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

}  // namespace
