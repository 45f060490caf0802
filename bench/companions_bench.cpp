// The tropical garden at its busiest: the three companions recruited and fighting 60 awake enemies, 40 fruit
// trees kept shaking and eight rows of background figures (32 figures) bobbing, on area 5 stage 1. The
// whole frame (no drawing), Box2D's step included, is the headline; beside it "kinds_own_ms": the
// companions', trees' and figures' own per-frame work (their Update and the companions' weapons), measured
// by running exactly that work once more, alone, before each frame (untimed for the frame).
// Target: the kinds' own work at most 0.3 ms a frame.
#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

#include "bench/BenchStage.h"
#include "enemies/EnemyManager.h"
#include "engine/app/HeadlessHarness.h"
#include "engine/core/Random.h"
#include "engine/scene/GameObject.h"
#include "gimmicks/BgZombies.h"
#include "gimmicks/GimmickTree.h"
#include "play/GameController.h"
#include "player/Player.h"
#include "player/Servant.h"

namespace {

// The placing below puts 20 trees and four figure rows in a scene, so larger counts reach further
// scenes: 60 trees would extend to scene 3.
constexpr int kEnemies = 60, kTrees = 40, kFigureRows = 8;

// Builds a gimmick row in memory for area 5 stage 1. The minimum and maximum anchors are equal, so
// the row marks a point and not a span. The text of list is not read: anything non-empty adds the
// image ids 1, 2 and 3.
GimmickEntity rowAt(int kind, int templateIndex, float x, float y, int scene, const std::string& list,
                    ConstValue::CanvasPattern pattern) {
    GimmickEntity row;
    row.AreaId = 5;
    row.StageId = 1;
    row.SceneId = scene;
    row.FloorId = 1;
    row.PatternId = 1;
    // Depends on the template alone, so the 40 trees share 706 and the figure rows share 724,
    // while the companions get 715, 851 and 852.
    row.SequenceNo = 700 + templateIndex;
    row.GimmickId = kind;
    row.TemplateIndex = templateIndex;
    row.SceneAnchorMinX = row.SceneAnchorMaxX = x;
    row.SceneAnchorMinY = row.SceneAnchorMaxY = y;
    GimmickEntity::TargetList targets;
    if (!list.empty()) targets.Add(static_cast<int>(ConstValue::GimmickTarget::ImageId), {1, 2, 3});
    if (kind == 6) targets.Add(static_cast<int>(ConstValue::GimmickTarget::CheckPattern), {3});
    row.TargetPatternAndIdList = targets;
    row.CanvasPattern = pattern;
    return row;
}

void BM_CompanionsTreesFigures(benchmark::State& state) {
    eng::HeadlessHarness h(ZOMBIE_TEST_ASSETS);
    GameController* started = bench_stage::Start(h, state, 5, 1);
    if (!started) return;
    GameController& gc = *started;
    // A cast to a reference throws std::bad_cast if EnemyMgr holds some other type, so the run
    // cannot go on with a wrong manager.
    auto& reg = dynamic_cast<EnemyManager&>(*gc.EnemyMgr);
    // A fixed seed makes the drawn enemy positions repeatable from run to run.
    eng::Random::Seed(5);
    if (gc.PlayerData) gc.PlayerData->NowHp = 1e6f;

    const int companionTemplates[] = {15, 151, 152};
    for (int i = 0; i < 3; ++i) {
        gc.createGimmick(rowAt(15, companionTemplates[i], 0.3f + 0.2f * static_cast<float>(i), 0.45f, 1, "",
                               ConstValue::CanvasPattern::World));
        // The companion just created is expected at the back of ServantList. The flag and one more
        // key are in place before its SwitchValue runs.
        if (Servant* s = gc.ServantList.empty() ? nullptr : gc.ServantList.back().Get()) {
            gc.IsMomotaro = true;
            gc.KeyCount += 1;
            s->SwitchValue();
        }
    }
    // Trees stand five to a line and 20 to a scene: i = 23 gives x = 0.7, y = 0.6 and scene 2.
    for (int i = 0; i < kTrees; ++i)
        gc.createGimmick(rowAt(6, 6, 0.1f + 0.2f * static_cast<float>(i % 5),
                               0.2f + 0.1f * static_cast<float>(i / 5), 1 + i / 20, "",
                               ConstValue::CanvasPattern::World));
    for (int i = 0; i < kFigureRows; ++i)
        gc.createGimmick(rowAt(24, 24, 0.5f, 0.1f * static_cast<float>(i), 1 + i / 4, "ids",
                               ConstValue::CanvasPattern::BackGround));
    std::vector<eng::Handle<AbstractEnemy>> enemies;
    // Tops the list up to kEnemies. Handles whose enemy is gone yield null and are dropped first.
    // If a new enemy cannot be found the loop must break, since the list would not grow and the
    // condition would stay true.
    auto spawn = [&] {
        std::erase_if(enemies, [](const eng::Handle<AbstractEnemy>& e) { return !e.Get(); });
        while (static_cast<int>(enemies.size()) < kEnemies) {
            eng::Vec3 pos{eng::Random::Range(60.0f, 690.0f), eng::Random::Range(400.0f, 1200.0f), 0};
            const int seq = reg.CreateEnemyByKeyAndPos(0, pos);
            AbstractEnemy* e = reg.Find(gc.GetNowPosSceneId(pos), seq);
            if (!e) break;
            e->SearchedAction();
            enemies.emplace_back(e);
        }
    };
    // Searched once, after all the gimmicks have been created. The raw pointers are used again
    // before each timed frame, so these objects must live until the loop ends.
    auto trees = eng::GameObject::FindObjectsOfType<GimmickTree>();
    auto figures = eng::GameObject::FindObjectsOfType<BgZombies>();
    std::vector<eng::Component*> kinds;
    for (auto& s : gc.ServantList)
        if (Servant* c = s.Get()) kinds.push_back(c);
    for (auto* t : trees) kinds.push_back(t);
    for (auto* f : figures) kinds.push_back(f);
    int figureCount = 0;
    for (auto* f : figures) figureCount += static_cast<int>(f->imageList.size());
    double ownMs = 0;
    int killed = 0;
    auto between = [&] {
        const size_t before = enemies.size();
        spawn();
        killed += static_cast<int>(enemies.size() - before);
        // Only trees that have come to rest are switched, which leaves a running shake
        // undisturbed.
        for (auto* t : trees)
            if (!t->IsShaking()) t->SwitchValue();
        auto t0 = std::chrono::steady_clock::now();
        // These calls come on top of the Update inside the timed frame, so the kinds advance twice
        // per iteration.
        for (auto* k : kinds) k->Update();
        ownMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    };
    spawn();
    // Two frames run untimed so that the first-frame work of the new objects stays out of the
    // means.
    h.Frames(2);
    bench_stage::TimeFrames(state, h, between);
    // between runs once per iteration, so ownMs divided by n is a mean per frame; the lower bound
    // of 1 avoids dividing by zero.
    const double n = std::max(1.0, static_cast<double>(state.iterations()));
    state.counters["kinds_own_ms"] = ownMs / n;
    state.counters["companions"] = static_cast<double>(gc.ServantList.size());
    state.counters["trees"] = static_cast<double>(trees.size());
    state.counters["figures"] = figureCount;
    state.counters["enemies_replaced"] = killed;
    state.counters["enemies"] = static_cast<double>(enemies.size());
}
// Manual time makes the benchmark use what TimeFrames reports for each frame, which leaves the
// refilling and the extra updates out of the headline.
BENCHMARK(BM_CompanionsTreesFigures)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(300);

}  // namespace
