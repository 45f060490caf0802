// 200 bullets in flight: their per-frame range check, the penetration bookkeeping of the hits they deal
// and the delivery of those hits through the weapon-hit contract (the physics step measured apart).
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/app/HeadlessHarness.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Template.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "player/weapons/Bullet.h"
#include "player/weapons/IWeaponHit.h"
#include "player/weapons/ShotProcess.h"

namespace {

constexpr int kBullets = 200;

std::vector<Bullet*> launch() {
    auto tmpl = eng::Resources::Load<eng::Template>("Templates/Game/Weapons/MachineGunBullet");
    std::vector<Bullet*> bullets;
    for (int i = 0; i < kBullets; ++i) {
        const eng::Vec3 from{static_cast<float>(20 + (i % 20) * 35), static_cast<float>(100 + (i / 20) * 60),
                             0};
        bullets.push_back(ShotProcess::Shot(tmpl, nullptr, 0, 3500, from, static_cast<float>(i % 8) * 45.0f,
                                            15, WeaponType::MachineGun, 800.0f));
    }
    return bullets;
}

/// One frame of the bullets' own work: the range check of each, and one hit delivered to each (a target
/// finding the striking object through its "Script" holder and asking it for the damage).
void BM_BulletsInFlightRangeAndHits(benchmark::State& state) {
    eng::HeadlessHarness h(ZOMBIE_TEST_ASSETS);
    std::vector<Bullet*> bullets = launch();
    h.Frames(1);
    for (auto _ : state) {
        int dealt = 0;
        for (Bullet* b : bullets) {
            b->FlightStep();
            eng::GameObject* holder = &b->gameObject();
            while (holder && !holder->CompareTag("Script")) holder = holder->parent();
            IWeaponHit* strike = holder ? holder->GetComponent<IWeaponHit>() : nullptr;
            if (strike) dealt += strike->Hit(1, 1, b->transform().localPosition(), 40.0f, nullptr);
            // Keep every bullet alive: the next iteration is another frame of the same flight.
            b->penetration = b->maxPenetration;
            b->destroyFlag = false;
        }
        benchmark::DoNotOptimize(dealt);
    }
    state.SetItemsProcessed(state.iterations() * kBullets);
}
BENCHMARK(BM_BulletsInFlightRangeAndHits)->Unit(benchmark::kMicrosecond);

/// For comparison: whole frames (physics step included) while 200 bullets fly.
void BM_FramesWith200Bullets(benchmark::State& state) {
    eng::HeadlessHarness h(ZOMBIE_TEST_ASSETS);
    std::vector<Bullet*> bullets;
    for (auto _ : state) {
        state.PauseTiming();
        if (eng::GameObject::FindObjectsOfType<Bullet>().size() < kBullets / 2) bullets = launch();
        state.ResumeTiming();
        h.Frames(1);
    }
}
BENCHMARK(BM_FramesWith200Bullets)->Unit(benchmark::kMicrosecond);

}  // namespace
