// Frame-loop and template costs of the engine foundation.
#include <benchmark/benchmark.h>

#include <fstream>

#include "engine/app/HeadlessHarness.h"
#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Template.h"
#include "engine/scene/Transform.h"

using namespace eng;

namespace {
// Times two costs on a headless harness: a frame over idle objects, and building objects from a
// loaded template. Setup stays ahead of each timed loop. Empty and Waiter load the first benchmark
// without doing any work of their own: the callbacks have empty bodies, and the routine does
// nothing but wait half a second again and again.
struct Empty : Component {
    void Update() override {}
    void LateUpdate() override {}
};
struct Waiter : Component {
    Routine loop() {
        for (;;) co_await Wait::Seconds(0.5);
    }
};

// An empty frame: 2,000 objects with 3 components each (the transform and two behaviours),
// 500 routines waiting.
void BM_EmptyFrame(benchmark::State& state) {
    Log::SetLevel(LogLevel::Error);
    HeadlessHarness h;
    std::vector<Waiter*> waiters;
    for (int i = 0; i < 2000; ++i) {
        auto* go = GameObject::Create(std::string("o").append(std::to_string(i)));
        go->AddComponent<Empty>();
        // Either branch adds one more behaviour, so the component count stays the same: object 499
        // gets a Waiter, object 500 a second Empty.
        if (i < 500)
            waiters.push_back(go->AddComponent<Waiter>());
        else
            go->AddComponent<Empty>();
    }
    for (auto* w : waiters) w->StartCoroutine(w->loop());
    h.Frames(2);
    for (auto _ : state) h.Frames(1);
}
BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMillisecond);

// 1,000 instantiations of a cached 20-object template.
void BM_Instantiate1000(benchmark::State& state) {
    Log::SetLevel(LogLevel::Error);
    auto dir = std::filesystem::temp_directory_path() / "zombie-bench-tmpl";
    std::filesystem::create_directories(dir / "resources/Templates");
    {
        nlohmann::json root = {{"name", "Root"},
                               {"components", {{{"type", "Transform"}, {"localPosition", {1, 2}}}}}};
        nlohmann::json children = nlohmann::json::array();
        for (int i = 0; i < 19; ++i)
            children.push_back({{"name", std::string("c").append(std::to_string(i))},
                                {"components", {{{"type", "RectTransform"}, {"sizeDelta", {10, 10}}}}}});
        root["children"] = children;
        // The temporary stream closes at the end of this statement, so the file is complete before
        // Load asks for it.
        std::ofstream(dir / "resources/Templates/T.json") << root.dump();
    }
    HeadlessHarness h(dir);
    auto t = Resources::Load<Template>("Templates/T");
    for (auto _ : state) {
        std::vector<GameObject*> made;
        made.reserve(1000);
        for (int i = 0; i < 1000; ++i) made.push_back(t->Instantiate());
        // Destruction and the frame after it stay off the clock. Without them each pass would
        // leave another 1,000 x 20 = 20,000 objects behind.
        state.PauseTiming();
        for (auto* m : made) GameObject::Destroy(m);
        h.Frames(1);
        state.ResumeTiming();
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_Instantiate1000)->Unit(benchmark::kMillisecond);
}  // namespace
