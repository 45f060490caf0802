/*
 * Measures one pass of the tween system over 2,000 tweens and one of the animator system over 500
 * animators. Each benchmark fills a headless harness with objects, runs one untimed frame, and
 * then times AfterRoutines alone, so the rest of the engine's frame is not counted. BenchImage
 * gives the animators something to write sprites and colours to and a method for their event to
 * call.
 */
#include <benchmark/benchmark.h>

#include <string>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorSystem.h"
#include "engine/app/HeadlessHarness.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/resources/Template.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tween.h"

namespace {

// Stands in for an image: takes sprite frames and a tint, and counts animation events.
class BenchImage : public eng::Component, public eng::ISpriteTarget, public eng::IColorTarget {
public:
    std::string last;
    eng::Color color;
    int events = 0;
    void SetSpriteByPath(const std::string& path) override { last = path; }
    eng::Color GetColor() const override { return color; }
    void SetColor(const eng::Color& c) override { color = c; }
    void OnBeat() { ++events; }
    // Publishes OnBeat under its name, which is how the "method" string of the animation event can
    // refer to it.
    static void Fields(eng::Schema<BenchImage>& s) { s.Method("OnBeat", &BenchImage::OnBeat); }
};
// Registration lets the template text below name this component by its type string.
ENG_REGISTER_COMPONENT(BenchImage);

// 2,000 running tweens of the kinds the game uses most, advanced by one frame.
void BM_Advance2000Tweens(benchmark::State& state) {
    eng::HeadlessHarness h(ZOMBIE_TEST_ASSETS);
    float sink = 0;
    for (int i = 0; i < 2000; ++i) {
        auto* obj = eng::GameObject::Create(std::string("T").append(std::to_string(i)));
        eng::TweenArgs a{.time = 5, .looptype = eng::LoopType::PingPong, .islocal = true};
        // The remainder shares the tweens out evenly, 500 of each kind; i = 5, for example, gives
        // a MoveTo.
        switch (i % 4) {
            case 0:
                a.from = 0, a.to = 1, a.onUpdateAction = [&sink](float v) { sink += v; };
                eng::Tween::ValueTo(obj, a);
                break;
            case 1:
                a.x = 100, eng::Tween::MoveTo(obj, a);
                break;
            case 2:
                a.scale = eng::Vec3(2, 2, 1), eng::Tween::ScaleTo(obj, a);
                break;
            default:
                // Replaces the PingPong set above: the shake repeats with Loop, unlike the other
                // three kinds.
                a.amount = eng::Vec3(10, 10, 0), a.looptype = eng::LoopType::Loop,
                eng::Tween::ShakePosition(obj, a);
                break;
        }
    }
    h.Frames(1);
    auto* tweens = eng::TweenSystem::Current();
    for (auto _ : state) tweens->AfterRoutines();
    // Makes the sum built by the ValueTo callbacks count as used, so the additions cannot be
    // dropped as dead work.
    benchmark::DoNotOptimize(sink);
    state.counters["tweens"] = static_cast<double>(tweens->activeCount());
}
BENCHMARK(BM_Advance2000Tweens)->Unit(benchmark::kMicrosecond);

// 500 animators, each with a sprite list, two property tracks and an event per pass.
void BM_Advance500Animators(benchmark::State& state) {
    eng::HeadlessHarness h(ZOMBIE_TEST_ASSETS);
    // Eight sprites at 8 frames a second fill exactly the clip's length of 1, so each loop runs
    // through the list once. The tracks and sprites go to the child "Image", while the root
    // carries the Animator and a BenchImage of its own.
    auto tmpl = eng::Template::Parse(R"({
      "name": "Walker",
      "components": [ { "type": "BenchImage" }, { "type": "Animator", "controller": {
        "states": [ { "name": "Walk", "loop": true, "length": 1,
          "sprites": [ { "target": "Image", "frameRate": 8,
                         "frames": ["S/1", "S/2", "S/3", "S/4", "S/5", "S/6", "S/7", "S/8"] } ],
          "tracks": [ { "target": "Image", "property": "position", "keys": [[0, [0, 0]], [0.5, [0, 8]], [1, [0, 0]]] },
                      { "target": "Image", "property": "alpha", "keys": [[0, 1], [0.5, 0.6], [1, 1]] } ],
          "events": [ { "time": 0.5, "method": "OnBeat" } ] } ] } } ],
      "children": [ { "name": "Image", "components": [ { "type": "BenchImage" } ] } ] })",
                                     "Bench/Walker.json");
    for (int i = 0; i < 500; ++i) tmpl->Instantiate();
    h.Frames(1);
    auto* animators = eng::AnimatorSystem::Current();
    for (auto _ : state) animators->AfterRoutines();
    state.counters["animators"] = static_cast<double>(animators->count());
}
BENCHMARK(BM_Advance500Animators)->Unit(benchmark::kMicrosecond);

}  // namespace
