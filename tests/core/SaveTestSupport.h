#pragma once
// Test support of the persisted store: a small master-data file built from the game's own schema
// (assets/masterdata/00_schema.sql) with rows chosen for the tests, the game-wide state as SaveData sees it,
// and a fixture running the real engine headless (fake clock, fresh data folder) around one SaveData.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "core/DbData.h"
#include "core/IAppDataView.h"
#include "core/SaveData.h"
#include "engine/app/HeadlessHarness.h"
#include "engine/core/Clock.h"
#include "engine/prefs/Prefs.h"

namespace save_test {

namespace fs = std::filesystem;

/// Builds a master-data file: the real schema, then rows. A row gives only the columns a test cares about;
/// every other NOT NULL column is 0 (or '' for text).
class MasterDataBuilder {
public:
    explicit MasterDataBuilder(fs::path file) : file_(std::move(file)) {
        fs::remove(file_);
        if (sqlite3_open(file_.string().c_str(), &db_) != SQLITE_OK)
            throw std::runtime_error("cannot create " + file_.string());
        std::ifstream in(fs::path(ZOMBIE_SOURCE_DIR) / "assets/masterdata/00_schema.sql");
        std::stringstream schema;
        schema << in.rdbuf();
        exec("PRAGMA journal_mode = MEMORY; PRAGMA synchronous = OFF; BEGIN;");
        exec(schema.str());
    }
    ~MasterDataBuilder() {
        sqlite3_exec(db_, "COMMIT;", nullptr, nullptr, nullptr);
        sqlite3_close(db_);
    }
    MasterDataBuilder(const MasterDataBuilder&) = delete;
    MasterDataBuilder& operator=(const MasterDataBuilder&) = delete;

    using Row = std::map<std::string, std::string>;  ///< column -> SQL literal

    MasterDataBuilder& Insert(const std::string& table, const Row& given) {
        std::string cols, vals;
        for (const auto& [name, type, notNull] : columns(table)) {
            std::string v;
            if (auto it = given.find(name); it != given.end())
                v = it->second;
            else if (notNull)
                v = type == "TEXT" ? "''" : "0";
            else
                continue;
            cols += (cols.empty() ? "" : ", ") + name;
            vals += (vals.empty() ? "" : ", ") + v;
        }
        exec("INSERT INTO " + table + " (" + cols + ") VALUES (" + vals + ")");
        return *this;
    }

    const fs::path& File() const { return file_; }

private:
    struct Column {
        std::string name, type;
        bool notNull;
    };
    std::vector<Column> columns(const std::string& table) {
        std::vector<Column> out;
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db_, ("PRAGMA table_info(" + table + ")").c_str(), -1, &st, nullptr);
        while (sqlite3_step(st) == SQLITE_ROW)
            out.push_back({reinterpret_cast<const char*>(sqlite3_column_text(st, 1)),
                           reinterpret_cast<const char*>(sqlite3_column_text(st, 2)),
                           sqlite3_column_int(st, 3) != 0});
        sqlite3_finalize(st);
        if (out.empty()) throw std::runtime_error("no table " + table);
        return out;
    }
    void exec(const std::string& sql) {
        char* err = nullptr;
        if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &err) != SQLITE_OK) {
            std::string msg = err ? err : "?";
            sqlite3_free(err);
            throw std::runtime_error("fixture SQL failed: " + msg + " in: " + sql.substr(0, 200));
        }
    }

    fs::path file_;
    sqlite3* db_ = nullptr;
};

/// Weapon ids of the fixture.
enum FixtureWeapon {
    Bat = 1,            // proximity, the first default weapon
    Slingshot = 2,      // shooting, unlimited stock, the second default weapon
    BrokenBat = 3,      // what a worn weapon turns into (script type 8)
    Hammer = 5,         // breaks: never below 2 uses, always from 2 uses on
    Pipe = 6,           // breaks at 50 % below 10 uses
    MachineGun = 7,     // at most 3 owned; unlimited stock given with the first copy
    Extinguisher = 12,  // consumable
    Bomb = 16,          // consumable
    Potion = 32,        // the default potion
    BigPotion = 33,
};

