// The game's folders stand in layers: a file may include its own folder or one below it, never one above.
// The stage objects (enemies, gimmicks, the player's side) see the stage only through stage/, and core/
// knows none of the game folders, so the include graph between folders has no cycle.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Lowest first.
constexpr std::array<std::string_view, 10> kLayers = {"engine", "services", "core",     "stage", "screens",
                                                      "player", "enemies",  "gimmicks", "play",  "app"};

// The folder's place in kLayers, higher meaning further up. An unlisted folder gives -1, which is
// never above another, so includes from it are not reported.
int LayerOf(std::string_view folder) {
    for (size_t i = 0; i < kLayers.size(); ++i)
        if (kLayers[i] == folder) return static_cast<int>(i);
    return -1;
}

// An include that breaks the order: the file relative to the scanned root, its line counted from
// 1, and the path as written.
struct UpwardInclude {
    std::string file;
    int line;
    std::string included;
};

/// The path of a line's `#include "folder/..."` (empty for any other line).
std::string IncludedPath(const std::string& line) {
    // Blanks are allowed before the #, after it and after the word, so `# include
    // "play/GameController.h"` gives play/GameController.h. A line that starts with // fails at
    // the first test.
    size_t i = line.find_first_not_of(" \t");
    if (i == std::string::npos || line[i] != '#') return {};
    i = line.find_first_not_of(" \t", i + 1);
    if (i == std::string::npos || line.compare(i, 7, "include") != 0) return {};
    i = line.find_first_not_of(" \t", i + 7);
    // Includes in angle brackets end here and count as no include.
    if (i == std::string::npos || line[i] != '"') return {};
    const size_t end = line.find('"', i + 1);
    return end == std::string::npos ? std::string() : line.substr(i + 1, end - i - 1);
}

std::vector<UpwardInclude> UpwardIncludesUnder(const fs::path& root) {
    std::vector<UpwardInclude> found;
    for (std::string_view folder : kLayers) {
        const fs::path dir = root / folder;
        // A missing folder is skipped, so the scan also works on a small tree that has just a few
        // of the layers.
        if (!fs::is_directory(dir)) continue;
        const int from = LayerOf(folder);
        for (const auto& entry : fs::recursive_directory_iterator(dir)) {
            const std::string ext = entry.path().extension().string();
            if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
            std::ifstream in(entry.path());
            std::string text;
            int lineNo = 0;
            while (std::getline(in, text)) {
                ++lineNo;
                const std::string included = IncludedPath(text);
                const size_t slash = included.find('/');
                // No slash means the line is no include or names a file without a folder, so there
                // is nothing to compare.
                if (slash == std::string::npos) continue;
                // From enemies (6), an include of play (8) is reported and one of core (2) is not.
                if (LayerOf(std::string_view(included).substr(0, slash)) > from)
                    found.push_back({fs::relative(entry.path(), root).string(), lineNo, included});
            }
        }
    }
    return found;
}

TEST(IncludeLayers, NoFolderIncludesOneAboveIt) {
    const std::vector<UpwardInclude> upward = UpwardIncludesUnder(ZOMBIE_SOURCE_DIR);
    for (const UpwardInclude& u : upward)
        ADD_FAILURE() << u.file << ":" << u.line << " includes " << u.included << ", a folder above its own";
    EXPECT_TRUE(upward.empty());
}

TEST(IncludeLayers, AnUpwardIncludeIsFound) {
    // The process id in the name keeps test processes running at the same time out of each other's
    // folder.
    const fs::path root = fs::temp_directory_path() / ("include_layers_" + std::to_string(::getpid()));
    fs::create_directories(root / "enemies");
    fs::create_directories(root / "core");
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // scan reads it.
    std::ofstream(root / "enemies" / "Kind.cpp")
        << "#include \"core/Ok.h\"\n# include \"play/GameController.h\"\n";
    std::ofstream(root / "core" / "State.h") << "// #include \"play/Commented.h\" is not an include\n"
                                             << "  #include \"screens/Widget.h\"\n";
    std::vector<UpwardInclude> upward = UpwardIncludesUnder(root);
    // Removed before the first ASSERT, which would leave the test early and the folder behind.
    fs::remove_all(root);
    ASSERT_EQ(upward.size(), 2u);
    // Sorted by file, so the checks below do not depend on the order of the scan.
    std::sort(upward.begin(), upward.end(), [](const auto& a, const auto& b) { return a.file < b.file; });
    EXPECT_EQ(upward[0].file, "core/State.h");
    // The commented line before it is counted but not reported.
    EXPECT_EQ(upward[0].line, 2);
    EXPECT_EQ(upward[1].file, "enemies/Kind.cpp");
    EXPECT_EQ(upward[1].included, "play/GameController.h");
}

}  // namespace
