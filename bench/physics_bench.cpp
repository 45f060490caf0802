// The physics layer on a stage-like scene: 300 moving bodies (150 enemies, 150 followers;
// circles and boxes) under a canvas hierarchy, 200 trigger zones tiling the stage so that every body is
// always inside at least one, and 100 static walls. Measures one full step (transform exchange, solver,
// callbacks), the solver's own step on the same bodies, and batches of ray and box casts.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <random>
#include <vector>

#include "engine/app/HeadlessHarness.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

using namespace eng;

namespace {

constexpr int kEnemy1F = 9, kWall1F = 16, kHitToCharacterOnly = 19, kZadova1F = 20;
constexpr float kWidth = 750, kHeight = 4000;
constexpr float kDt = 1.0f / 30;

/// Counts what it hears, as a game component would look at it.
struct Listener : Component {
    long long heard = 0;
    void OnTriggerEnter2D(Collider2D&) override { ++heard; }
    void OnTriggerStay2D(Collider2D&) override { ++heard; }
    void OnTriggerExit2D(Collider2D&) override { ++heard; }
    void OnCollisionEnter2D(Collision2D& c) override { heard += c.contactCount(); }
    void OnCollisionStay2D(Collision2D& c) override { heard += c.contactCount(); }
    void OnCollisionExit2D(Collision2D&) override { ++heard; }
};

struct Stage {
    std::unique_ptr<HeadlessHarness> harness;
    PhysicsWorld* world = nullptr;
    std::vector<GameObject*> enemies, followers;