/// The fixture's master data. Areas 1..7 have stages 1..4 and the boss stage 0; the event area 8 (no m_area
/// row) has stages 1..eventStages. recipes rows of m_synthesis.
inline fs::path BuildMasterData(const fs::path& file, int eventStages = 1, int recipes = 31) {
    MasterDataBuilder b(file);
    for (int a = 1; a <= 7; ++a) {
        b.Insert("m_area", {{"area_id", std::to_string(a)}});
        for (int s = 0; s <= 4; ++s)
            b.Insert("m_stage", {{"area_id", std::to_string(a)},
                                 {"stage_id", std::to_string(s)},
                                 {"scroll_type", "1"},
                                 {"pattern_count", "1"},
                                 {"display_tutorial", std::to_string(s == 2 ? 3 : -1)}});
    }
    for (int s = 1; s <= eventStages; ++s)
        b.Insert("m_stage", {{"area_id", "8"},
                             {"stage_id", std::to_string(s)},
                             {"scroll_type", "1"},
                             {"pattern_count", "1"},
                             {"display_tutorial", "-1"}});
    b.Insert("m_player", {{"player_id", "1"}, {"default_flag", "1"}, {"hp_magnification", "1.0"}});
    b.Insert("m_player", {{"player_id", "2"}, {"default_flag", "0"}, {"hp_magnification", "1.15"}});
    b.Insert("m_player", {{"player_id", "3"}, {"default_flag", "1"}, {"hp_magnification", "0.8"}});
    b.Insert("m_lv", {{"lv", "1"},
                      {"lv_up_exp", "100"},
                      {"hp", "200"},
                      {"stamina", "300"},
                      {"login_bonus_magnification", "1.5"}});
    b.Insert("m_lv", {{"lv", "2"},
                      {"lv_up_exp", "0"},
                      {"hp", "220"},
                      {"stamina", "320"},
                      {"login_bonus_magnification", "2.0"}});
    struct W {
        int id, order, max, type, script;
    };
    for (W w : {W{Bat, 20, 99, 1, 1}, W{Slingshot, 10, 99, 4, 2}, W{BrokenBat, 90, 99, 3, 8},
                W{Hammer, 30, 99, 1, 1}, W{Pipe, 31, 99, 1, 1}, W{MachineGun, 35, 3, 4, 4},
                W{Extinguisher, 40, 5, 6, 9}, W{Bomb, 41, 5, 5, 10}, W{Potion, 50, 99, 2, 11},
                W{BigPotion, 51, 99, 2, 11}})
        b.Insert("m_weapon", {{"weapon_id", std::to_string(w.id)},
                              {"display_order", std::to_string(w.order)},
                              {"max_count", std::to_string(w.max)},
                              {"type", std::to_string(w.type)},
                              {"script_type", std::to_string(w.script)},
                              {"exp", "10"}});
    for (auto [id, max] : std::vector<std::pair<int, int>>{{Bat, 99},
                                                           {Slingshot, -1},
                                                           {MachineGun, -1},
                                                           {Extinguisher, 30},
                                                           {Bomb, 30},
                                                           {Potion, 30},
                                                           {BigPotion, 30}})
        b.Insert("m_bullet", {{"weapon_id", std::to_string(id)}, {"max_count", std::to_string(max)}});
    auto broke = [&](int id, int useCount, int probability, int after) {
        b.Insert("m_weapon_broke_probability", {{"weapon_id", std::to_string(id)},
                                                {"use_count", std::to_string(useCount)},
                                                {"broke_probability", std::to_string(probability)},
                                                {"broked_after_weapon_id", std::to_string(after)}});
    };
    broke(Hammer, 2, 0, BrokenBat);
    broke(Hammer, 4, 100, BrokenBat);
    broke(Pipe, 10, 50, BrokenBat);
    for (int r = 1; r <= recipes; ++r)
        b.Insert("m_synthesis", {{"recipe_id", std::to_string(r)}, {"display_order", std::to_string(r)}});
    auto bonus = [&](int id, int day, int probability, int count) {
        b.Insert("m_login_bonus", {{"weapon_id", std::to_string(id)},
                                   {"login_after_day", std::to_string(day)},
                                   {"login_bonus_probability", std::to_string(probability)},
                                   {"login_bonus_base_count", std::to_string(count)}});
    };
    bonus(Bat, 1, 70, 100);
    bonus(Slingshot, 1, 30, 50);
    bonus(Potion, 2, 10, 10);
    bonus(99, 3, 10, 1);  // a weapon nobody owns: day 3 has no candidate
    bonus(Potion, 4, 5, 7);
    return file;
}

/// The game-wide state as the store sees it: level row, maximum hit points from the master data, and a
/// network clock that follows the device clock unless a test sets it.
class FakeAppData : public IAppDataView {
public:
    explicit FakeAppData(DbData& db) : db_(db) { SetLevel(1); }
    void SetLevel(int lv) { lvData_ = db_.GetLvDataByKey(lv).value(); }
    const LvEntity& LvData() override { return lvData_; }
    int GetMaxHp(int playerId, std::optional<int> lv) override {
        int hp = lv ? db_.GetLvDataByKey(*lv).value().Hp : lvData_.Hp;
        return db_.PlayerList().At(playerId).MaxHpAt(hp);
    }
    Timer::TimePoint NetworkTime() override {
        return networkTime ? *networkTime : eng::Clock::Device().NowMs();
    }
    void SendCirclingRankScore(int circlingRank) override { sentRanks.push_back(circlingRank); }

    std::optional<Timer::TimePoint> networkTime;
    std::vector<int> sentRanks;

private:
    DbData& db_;
    LvEntity lvData_;
};

/// The engine headless around one store, on a fixture master data built per test.
class SaveFixture : public ::testing::Test {
protected:
    explicit SaveFixture(int eventStages = 1, int recipes = 31)
        : eventStages_(eventStages), recipes_(recipes) {}

    void SetUp() override {
        eng::EngineOptions opts;
        opts.seed = 12345;
        harness = std::make_unique<eng::HeadlessHarness>(ZOMBIE_TEST_ASSETS, opts);
        db = std::make_unique<DbData>(
            BuildMasterData(harness->dataDir() / "fixture.db", eventStages_, recipes_));
        app = std::make_unique<FakeAppData>(*db);
        save = std::make_unique<SaveData>(*db, *app);
    }
    void TearDown() override {
        save.reset();
        app.reset();
        db.reset();
        harness.reset();
    }

    /// A new SaveData on the same store (what the next start of the game reads, minus the flush).
    SaveData& Reload() {
        save = std::make_unique<SaveData>(*db, *app);
        return *save;
    }
    /// Reopens the store's file: only what was flushed survives.
    SaveData& Restart() {
        eng::Prefs::SetInstance(std::make_unique<eng::Prefs>(eng::Prefs::Instance().file()));
        return Reload();
    }
    static eng::Prefs& Store() { return eng::Prefs::Instance(); }

    std::unique_ptr<eng::HeadlessHarness> harness;
    std::unique_ptr<DbData> db;
    std::unique_ptr<FakeAppData> app;
    std::unique_ptr<SaveData> save;

private:
    int eventStages_, recipes_;
};

}  // namespace save_test
