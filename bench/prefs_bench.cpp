/*
 * Times how long a filled preference store takes to write itself to disk. The store is filled
 * once, in a fresh temporary folder and before the timed loop, so the loop measures Save() alone.
 */
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/prefs/Prefs.h"

namespace fs = std::filesystem;

// Saving a store the size of the game's own (about 200 keys of all three types), fsync included.
static void BM_PrefsSave200Keys(benchmark::State& state) {
    std::string tmpl = (fs::temp_directory_path() / "prefs-bench-XXXXXX").string();
    if (!mkdtemp(tmpl.data())) {
        state.SkipWithError("cannot create a temporary folder");
        return;
    }
    fs::path dir = tmpl;
    {
        // The enclosing scope ends the store's life before remove_all deletes the folder it saves
        // into.
        eng::Prefs prefs(dir / "prefs.json");
        for (int i = 0; i < 200; ++i) {
            std::string key = "Key" + std::to_string(i);
            // The three types take turns: 67 ints, 67 floats and 66 strings.
            switch (i % 3) {
                case 0:
                    prefs.SetInt(key, i * 7919);
                    break;
                case 1:
                    prefs.SetFloat(key, static_cast<float>(i) / 3);
                    break;
                default:
                    prefs.SetString(key, "1-1,2-1,32-1,0-0,0-0," + std::to_string(i));
                    break;
            }
        }
        for (auto _ : state)
            if (!prefs.Save()) state.SkipWithError("save failed");
    }
    fs::remove_all(dir);
}
BENCHMARK(BM_PrefsSave200Keys)->Unit(benchmark::kMicrosecond);
