// 20 blasts and 4 shock waves with their particles in one frame: the blasts' growth by play time and a hit
// from each, the waves' release and draw-order upkeep and a hit from each particle (the physics step
// measured apart).
#include <benchmark/benchmark.h>

#include <vector>

#include "core/AppData.h"
#include "engine/app/HeadlessHarness.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "player/weapons/Explosion.h"
#include "player/weapons/ShockWaveBullet.h"
#include "player/weapons/ShockWaveBulletParent.h"

namespace {

constexpr int kBlasts = 20, kWaves = 4;

struct Field {
    std::vector<Explosion*> blasts;
    std::vector<ShockWaveBulletParent*> waves;
    std::vector<ShockWaveBullet*> particles;
};

Field lay(eng::HeadlessHarness& h) {
    if (!AppData::Instance()) {
        eng::GameObject::Create("AppData")->AddComponent<AppData>();
        h.Frames(1);  // the master data the blasts and waves read their rows from
    }
    Field f;
    for (int i = 0; i < kBlasts; ++i)
        f.blasts.push_back(Explosion::Create(
            nullptr, WeaponType::Bomb, 1, 1, i + 1,
            {static_cast<float>(40 + (i % 5) * 150), static_cast<float>(200 + (i / 5) * 200)}));
    for (int i = 0; i < kWaves; ++i) {
        auto* obj = eng::GameObject::Create("Wave");
        obj->transform().SetPosition({static_cast<float>(150 + i * 150), 600, 0});
        obj->transform().SetEulerAngles({0, 0, static_cast<float>(i * 90)});
        auto* wave = obj->AddComponent<ShockWaveBulletParent>();
        wave->ShockWaveOption(nullptr, 1);
        wave->shockWaveAngle = ShockWaveBulletParent::MAX_ANGLE;  // the widest fan: 31 particles
        f.waves.push_back(wave);
    }
    h.Frames(1);  // the waves lay out their particles
    f.particles = eng::GameObject::FindObjectsOfType<ShockWaveBullet>();
    return f;
}

/// One frame of the explosives' own work.
void BM_BlastsAndShockWavesOneFrame(benchmark::State& state) {
    eng::HeadlessHarness h(ZOMBIE_TEST_ASSETS);
    Field f = lay(h);
    for (auto _ : state) {
        int dealt = 0;
        for (Explosion* b : f.blasts) {
            b->Update();
            dealt += b->Hit(100, 1, std::nullopt, std::nullopt, nullptr);
        }
        for (ShockWaveBulletParent* w : f.waves) w->Update();
        for (ShockWaveBullet* p : f.particles) {
            p->Update();
            dealt += p->Hit(1, 0, std::nullopt, std::nullopt, nullptr);  // a soft kill: the particle flies on
            p->penetration = p->maxPenetration;
            p->destroyFlag = false;
        }
        benchmark::DoNotOptimize(dealt);
    }
    state.counters["particles"] = static_cast<double>(f.particles.size());
}
BENCHMARK(BM_BlastsAndShockWavesOneFrame)->Unit(benchmark::kMicrosecond);

/// For comparison: whole frames (physics step included) with the same blasts and waves.
void BM_FramesWithBlastsAndShockWaves(benchmark::State& state) {
    eng::HeadlessHarness h(ZOMBIE_TEST_ASSETS);
    Field f = lay(h);
    for (auto _ : state) {
        state.PauseTiming();
        if (eng::GameObject::FindObjectsOfType<Explosion>().size() < kBlasts / 2)
            f = lay(h);  // blasts last 750 ms
        state.ResumeTiming();
        h.Frames(1);
    }
}
BENCHMARK(BM_FramesWithBlastsAndShockWaves)->Unit(benchmark::kMicrosecond);

}  // namespace
