/*
 * Opens the SQLite file on first use, runs one prepared statement per DbQuery and reads the cells
 * of the current row by column name. The order is construct, Bind, then Step until it returns
 * false; the readers are meaningful only after a Step that returned true. SQLite's own failures
 * become SqliteException, while a cell of the wrong kind goes through Fail, which adds table, row
 * key and column. Integer reads are strict, whereas float and text reads accept a missing column
 * or NULL.
 */
#include "core/DbQuery.h"

#include <sqlite3.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>

#include "core/DbListParsers.h"
#include "core/MasterDataError.h"

namespace {
// "text" with its quotes, built by appending (a string prefixed to a temporary trips a false GCC warning).
std::string quoted(const unsigned char* text) {
    std::string s = "\"";
    s.append(text ? reinterpret_cast<const char*>(text) : "");
    s += '"';
    return s;
}
}  // namespace

MasterDatabase::MasterDatabase(std::filesystem::path file) : file_(std::move(file)) {}

// Every DbQuery on this connection must be gone by now: sqlite3_close refuses with SQLITE_BUSY
// while a statement is not finalized.
MasterDatabase::~MasterDatabase() {
    if (db_) sqlite3_close(db_);
}

sqlite3* MasterDatabase::Handle() {
    if (db_) return db_;
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(file_.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    if (rc != SQLITE_OK) {
        // A failed open usually still yields a handle, which holds the message and must be closed.
        // The message is copied first because closing frees it. db_ stays null, so the next call
        // tries again.
        std::string msg = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
        if (db) sqlite3_close(db);
        throw SqliteException("cannot open the master data " + file_.string() + ": " + msg);
    }
    db_ = db;
    return db_;
}

DbQuery::DbQuery(MasterDatabase& db, std::string_view sql, std::string table)
    : db_(db), table_(std::move(table)) {
    sqlite3* handle = db_.Handle();
    // The length is passed because a string_view need not end in a zero byte. When the constructor
    // throws, the destructor does not run, but a failed prepare leaves no statement to finalize.
    if (sqlite3_prepare_v2(handle, sql.data(), static_cast<int>(sql.size()), &stmt_, nullptr) != SQLITE_OK) {
        std::string msg = sqlite3_errmsg(handle);
        stmt_ = nullptr;
        throw SqliteException("master data " + db_.File().string() + ", " + table_ + ": " + msg + " in \"" +
                              std::string(sql) + "\"");
    }
    int n = sqlite3_column_count(stmt_);
    names_.reserve(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        const char* name = sqlite3_column_name(stmt_, i);
        names_.emplace_back(name ? name : "");
    }
}

DbQuery::~DbQuery() {
    if (stmt_) sqlite3_finalize(stmt_);
}

// Indexes start at 1, as SQLite counts them. Bind before the first Step: SQLite refuses to bind on
// a statement that is already running.
DbQuery& DbQuery::Bind(int index, int64_t value) {
    if (sqlite3_bind_int64(stmt_, index, value) != SQLITE_OK)
        throw SqliteException("master data " + table_ + ": cannot bind parameter " + std::to_string(index) +
                              ": " + sqlite3_errmsg(db_.Handle()));
    return *this;
}

bool DbQuery::Step() {
    // The key belongs to one row; clearing it keeps an error in the next row from naming the
    // previous one.
    key_.clear();
    int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    throw SqliteException("master data " + db_.File().string() + ", " + table_ + ": " +
                          sqlite3_errmsg(db_.Handle()));
}

// Names must match exactly, including case; if two result columns share a name, the first is used.
int DbQuery::columnIndex(std::string_view column) const {
    for (size_t i = 0; i < names_.size(); ++i)
        if (names_[i] == column) return static_cast<int>(i);
    return -1;
}

int DbQuery::requireColumn(std::string_view column) const {
    int i = columnIndex(column);
    if (i < 0) Fail(column, "the column is missing");
    return i;
}

std::string DbQuery::describeValue(int i) const {
    switch (sqlite3_column_type(stmt_, i)) {
        case SQLITE_INTEGER:
            return "INTEGER " + std::to_string(sqlite3_column_int64(stmt_, i));
        case SQLITE_FLOAT: {
            char text[32];
            std::snprintf(text, sizeof text, "%.9g", sqlite3_column_double(stmt_, i));
            return std::string("REAL ") + text;
        }
        case SQLITE_TEXT: {
            const unsigned char* t = sqlite3_column_text(stmt_, i);
            return "TEXT " + quoted(t);
        }
        case SQLITE_BLOB:
            return "BLOB";
        default:
            return "NULL";
    }
}

// Always throws; readers such as Float and Text rely on this where no return follows the call.
void DbQuery::Fail(std::string_view column, const std::string& problem) const {
    throw MasterDataError(table_, key_, std::string(column), problem);
}

int64_t DbQuery::Int64(std::string_view column) const {
    int i = requireColumn(column);
    // The stored type is tested first because SQLite would otherwise convert silently, reading
    // NULL as 0 and the text "12x" as 12. A REAL 3.0 is refused as well.
    if (sqlite3_column_type(stmt_, i) != SQLITE_INTEGER)
        Fail(column, "an integer is required, found " + describeValue(i));
    return sqlite3_column_int64(stmt_, i);
}

int DbQuery::Int(std::string_view column) const {
    int64_t v = Int64(column);
    // Compared in 64 bits before the cast, which would turn 3000000000 into -1294967296.
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
        Fail(column, "the integer " + std::to_string(v) + " does not fit 32 bits");
    return static_cast<int>(v);
}

// A missing column and NULL both read as 0, so a caller that must tell NULL from a stored 0 needs
// IsNull.
float DbQuery::Float(std::string_view column) const {
    int i = columnIndex(column);
    if (i < 0) return 0.0f;
    switch (sqlite3_column_type(stmt_, i)) {
        case SQLITE_NULL:
            return 0.0f;
        case SQLITE_INTEGER:
            return static_cast<float>(sqlite3_column_int64(stmt_, i));
        case SQLITE_FLOAT: {
            // An infinity (1e400 in the text) or a number no float holds would reach the physics as inf.
            const double d = sqlite3_column_double(stmt_, i);
            // Written as a negated <= so that NaN, for which every comparison is false, is refused
            // too.
            if (!(std::fabs(d) <= static_cast<double>(std::numeric_limits<float>::max())))
                Fail(column, "a number within float range is required, found " + describeValue(i));
            return static_cast<float>(d);
        }
        case SQLITE_TEXT: {
            const unsigned char* t = sqlite3_column_text(stmt_, i);
            std::string text = t ? reinterpret_cast<const char*>(t) : "";
            // Text follows the list parsers' grammar: "2.5" is read, but "1e3" fails.
            if (auto f = db_lists::ParseFloat(text)) return *f;
            Fail(column, "a number is required, found " + describeValue(i));
        }
        default:
            Fail(column, "a number is required, found " + describeValue(i));
    }
}

bool DbQuery::IsNull(std::string_view column) const {
    int i = columnIndex(column);
    return i >= 0 && sqlite3_column_type(stmt_, i) == SQLITE_NULL;
}

// Goes through Int, so NULL, REAL or a missing column throws here, unlike in Float. Above 16777216
// not every integer has an exact float: 16777217 becomes 16777216.
float DbQuery::FloatFromInt(std::string_view column) const { return static_cast<float>(Int(column)); }

std::optional<std::string> DbQuery::Text(std::string_view column) const {
    int i = columnIndex(column);
    if (i < 0) return std::nullopt;
    switch (sqlite3_column_type(stmt_, i)) {
        case SQLITE_NULL:
            return std::nullopt;
        case SQLITE_TEXT: {
            const unsigned char* t = sqlite3_column_text(stmt_, i);
            // The byte count is asked for after the text, so it describes the UTF-8 form just
            // returned. The copy is needed because SQLite's pointer does not outlast the next
            // Step.
            int n = sqlite3_column_bytes(stmt_, i);
            return std::string(reinterpret_cast<const char*>(t), static_cast<size_t>(n));
        }
        default:
            Fail(column, "a text is required, found " + describeValue(i));
    }
}

// An integer cell 12 gives "12"; all other types follow the rules of Text, so REAL and BLOB fail
// and NULL gives nullopt.
std::optional<std::string> DbQuery::IntegerOrText(std::string_view column) const {
    int i = columnIndex(column);
    if (i < 0) return std::nullopt;
    if (sqlite3_column_type(stmt_, i) == SQLITE_INTEGER)
        return std::to_string(sqlite3_column_int64(stmt_, i));
    return Text(column);
}

// Does not call Fail, even for a missing column, so a row can be described whatever its cells
// hold. Quotes keep the text "7" apart from the integer 7.
std::string DbQuery::RawValue(std::string_view column) const {
    int i = columnIndex(column);
    if (i < 0) return "missing";
    switch (sqlite3_column_type(stmt_, i)) {
        case SQLITE_INTEGER:
            return std::to_string(sqlite3_column_int64(stmt_, i));
        case SQLITE_FLOAT:
            return std::to_string(sqlite3_column_double(stmt_, i));
        case SQLITE_TEXT: {
            const unsigned char* t = sqlite3_column_text(stmt_, i);
            return quoted(t);
        }
        case SQLITE_BLOB:
            return "BLOB";
        default:
            return "NULL";
    }
}

// For area_id and stage_id holding 1 and 2 the result is "area_id=1, stage_id=2"; an empty column
// list gives an empty key.
std::string DbQuery::KeyOf(const std::vector<std::string_view>& columns) const {
    std::string key;
    for (std::string_view c : columns) {
        if (!key.empty()) key += ", ";
        key += std::string(c) + "=" + RawValue(c);
    }
    return key;
}
