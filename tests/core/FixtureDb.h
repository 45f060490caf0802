#pragma once
// Small master-data files for tests: written from SQL text into a fresh temporary folder, removed with
// the fixture. Tables made here are not STRICT, so any storage type can be put into any column.
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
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

/// text with every `from` replaced by `to`, left to right.
inline std::string ReplaceAll(std::string text, const std::string& from, const std::string& to) {
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

/// sql without its CHECK (...) constraints (a constraint holds at most one level of parentheses).
inline std::string WithoutChecks(std::string sql) {
    const std::string check = "CHECK (";
    for (size_t at = sql.find(check); at != std::string::npos; at = sql.find(check, at)) {
        size_t end = at + check.size();  // one past the closing parenthesis once depth is back to 0
        int depth = 1;
        while (depth > 0 && depth < 3 && end < sql.size()) {
            if (sql[end] == '(') ++depth;
            if (sql[end] == ')') --depth;
            ++end;
        }
        if (depth == 0)
            sql.erase(at, end - at);
        else
            ++at;  // unclosed or nested deeper: left as it is
    }
    return sql;
}

/// sql without its table keys: a PRIMARY KEY (...) on a line of its own goes, with the first comma of the
/// line before it (the rest of that line stays).
inline std::string WithoutTableKeys(std::string sql) {
    const std::string key = "PRIMARY KEY (";
    size_t from = 0, done = 0;  // where the next search starts; the text before done is written
    for (size_t at; (at = sql.find(key, from)) != std::string::npos;) {
        from = at + 1;
        const size_t lastWord = at == 0 ? std::string::npos : sql.find_last_not_of(" \t\n\v\f\r", at - 1);
        if (lastWord == std::string::npos || lastWord < done) continue;
        const size_t newline = sql.find('\n', lastWord);
        const size_t lineStart = std::max(done, sql.rfind('\n', lastWord) + 1);  // npos + 1: the first line
        const size_t comma = sql.find(',', lineStart);
        const size_t close = sql.find(')', at + key.size());
        if (newline > at || comma > lastWord || close == std::string::npos) continue;
        const std::string rest = sql.substr(comma + 1, newline - comma - 1);
        sql.replace(comma, close + 1 - comma, rest);
        from = done = comma + rest.size();
    }
    return sql;
}

/// The game's schema with a default of 0 for every NOT NULL column, so a test inserts only the columns it
/// cares about. loose: without STRICT, keys, NOT NULL and CHECKs, so any value fits any column.
inline std::string Schema(bool loose = false) {
    std::string sql = ReadText(MasterDataSources() / "00_schema.sql");
    if (!loose) return ReplaceAll(sql, "NOT NULL", "NOT NULL DEFAULT 0");
    sql = ReplaceAll(sql, ") STRICT;", ");");
    sql = WithoutTableKeys(WithoutChecks(sql));
    sql = ReplaceAll(sql, "PRIMARY KEY", "");
    return ReplaceAll(sql, "NOT NULL", "");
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
