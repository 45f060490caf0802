// A libFuzzer harness over the JSON readers: the shared parse every reader goes through (its depth cap
// asserted on what it lets through), the excerpt every error message quotes, the field readers templates and
// scenes use on each value, and the store's reader on the same bytes as a prefs.json. `make fuzz` builds it
// with clang and runs it for a short while on the shipped JSON files; a crash, a sanitizer report or a broken
// assertion fails the run.
#include <unistd.h>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/JsonRead.h"
#include "engine/core/Log.h"
#include "engine/prefs/Prefs.h"
#include "engine/resources/FieldCodec.h"

namespace {
namespace fs = std::filesystem;
using nlohmann::json;

void check(bool holds, const char* what) {
    if (holds) return;
    std::fprintf(stderr, "assertion failed: %s\n", what);
    std::abort();
}

/// How deep the value nests (a scalar is 0), walked without recursion.
int depthOf(const json& root) {
    int most = 0;
    std::vector<std::pair<const json*, int>> stack{{&root, 0}};
    while (!stack.empty()) {
        auto [j, d] = stack.back();
        stack.pop_back();
        if (!j->is_structured()) continue;
        most = std::max(most, d + 1);
        for (const json& child : *j) stack.push_back({&child, d + 1});
    }
    return most;
}

template <class T>
void tryField(const json& j, const eng::FieldContext& ctx) {
    try {
        (void)eng::FieldCodec<T>::Parse(j, ctx);
    } catch (const eng::DataError& e) {
        // A message quotes at most a short excerpt of the value.
        check(std::string_view(e.what()).size() < 1024, "a field error message stays short");
    }
}

/// Every value of the tree through the readers a template field may name.
void readFields(const json& root) {
    const eng::FieldContext ctx{"fuzz.json", "Root/Child", "Component.field"};
    std::vector<const json*> stack{&root};
    for (size_t seen = 0; !stack.empty() && seen < 64; ++seen) {
        const json* j = stack.back();
        stack.pop_back();
        tryField<bool>(*j, ctx);
        tryField<int>(*j, ctx);
        tryField<float>(*j, ctx);
        tryField<std::string>(*j, ctx);
        tryField<eng::Vec2>(*j, ctx);
        tryField<eng::Vec3>(*j, ctx);
        tryField<eng::Rect>(*j, ctx);
        tryField<eng::Color>(*j, ctx);
        tryField<std::vector<float>>(*j, ctx);
        tryField<std::vector<std::string>>(*j, ctx);
        check(eng::JsonExcerpt(*j).size() <= 83, "an excerpt stays within its budget");
        if (j->is_structured())
            for (const json& child : *j) stack.push_back(&child);
    }
}

const fs::path& storeFile() {
    static const fs::path file = [] {
        fs::path dir = fs::temp_directory_path() / ("zombie-fuzz-" + std::to_string(::getpid()));
        fs::create_directories(dir);
        eng::Log::SetLevel(eng::LogLevel::Off);
        return dir / "prefs.json";
    }();
    return file;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const fs::path& file = storeFile();
    try {
        json j = eng::ParseJson(text);
        check(depthOf(j) <= eng::kMaxJsonDepth, "a parsed value nests no deeper than the cap");
        readFields(j);
    } catch (const json::exception&) {
        // refused: a syntax error, or deeper than the cap
    }
    {
        std::ofstream(file, std::ios::binary | std::ios::trunc).write(text.data(), static_cast<long>(size));
        eng::Prefs prefs(file);
        (void)prefs.GetInt("OpenStage");
        (void)prefs.GetString("PossessionWeapons");
        (void)prefs.GetFloat("SEVolume");
    }
    return 0;
}