    Stage() {
        harness = std::make_unique<HeadlessHarness>(ZOMBIE_TEST_ASSETS);
        world = harness->engine().GetSystem<PhysicsWorld>();
        std::mt19937 rng(7);
        std::uniform_real_distribution<float> ux(40, kWidth - 40), uy(40, kHeight - 40), angle(0, 2 * kPi);
        GameObject* canvas = GameObject::Create("Canvas", nullptr, true);
        GameObject* stage = GameObject::Create("Stage", &canvas->transform(), true);
        GameObject* floor = GameObject::Create("Floor1", &stage->transform(), true);

        auto wall = [&](Vec2 pos, Vec2 size) {
            GameObject* g = GameObject::Create("Wall", &floor->transform(), true);
            g->SetLayer(kWall1F);
            g->transform().SetPosition({pos.x, pos.y, 0});
            g->AddComponent<BoxCollider2D>()->SetSize(size);
        };
        wall({kWidth / 2, -10}, {kWidth + 40, 20});
        wall({kWidth / 2, kHeight + 10}, {kWidth + 40, 20});
        wall({-10, kHeight / 2}, {20, kHeight});
        wall({kWidth + 10, kHeight / 2}, {20, kHeight});
        for (int i = 0; i < 96; ++i)
            wall({75.0f + 150.0f * (i % 4) + 75.0f * ((i / 4) % 2), 80.0f + 40.0f * (i / 4) * 4}, {40, 40});

        // Trigger zones tiling the stage: 10 x 20 cells, a little overlapping.
        for (int i = 0; i < 200; ++i) {
            float w = kWidth / 10, hgt = kHeight / 20;
            GameObject* z = GameObject::Create("Zone", &floor->transform(), true);
            z->SetLayer(kHitToCharacterOnly);
            z->transform().SetPosition({w * (i % 10 + 0.5f), hgt * (i / 10 + 0.5f), 0});
            auto* box = z->AddComponent<BoxCollider2D>();
            box->SetSize({w + 4, hgt + 4});
            box->SetIsTrigger(true);
            z->AddComponent<Listener>();
        }

        for (int i = 0; i < 300; ++i) {
            bool enemy = i % 2 == 0;
            GameObject* g = GameObject::Create(enemy ? "Enemy" : "Follower", &floor->transform(), true);
            g->SetLayer(enemy ? kEnemy1F : kZadova1F);
            g->transform().SetPosition({ux(rng), uy(rng), 0});
            auto* rb = g->AddComponent<Rigidbody2D>();
            rb->SetFreezeRotation(true);
            float a = angle(rng);
            rb->SetVelocity({200 * std::cos(a), 200 * std::sin(a)});
            Collider2D* c;
            if (i % 4 < 2) {
                auto* circle = g->AddComponent<CircleCollider2D>();
                circle->SetRadius(15);
                c = circle;
            } else {
                auto* box = g->AddComponent<BoxCollider2D>();
                box->SetSize({30, 30});
                c = box;
            }
            c->SetBounciness(1);
            c->SetFriction(0);
            g->AddComponent<Listener>();
            (enemy ? enemies : followers).push_back(g);
        }
        // Settle: bodies spawned inside walls or each other are pushed out.
        for (int i = 0; i < 60; ++i) world->FixedStep(kDt);
    }
};

void BM_PhysicsStep(benchmark::State& state) {
    Stage s;
    for (auto _ : state) s.world->FixedStep(kDt);
    state.counters["pairs"] = static_cast<double>(s.world->touchingPairCount());
}
BENCHMARK(BM_PhysicsStep)->Unit(benchmark::kMicrosecond);

void BM_SolverOnlyStep(benchmark::State& state) {
    Stage s;
    for (auto _ : state) s.world->SimulateSolverOnly(kDt);
}
BENCHMARK(BM_SolverOnlyStep)->Unit(benchmark::kMicrosecond);

// Both on the same bodies, alternating, timed apart: the layer's step over the solver's own.
void BM_StepOverSolver(benchmark::State& state) {
    Stage s;
    using clock = std::chrono::steady_clock;
    double ours = 0, solver = 0;
    for (auto _ : state) {
        auto t0 = clock::now();
        s.world->FixedStep(kDt);
        auto t1 = clock::now();
        s.world->SimulateSolverOnly(kDt);
        auto t2 = clock::now();
        ours += std::chrono::duration<double, std::micro>(t1 - t0).count();
        solver += std::chrono::duration<double, std::micro>(t2 - t1).count();
    }
    double n = static_cast<double>(state.iterations());
    state.counters["step_us"] = ours / n;
    state.counters["solver_us"] = solver / n;
    state.counters["ratio"] = solver > 0 ? ours / solver : 0;
}
BENCHMARK(BM_StepOverSolver)->Unit(benchmark::kMicrosecond);

// 1,000 rays and 1,000 box casts as an enemy's sight tests cast them: from an enemy toward a
// follower, 100 to 800 units, against walls and followers. Argument 0: the nearest hit of each
// (Raycast, BoxCast); 1: every hit, nearest first (RaycastAll, BoxCastAll).
void BM_ThousandRaysAndBoxCasts(benchmark::State& state) {
    Stage s;
    std::mt19937 rng(11);
    std::uniform_int_distribution<size_t> pickEnemy(0, s.enemies.size() - 1),
        pickFollower(0, s.followers.size() - 1);
    std::uniform_real_distribution<float> len(100, 800);
    struct Cast {
        Vec2 from, dir;
        float length;
    };
    std::vector<Cast> casts;
    for (int i = 0; i < 1000; ++i) {
        Vec3 a = s.enemies[pickEnemy(rng)]->transform().position();
        Vec3 b = s.followers[pickFollower(rng)]->transform().position();
        Vec2 d = Vec2(b) - Vec2(a);
        casts.push_back({a, d.sqrMagnitude() > 0 ? d.normalized() : Vec2{0, 1}, len(rng)});
    }
    int mask = (1 << kWall1F) | (1 << kZadova1F);
    bool all = state.range(0) == 1;
    using clock = std::chrono::steady_clock;
    double index = 0, rays = 0, boxes = 0;
    size_t hits = 0;
    for (auto _ : state) {
        // The bodies moved since the last batch, as they do every frame: the casts find them
        // where they now stand. The first query of a step rebuilds the index of moving shapes;
        // a one-unit ray makes that query, timed apart and counted in the batch.
        s.world->SimulateSolverOnly(kDt);
        auto ti = clock::now();
        Physics2D::Raycast(casts[0].from, casts[0].dir, 1, mask);
        auto t0 = clock::now();
        for (const Cast& c : casts) {
            if (all)
                hits += Physics2D::RaycastAll(c.from, c.dir, c.length, mask).size();
            else
                hits += Physics2D::Raycast(c.from, c.dir, c.length, mask) ? 1 : 0;
        }
        auto t1 = clock::now();
        for (const Cast& c : casts) {
            if (all)
                hits += Physics2D::BoxCastAll(c.from, {60, 60}, 0, c.dir, c.length, mask).size();
            else
                hits += Physics2D::BoxCast(c.from, {60, 60}, 0, c.dir, c.length, mask) ? 1 : 0;
        }
        auto t2 = clock::now();
        index += std::chrono::duration<double, std::milli>(t0 - ti).count();
        rays += std::chrono::duration<double, std::milli>(t1 - t0).count();
        boxes += std::chrono::duration<double, std::milli>(t2 - t1).count();
        state.SetIterationTime(std::chrono::duration<double>(t2 - ti).count());
    }
    double n = static_cast<double>(state.iterations());
    state.counters["index_ms"] = index / n;
    state.counters["rays_ms"] = rays / n;
    state.counters["boxes_ms"] = boxes / n;
    state.counters["hits"] = static_cast<double>(hits) / n;
}
BENCHMARK(BM_ThousandRaysAndBoxCasts)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
