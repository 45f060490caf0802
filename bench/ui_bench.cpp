// Routing of one pointer event through 500 UI targets: the raycast against every button's
// image, the drawing-order numbering it needs once a frame, and the press or release handlers.
#include <benchmark/benchmark.h>

#include "engine/app/HeadlessHarness.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/render/Canvas.h"
#include "engine/render/Image.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"

using namespace eng;

namespace {
// 10 panels of 50 buttons (25 x 20 cells of 30 x 26 over the screen); the panels' own images
// take no touches. The touch lands on the first button, which is drawn first and so tested last.
void BM_UiRoutePointerEvent(benchmark::State& state) {
    Log::SetLevel(LogLevel::Error);
    HeadlessHarness h;
    auto* canvasGo = GameObject::Create("Canvas", nullptr, true);
    canvasGo->AddComponent<Canvas>();
    int clicks = 0;
    for (int p = 0; p < 10; ++p) {
        auto* panel = GameObject::Create("panel", &canvasGo->transform(), true);
        panel->AddComponent<Image>()->raycastTarget = false;
        panel->rectTransform()->sizeDelta = {750, 1334};
        for (int i = 0; i < 50; ++i) {
            int n = p * 50 + i;
            auto* go = GameObject::Create("button", &panel->transform(), true);
            auto* rt = go->rectTransform();
            rt->sizeDelta = {28, 24};
            rt->SetPosition({15.0f + 30 * (n % 25), 13.0f + 26 * (n / 25), 0});
            go->AddComponent<Image>();
            go->AddComponent<Button>()->onClick.AddListener([&] { ++clicks; });
        }
    }
    h.Frames(2);
    EventSystem* es = EventSystem::current();
    bool down = false;
    for (auto _ : state) {
        down = !down;
        Input::FeedPointer(0, down ? TouchPhase::Began : TouchPhase::Ended, {15, 13});
        Input::BeginFrame();
        es->Process();
    }
    if (state.iterations() > 1 && clicks == 0) state.SkipWithError("the button was never clicked");
    state.counters["targets"] = 500;
}
BENCHMARK(BM_UiRoutePointerEvent)->Unit(benchmark::kMicrosecond);

}  // namespace
