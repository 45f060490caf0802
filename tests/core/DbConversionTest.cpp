// The conversion of stored values into row properties: storage type x property kind -> value or failure.
#include <functional>
#include <optional>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "FixtureDb.h"
#include "core/DbData.h"
#include "core/DbQuery.h"
#include "core/MasterDataError.h"

namespace {

using test_fixture::FixtureDb;

// Each getter's result as text: its value, "absent", or "fail".
std::string attempt(const std::function<std::string()>& get) {
    try {
        // Other exception types are not caught here, so they leave the helper and fail the whole
        // test instead of reading as "fail".
        return get();
    } catch (const MasterDataError&) {
        return "fail";
    }
}
// A stream prints six significant digits by default, so 3000000000 as a float gives "3e+09" and
// 3.4028234e38 gives "3.40282e+38"; the expected texts rely on this.
std::string num(double v) {
    std::ostringstream s;
    s << v;
    return s.str();
}
std::string opt(const std::optional<std::string>& v) { return v ? *v : "absent"; }
std::string flag(bool b) { return b ? "true" : "false"; }

struct Row {
    const char* storage;
    // The literal is pasted into the INSERT as it stands, so text values carry their own SQL
    // quotes.
    const char* value;  // SQL literal
    // The position in this array is the property kind and must follow the order of the getters in
    // the test's got array.
    const char* expected[8];
};

// property kinds:         int     float    float(int) text      ==1      >0       !=0      int-or-text
const Row kRows[] = {
    {"INTEGER 12", "12", {"12", "12", "12", "fail", "false", "true", "true", "12"}},
    {"INTEGER 1", "1", {"1", "1", "1", "fail", "true", "true", "true", "1"}},
    {"INTEGER 0", "0", {"0", "0", "0", "fail", "false", "false", "false", "0"}},
    {"INTEGER -2", "-2", {"-2", "-2", "-2", "fail", "false", "false", "true", "-2"}},
    {"INTEGER beyond 32 bits",
     "3000000000",
     {"fail", "3e+09", "fail", "fail", "false", "true", "true", "3000000000"}},
    {"REAL 12.5", "12.5", {"fail", "12.5", "fail", "fail", "fail", "fail", "fail", "fail"}},
    {"REAL beyond float", "-1e39", {"fail", "fail", "fail", "fail", "fail", "fail", "fail", "fail"}},
    {"REAL infinite", "1e400", {"fail", "fail", "fail", "fail", "fail", "fail", "fail", "fail"}},
    {"REAL largest float",
     "3.4028234e38",
     {"fail", "3.40282e+38", "fail", "fail", "fail", "fail", "fail", "fail"}},
    {"TEXT number", "'2.5'", {"fail", "2.5", "fail", "2.5", "fail", "fail", "fail", "2.5"}},
    {"TEXT word", "'abc'", {"fail", "fail", "fail", "abc", "fail", "fail", "fail", "abc"}},
    {"TEXT empty", "''", {"fail", "fail", "fail", "", "fail", "fail", "fail", ""}},
    {"NULL", "NULL", {"fail", "0", "fail", "absent", "fail", "fail", "fail", "absent"}},
    {"BLOB", "x'0102'", {"fail", "fail", "fail", "fail", "fail", "fail", "fail", "fail"}},
};

TEST(DbConversion, StorageTypeByPropertyKind) {
    // Column v is declared without a type, so SQLite keeps each literal's own storage class. With
    // an INTEGER column, '2.5' would be stored as a REAL and the TEXT rows would test something
    // else.
    FixtureDb db("CREATE TABLE conv (id INTEGER, v);");
    int id = 0;
    // The ids count up from 1 in table order, so ORDER BY id returns the rows in step with kRows.
    for (const Row& r : kRows)
        db.Run("INSERT INTO conv VALUES (" + std::to_string(++id) + ", " + r.value + ");");
    MasterDatabase file(db.File());
    DbQuery q(file, "SELECT * FROM conv ORDER BY id", "conv");
    for (const Row& r : kRows) {
        // A missing row ends the test here, because the getters below need a current row.
        ASSERT_TRUE(q.Step());
        const std::string got[8] = {
            attempt([&] { return std::to_string(q.Int("v")); }),
            attempt([&] { return num(q.Float("v")); }),
            attempt([&] { return num(q.FloatFromInt("v")); }),
            attempt([&] { return opt(q.Text("v")); }),
            attempt([&] { return flag(q.FlagEquals1("v")); }),
            attempt([&] { return flag(q.FlagAbove0("v")); }),
            attempt([&] { return flag(q.FlagNot0("v")); }),
            attempt([&] { return opt(q.IntegerOrText("v")); }),
        };
        for (int k = 0; k < 8; ++k) EXPECT_EQ(got[k], r.expected[k]) << r.storage << ", kind " << k;
    }
    // A column the row does not have: floats read 0, texts absent, everything else fails.
    EXPECT_EQ(attempt([&] { return std::to_string(q.Int("nope")); }), "fail");
    // The loop stepped once per row and not past the end, so the query still stands on the BLOB
    // row and these results come from the missing column alone.
    EXPECT_EQ(attempt([&] { return num(q.Float("nope")); }), "0");
    EXPECT_EQ(attempt([&] { return opt(q.Text("nope")); }), "absent");
    EXPECT_EQ(attempt([&] { return flag(q.FlagEquals1("nope")); }), "fail");
}

TEST(DbConversion, FailureNamesTableKeyAndColumn) {
    FixtureDb db(
        test_fixture::Schema(/*loose=*/true) +
        "INSERT INTO m_enemy (enemy_id, prefub_index, hp) VALUES (1, 1, 12.5), (2, 1, 12), (3, 1, NULL);");
    DbData data(db.File());
    // The exception is caught by hand because its fields are checked, which EXPECT_THROW alone
    // does not allow.
    try {
        data.GetEnemyByKey(1);
        ADD_FAILURE() << "an enemy hp of 12.5 must fail";
    } catch (const MasterDataError& e) {
        EXPECT_EQ(e.Table, "m_enemy");
        EXPECT_EQ(e.Key, "enemy_id=1");
        EXPECT_EQ(e.Column, "hp");
        EXPECT_NE(std::string(e.what()).find("m_enemy [enemy_id=1] hp"), std::string::npos) << e.what();
    }
    // A NULL hp fails as well: it is not read as 0, unlike a NULL float in the conversion table
    // above.
    EXPECT_THROW(data.GetEnemyByKey(3), MasterDataError);
}

}  // namespace
