// Master data: opening the shipped file and loading the nine cached tables (target: at most 20 ms), and the
// per-frame lookup of a cached row (target: no allocation; the "allocs" counter must read 0).
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "core/DbData.h"

namespace {
std::atomic<long> g_allocations{0};
const char* kShipped = ZOMBIE_TEST_ASSETS "/MasterData_Japanese.db";
}  // namespace

// Counts every allocation of the bench program (replaces the global operator new; behaviour is unchanged).
// Not inlined, so callers see plain new and delete calls.
[[gnu::noinline]] void* operator new(std::size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
[[gnu::noinline]] void operator delete(void* p) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept { std::free(p); }

static void BM_OpenAndLoadCachedTables(benchmark::State& state) {
    for (auto _ : state) {
        DbData db(kShipped);
        benchmark::DoNotOptimize(db.StageList().size());
        benchmark::DoNotOptimize(db.WeaponList().size());
        benchmark::DoNotOptimize(db.BulletList().size());
        benchmark::DoNotOptimize(db.PlayerList().size());
        benchmark::DoNotOptimize(db.StoryList().size());
        benchmark::DoNotOptimize(db.AreaList().size());
        benchmark::DoNotOptimize(db.SynthesisList().size());
        benchmark::DoNotOptimize(db.WeaponBrokeProbabilityList().size());
        benchmark::DoNotOptimize(db.ZadovaDict().size());
        if (!db.Problems().empty()) state.SkipWithError("the shipped master data has problems");
    }
}
BENCHMARK(BM_OpenAndLoadCachedTables)->Unit(benchmark::kMillisecond);

static void BM_CachedRowLookup(benchmark::State& state) {
    DbData db(kShipped);
    db.WeaponList();
    db.StageList();
    db.BulletList();
    int i = 0;
    long before = g_allocations.load();
    for (auto _ : state) {
        int weaponId = 1 + (i % 40);
        int area = 1 + (i % 7);
        int stage = i % 5;
        ++i;
        const WeaponEntity* weapon = db.WeaponList().Find(weaponId);
        const BulletEntity* bullet = db.BulletList().Find(weaponId);
        const auto* stages = db.StageList().Find(area);
        const StageEntity* row = stages ? stages->Find(stage) : nullptr;
        benchmark::DoNotOptimize(weapon);
        benchmark::DoNotOptimize(bullet);
        benchmark::DoNotOptimize(row);
    }
    long allocations = g_allocations.load() - before;
    state.counters["allocs"] = static_cast<double>(allocations);
    if (allocations != 0) state.SkipWithError("a cached row lookup allocated");
}
BENCHMARK(BM_CachedRowLookup);
