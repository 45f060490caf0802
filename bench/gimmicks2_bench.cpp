// The countryside's gimmicks in numbers: 20 parked cars (obstacles while the truck drives), 10 moving
// floors, 6 escalators and 10 swamps made by the gimmick factory on the barn stage, all in the player's
// sections; the player stands in a swamp and on an escalator's path. The headline is the whole frame as a
// player gets it; beside it the parts, and the frame without Box2D's own step (the kinds' work, the
// callbacks and the rest of the stage).
#include <benchmark/benchmark.h>

#include <string>

#include "bench/BenchStage.h"
#include "core/DbListParsers.h"
#include "gimmicks/Cars.h"
#include "gimmicks/Escalator.h"
#include "gimmicks/MovingFloor.h"
#include "gimmicks/Swamp.h"

namespace {

GimmickEntity row(int kind, int templateIndex, eng::Vec2 min, eng::Vec2 max, const std::string& list,
                  int scene, int seq) {
    GimmickEntity g;
    g.AreaId = 4;
    g.StageId = 3;
    g.SceneId = scene;
    g.FloorId = 1;
    g.PatternId = 1;
    g.SequenceNo = seq;
    g.GimmickId = kind;
    g.TemplateIndex = templateIndex;
    g.SceneAnchorMinX = min.x;
    g.SceneAnchorMinY = min.y;
    g.SceneAnchorMaxX = max.x;
    g.SceneAnchorMaxY = max.y;
    g.CanvasPattern = ConstValue::CanvasPattern::BackGround;
    g.TargetPatternAndIdList = db_lists::ParseTargetList(list);
    return g;
}

void BM_CountrysideGimmicksFrame(benchmark::State& state) {
    eng::HeadlessHarness h(ZOMBIE_TEST_ASSETS);
    GameController* gc = bench_stage::Start(h, state, 4, 3);
    if (!gc) return;
    int seq = 1000;
    for (int i = 0; i < 20; ++i)
        gc->createGimmick(row(23, 23, {0.1f + 0.2f * (i % 5), 0.2f + 0.15f * (i / 5)},
                              {0.1f + 0.2f * (i % 5), 0.2f + 0.15f * (i / 5)}, "5/40,6/1", 2, ++seq));
    for (int i = 0; i < 10; ++i) {
        const float x = 0.1f + 0.09f * i;
        gc->createGimmick(
            row(10, 10, {x - 0.04f, 0.1f}, {x + 0.04f, 0.2f},
                "10/" + std::to_string(x) + ",10/0.1,10/" + std::to_string(x) + ",10/0.8,6/0,6/15,12/0.1", 1,
                ++seq));
    }
    for (int i = 0; i < 6; ++i)
        gc->createGimmick(
            row(21, 21, {0.1f + 0.15f * i, 0.3f}, {0.2f + 0.15f * i, 0.7f}, "12/0.1", 1, ++seq));
    for (int i = 0; i < 10; ++i)
        gc->createGimmick(row(8, 8, {0.05f + 0.09f * i, 0.05f}, {0.13f + 0.09f * i, 0.3f}, "", 1, ++seq));
    h.Frames(2);
    const auto cars = eng::GameObject::FindObjectsOfType<DamageCar>().size();
    const auto floors = eng::GameObject::FindObjectsOfType<MovingFloor>().size();
    const auto escalators = eng::GameObject::FindObjectsOfType<Escalator>().size();
    const auto swamps = eng::GameObject::FindObjectsOfType<Swamp>().size();
    if (gc->PlayerRect) gc->PlayerRect->SetLocalPosition({375, 150 + 0.12f * gc->SceneSizeY(), 0});
    // The truck drives: every parked car is an obstacle (a trigger) for the timed frames.
    for (auto* car : eng::GameObject::FindObjectsOfType<DamageCar>()) car->raidCarAction(true);
    const bench_stage::FrameTimes t = bench_stage::TimeFrames(state, h);
    state.counters["without_box2d_ms"] = t.wholeMs - t.box2dMs;
    state.counters["cars"] = static_cast<double>(cars);
    state.counters["moving_floors"] = static_cast<double>(floors);
    state.counters["escalators"] = static_cast<double>(escalators);
    state.counters["swamps"] = static_cast<double>(swamps);
}
BENCHMARK(BM_CountrysideGimmicksFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2);

}  // namespace
