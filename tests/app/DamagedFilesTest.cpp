// The program itself on damaged and hostile files: a copy of the built assets (or a data folder) with one
// file damaged, the game run headless, and what it said and left behind.
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "tests/core/FixtureDb.h"
#include "tests/core/ToolRun.h"

namespace fs = std::filesystem;

namespace {

std::string readText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

/// A JSON array nested n deep.
std::string deep(int n = 100000) {
    return std::string(static_cast<size_t>(n), '[') + std::string(static_cast<size_t>(n), ']');
}

/// text with the first "key": value (an array without nested arrays, a string or a number) replaced by with
/// (the test fails when there is none). Plain string code: GCC 12's <regex> warns under the sanitizers.
std::string replaced(const std::string& text, const std::string& key, const std::string& with) {
    const std::string quotedKey = "\"" + key + "\"";
    size_t at = text.find(quotedKey);
    size_t v = at == std::string::npos ? at : text.find_first_not_of(" \t", at + quotedKey.size());
    if (v != std::string::npos && text[v] == ':') v = text.find_first_not_of(" \t", v + 1);
    size_t end = std::string::npos;
    if (v != std::string::npos) {
        if (text[v] == '[')
            end = text.find(']', v);
        else if (text[v] == '"')
            end = text.find('"', v + 1);
        else
            end = text.find_first_not_of("0123456789", v) - 1;
    }
    EXPECT_NE(end, std::string::npos) << key;
    return end == std::string::npos ? text : text.substr(0, at) + with + text.substr(end + 1);
}

class DamagedFiles : public ::testing::Test {
protected:
    static inline fs::path shared_;  // one copy of the built assets for the suite
    fs::path dir = test_fixture::TempFolder("damaged");
    fs::path data = dir / "data";

    static void SetUpTestSuite() {
        shared_ = test_fixture::TempFolder("damaged-assets");
        fs::copy(ZOMBIE_TEST_ASSETS, shared_, fs::copy_options::recursive);
    }
    static void TearDownTestSuite() { fs::remove_all(shared_); }
    void SetUp() override { fs::create_directories(data); }
    void TearDown() override { fs::remove_all(dir); }

