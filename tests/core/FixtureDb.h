#pragma once
// Small master-data files for tests: written from SQL text into a fresh temporary folder, removed with
// the fixture. Tables made here are not STRICT, so any storage type can be put into any column.
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace test_fixture {

inline std::filesystem::path TempFolder(const std::string& name) {
    static std::atomic<int> serial{0};
    auto dir = std::filesystem::temp_directory_path() /
               ("zombie-core-" + name + "-" + std::to_string(::getpid()) + "-" + std::to_string(serial++));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

/// Runs SQL on a file (created when missing); fails the test on an error.
inline void Exec(const std::filesystem::path& file, const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    sqlite3_exec(db, "PRAGMA synchronous=OFF; PRAGMA journal_mode=MEMORY;", nullptr, nullptr, nullptr);
    char* error = nullptr;
    int rc = sqlite3_exec(db, ("BEGIN;" + sql + ";COMMIT;").c_str(), nullptr, nullptr, &error);
    std::string message = error ? error : "";
    sqlite3_free(error);
    sqlite3_close(db);
    ASSERT_EQ(rc, SQLITE_OK) << message << "\n" << sql;
}

inline void WriteText(const std::filesystem::path& file, const std::string& text) {
    std::ofstream out(file, std::ios::binary);
    out << text;
}

/// A temporary folder with one database file in it.
class FixtureDb {
public:
    explicit FixtureDb(const std::string& sql = "", const std::string& name = "db")
        : dir_(TempFolder(name)), file_(dir_ / "MasterData_Japanese.db") {
        if (!sql.empty()) Exec(file_, sql);
    }
    ~FixtureDb() {
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    FixtureDb(const FixtureDb&) = delete;
    FixtureDb& operator=(const FixtureDb&) = delete;

    const std::filesystem::path& File() const { return file_; }
    const std::filesystem::path& Dir() const { return dir_; }
    void Run(const std::string& sql) const { Exec(file_, sql); }

private:
    std::filesystem::path dir_, file_;
};

inline std::string ReadText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

inline std::filesystem::path MasterDataSources() {
    return std::filesystem::path(ZOMBIE_SOURCE_DIR) / "assets/masterdata";
}

/// The game's schema with a default of 0 for every NOT NULL column, so a test inserts only the columns it
/// cares about. loose: without STRICT, keys, NOT NULL and CHECKs, so any value fits any column.
inline std::string Schema(bool loose = false) {
    std::string sql = ReadText(MasterDataSources() / "00_schema.sql");
    if (!loose) return std::regex_replace(sql, std::regex("NOT NULL"), "NOT NULL DEFAULT 0");
    sql = std::regex_replace(sql, std::regex("\\) STRICT;"), ");");
    sql = std::regex_replace(sql, std::regex("CHECK \\((?:[^()]|\\([^()]*\\))*\\)"), "");
    sql = std::regex_replace(sql, std::regex(",([^\\n]*)\\n\\s*PRIMARY KEY \\([^)]*\\)"), "$1");
    sql = std::regex_replace(sql, std::regex("PRIMARY KEY"), "");
    return std::regex_replace(sql, std::regex("NOT NULL"), "");
}

/// Every content file of the shipped master data, in build order.
inline std::string ContentSql() {
    std::vector<std::filesystem::path> files;
    for (const auto& e : std::filesystem::directory_iterator(MasterDataSources()))
        if (e.path().extension() == ".sql" && e.path().filename() != "00_schema.sql")
            files.push_back(e.path());
    std::sort(files.begin(), files.end());
    std::string sql;
    for (const auto& f : files) sql += ReadText(f) + "\n";
    return sql;
}

/// The built master-data file the game ships.
inline std::filesystem::path ShippedDb() {
    return std::filesystem::path(ZOMBIE_TEST_ASSETS) / "MasterData_Japanese.db";
}

}  // namespace test_fixture
