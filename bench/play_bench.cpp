// The play controller's per-frame upkeep on a stage of 400 objects in 10 sections: the status, scrolling,
// culling, the drawing-order sort with the canvases' orders, and four HUD gauges with shadows.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/app/HeadlessHarness.h"
#include "engine/render/Canvas.h"
#include "engine/render/Image.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/TweenSystem.h"
#include "play/GameController.h"
#include "screens/Guage.h"

namespace {

// Times selected GameController steps, called one by one on a hand-built stage instead of through
// whole engine frames. rect and gauge build the hierarchy; the benchmark registers the player and
// the objects with their canvases, then runs one full frame before timing. Each timed pass moves
// the player first, then runs the status, section, culling and drawing-order steps, and finishes
// with the tweens.
eng::RectTransform* rect(const std::string& name, eng::Transform* parent, eng::Vec2 size, eng::Vec2 pivot,
                         eng::Vec2 anchor) {
    auto* g = eng::GameObject::Create(name, parent, true);
    auto* rt = g->rectTransform();
    // Both anchors sit on the same point, so the rectangle does not stretch with its parent and
    // sizeDelta is its whole size.
    rt->anchorMin = rt->anchorMax = anchor;
    rt->pivot = pivot;
    rt->sizeDelta = size;
    return rt;
}

Guage* gauge(const std::string& name, eng::Transform* parent) {
    auto* obj = rect(name, parent, {300, 30}, {0.5f, 0.5f}, {0.5f, 0.5f});
    auto* g = obj->gameObject().AddComponent<Guage>();
    // The loop walks over the addresses of the gauge's image fields, so the assignment through h
    // fills the fields themselves. They are set before Init is called.
    for (auto* h : {&g->GuageValueImage, &g->DamegeShadowImage, &g->HealShadowImage, &g->GuageBGImage}) {
        auto* image = rect("Image", obj, {300, 30}, {0.5f, 0.5f}, {0.5f, 0.5f})
                          ->gameObject()
                          .AddComponent<eng::Image>();
        image->type = eng::Image::Type::Filled;
        *h = image;
    }
    g->OnShadow = true;
    g->Init(100, 100);
    return g;
}

void BM_GameSceneFrame400Objects(benchmark::State& state) {
    eng::HeadlessHarness h(ZOMBIE_TEST_ASSETS);
    auto* canvas = rect("GameCanvas", nullptr, {750, 1334}, {0.5f, 0.5f}, {0.5f, 0.5f});
    canvas->gameObject().AddComponent<eng::Canvas>();
    auto* gc = eng::GameObject::Create("GameController")->AddComponent<GameController>();
    gc->CanvasRect = canvas;
    auto* world = rect("StageRectWorld1", canvas, {750, 1034 * 10}, {0, 0}, {0.5f, 0.5f});
    world->anchoredPosition = {-375, -667};
    gc->StageRectWorldList.emplace_back(world);
    StageEntity stage;
    stage.UseFloor = 1;
    stage.StageId = 1;
    stage.ScrollType = ConstValue::ScrollType::Scroll;
    gc->stageData = stage;
    for (int s = 1; s <= 10; ++s) {
        SceneEntity row;
        row.SceneId = s;
        row.EnemyPopInterval = 4000;
        gc->sceneDataList.Add(s, row);
    }
    auto* player = rect("Player", world, {110, 150}, {0.5f, 0}, {0, 0});
    gc->PlayerRect = player;
    gc->AddCanvasList(1, player, player->gameObject().AddComponent<eng::Canvas>());
    for (int i = 0; i < 400; ++i) {
        // Forty objects go to each section: 0 to 39 to section 1, 360 to 399 to section 10.
        int section = i / 40 + 1;
        auto* obj = rect("Obj" + std::to_string(i), world, {60, 80}, {0.5f, 0}, {0, 0});
        // Neither 37 nor 13 shares a factor with 40, so the 40 objects of a section get 40
        // different x and y values. Object 1 gets x 0.05 + 0.9 * 37 / 40 = 0.8825 and y 13 / 40 =
        // 0.325. The pattern repeats in each section.
        obj->SetLocalPosition(
            gc->GetPos(0.05f + 0.9f * ((i * 37) % 40) / 40.0f, ((i * 13) % 40) / 40.0f, section));
        auto* c =
            rect("Canvas", obj, {60, 80}, {0.5f, 0}, {0.5f, 0})->gameObject().AddComponent<eng::Canvas>();
        c->gameObject().AddComponent<eng::Image>();
        gc->AddCanvasList(1, obj, c);
    }
    std::vector<Guage*> gauges{gauge("Hp", canvas), gauge("Stamina", canvas), gauge("Combo", canvas),
                               gauge("Special", canvas)};
    gc->startFlag = true;
    gc->NowScene = 5;
    h.Frames(1);
    auto* tweens = eng::TweenSystem::Current();
    const float base = 150 + 4.5f * gc->SceneSizeY();
    long frame = 0;
    for (auto _ : state) {
        ++frame;
        // The player climbs 8 units a pass, up to 472 above base, then drops back, so the steps
        // below work with a changing position.
        player->SetLocalPosition({375, base + static_cast<float>(frame % 60) * 8.0f, 0});
        benchmark::DoNotOptimize(gc->NowGameStatus());
        gc->changeSceneCheck();
        gc->controlObjActiveSelf();
        gc->controlDrawingOrder();
        // The gauges change on every 15th pass, rising 15, 30 and so on to 90, then falling to 5
        // at pass 105, so both directions occur.
        if (frame % 15 == 0)
            for (auto* g : gauges) g->SetValue(static_cast<float>(frame % 100));
        // Called by hand because no engine frame runs in this loop.
        tweens->AfterRoutines();
    }
    state.counters["objects"] = static_cast<double>(gc->stageSortList[1].size());
}
BENCHMARK(BM_GameSceneFrame400Objects)->Unit(benchmark::kMicrosecond);

}  // namespace