    fs::path assets() const { return shared_; }
    /// Runs the game headless on the assets copy and the data folder; status and everything it printed.
    tool_test::ToolRun play(const std::string& extra = "", int frames = 200) {
        return tool_test::RunTool("zombie", "--headless --frames " + std::to_string(frames) + " --assets " +
                                                assets().string() + " --data-dir " + data.string() +
                                                " --log-level warning " + extra);
    }
    bool asideIn(const fs::path& folder, const std::string& prefix) const {
        for (const auto& e : fs::directory_iterator(folder))
            if (e.path().filename().string().rfind(prefix, 0) == 0) return true;
        return false;
    }
};

/// Puts text in place of a file of the assets copy for as long as it lives, then puts the original back.
class Swap {
public:
    Swap(const fs::path& file, const std::string& text) : file_(file), existed_(fs::exists(file)) {
        if (existed_) original_ = readText(file);
        test_fixture::WriteText(file, text);
    }
    ~Swap() {
        if (existed_)
            test_fixture::WriteText(file_, original_);
        else
            fs::remove(file_);
    }
    Swap(const Swap&) = delete;
    Swap& operator=(const Swap&) = delete;

private:
    fs::path file_;
    bool existed_;
    std::string original_;
};

TEST_F(DamagedFiles, AValueNestedAHundredThousandDeepIsANamedErrorAndTheGameStarts) {
    const fs::path res = assets() / "resources";
    struct Case {
        std::string name;
        fs::path file;                                   // in the assets copy or the data folder
        std::function<std::string(std::string)> damage;  // from the file's text ("" when there is none)
        std::string said;                                // besides the file's name
        std::string args = "";
        /// What the damaged file is afterwards: "kept" (left as given), "aside" (moved or copied aside).
        std::string after = "kept";
    };
    const std::string nested = "nested deeper than 512 levels";
    const std::vector<Case> cases = {
        {"a scene's field", res / "Scenes/Title.json",
         [](std::string t) { return replaced(t, "anchorMin", "\"anchorMin\": " + deep()); }, nested},
        {"a template's field", res / "Templates/S5/Enemies/Enemy.json",
         [](std::string t) { return replaced(t, "size", "\"size\": " + deep()); }, nested,
         "--start-stage 1-1"},
        {"a sprite sidecar", res / "Sprites/Title/Background.json",
         [](std::string) { return "{\"pivot\": " + deep() + "}"; }, nested},
        {"the platform settings", res / "Settings/Platform.json",
         [](std::string t) { return replaced(t, "replyDelayMs", "\"replyDelayMs\": " + deep()); }, nested},
        {"the ad ids", res / "Settings/Ads.json",
         [](std::string t) { return replaced(t, "TopBanner", "\"TopBanner\": " + deep()); }, nested,
         "--start-stage 1-1"},
        {"the network time settings", res / "Settings/NetworkTime.json",
         [](std::string) { return "{\"timeoutMs\": " + deep() + "}"; }, nested},
        {"the store", data / "prefs.json",
         [](std::string) {
             return "{\"format\":1,\"int\":{\"OpenStage\":23,\"Deep\":" + deep() +
                    "},\"string\":{\"UserExp\":\"1f4\"}}";
         },
         "\"Deep\"", "", "aside"},
        {"the data folder's platform script", data / "platform.json",
         [](std::string) { return "{\"banner\": {\"replyDelayMs\": " + deep() + "}}"; }, nested},
        {"the data folder's network time", data / "networktime.json",
         [](std::string) { return "{\"timeoutMs\": " + deep() + "}"; }, nested},
        {"the leaderboard stand-in's scores", data / "leaderboards.json",
         [](std::string) { return "{\"board\": " + deep() + "}"; }, nested, "", "aside"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(data);
        fs::create_directories(data);
        const std::string text = c.damage(fs::exists(c.file) ? readText(c.file) : "");
        Swap swap(c.file, text);
        tool_test::ToolRun r = play(c.args);
        EXPECT_EQ(r.status, 0) << r.output.substr(0, 4000);  // a stack overflow ends in a signal
        EXPECT_NE(r.output.find(c.said), std::string::npos) << r.output.substr(0, 4000);
        EXPECT_NE(r.output.find(c.file.filename().string()), std::string::npos) << r.output.substr(0, 4000);
        EXPECT_LT(r.output.size(), 200000u) << "a message quotes the whole value";
        if (c.after == "kept") {
            EXPECT_EQ(readText(c.file), text) << "the game changed a file it could not read";
        } else {
            EXPECT_TRUE(asideIn(c.file.parent_path(), c.file.filename().string() + ".corrupt-"));
        }
    }
    // The store lost its deep key only: its progress was kept and saved again.
    {
        fs::remove_all(data);
        fs::create_directories(data);
        test_fixture::WriteText(data / "prefs.json", "{\"format\":1,\"int\":{\"OpenStage\":23,\"Deep\":" +
                                                         deep() + "},\"string\":{\"UserExp\":\"1f4\"}}");
        ASSERT_EQ(play().status, 0);
        const std::string stored = readText(data / "prefs.json");
        EXPECT_NE(stored.find("\"OpenStage\": 23"), std::string::npos) << stored.substr(0, 400);
        EXPECT_EQ(stored.find("Deep"), std::string::npos) << stored.substr(0, 400);
    }
}

}  // namespace

namespace {

/// Runs SQL on the master data of the assets copy.
void execOn(const fs::path& db, const std::string& sql) { test_fixture::Exec(db, sql); }

TEST_F(DamagedFiles, AMasterDataNumberBeyondFloatIsReportedSkippedAndNeverAborts) {
    const fs::path db = assets() / "MasterData_Japanese.db";
    const std::string original = readText(db);
    struct Case {
        const char* table;
        const char* column;
        const char* value;
        const char* row;    // a WHERE clause picking one row the run meets
        const char* stage;  // where it is met
    };
    const char* firstOf11 =
        "rowid = (SELECT min(rowid) FROM %T WHERE area_id = 1 AND stage_id = 1 AND scene_id = 1)";
    const Case cases[] = {
        {"m_gimmick", "scene_anchor_min_x", "1e39", firstOf11, "1-1"},
        {"m_gimmick", "scene_anchor_max_y", "-1e39", firstOf11, "1-1"},
        {"m_parts", "scene_anchor_min_x", "1e400", firstOf11, "1-1"},
        {"m_parts", "scene_anchor_max_y", "-1e400", firstOf11, "1-1"},
        {"m_pop_enemy", "scale", "1e400", firstOf11, "1-1"},
        {"m_player", "speed_magnification", "1e39", "player_id = 1", "1-1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.table) + "." + c.column + " = " + c.value);
        test_fixture::WriteText(db, original);
        std::string where = c.row;
        if (size_t t = where.find("%T"); t != std::string::npos) where.replace(t, 2, c.table);
        execOn(db,
               std::string("UPDATE ") + c.table + " SET " + c.column + " = " + c.value + " WHERE " + where);

        // The data check names table, key and column.
        tool_test::ToolRun check = tool_test::RunTool("zombie", "--check-data --assets " + assets().string());
        // "problem: TABLE [key columns] COLUMN: a number within float range is required"
        const std::string head = std::string("problem: ") + c.table + " [";
        const std::string tail = std::string("] ") + c.column + ": a number within float range is required";
        bool named = false;
        for (size_t at = check.output.find(head); at != std::string::npos && !named;
             at = check.output.find(head, at + 1)) {
            const size_t close = check.output.find(']', at + head.size());
            named = close != std::string::npos && check.output.compare(close, tail.size(), tail) == 0;
        }
        EXPECT_TRUE(named) << check.output;

        // The game skips the row with a log and plays on.
        fs::remove_all(data);
        fs::create_directories(data);
        tool_test::ToolRun run = play(std::string("--start-stage ") + c.stage, 150);
        EXPECT_EQ(run.status, 0) << run.output.substr(0, 4000);  // Box2D's assertions abort
        EXPECT_NE(run.output.find(std::string(c.table) + " ["), std::string::npos)
            << run.output.substr(0, 4000);
        EXPECT_NE(run.output.find(c.column), std::string::npos) << run.output.substr(0, 4000);
    }
    test_fixture::WriteText(db, original);
}

}  // namespace
