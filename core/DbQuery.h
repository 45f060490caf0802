#pragma once
// The read-only SQLite access under DbData: one connection to the master-data file and a statement whose
// current row is read column by column with the game's conversion rules. Values only ever reach a
// statement as bound integers.
#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

/// One read-only connection to a master-data file, opened on first use and kept.
class MasterDatabase {
public:
    explicit MasterDatabase(std::filesystem::path file);
    ~MasterDatabase();
    MasterDatabase(const MasterDatabase&) = delete;
    MasterDatabase& operator=(const MasterDatabase&) = delete;

    /// The open connection; throws SqliteException naming the file when it cannot be opened.
    sqlite3* Handle();
    const std::filesystem::path& File() const { return file_; }

private:
    std::filesystem::path file_;
    sqlite3* db_ = nullptr;
};

/// A prepared statement over one table and the typed reading of its current row. Conversion failures
/// throw MasterDataError naming table, key (set by the reader with SetKey) and column.
class DbQuery {
public:
    DbQuery(MasterDatabase& db, std::string_view sql, std::string table);
    ~DbQuery();
    DbQuery(const DbQuery&) = delete;
    DbQuery& operator=(const DbQuery&) = delete;

    /// Binds an integer to the 1-based parameter index.
    DbQuery& Bind(int index, int64_t value);
    /// Moves to the next row; false when there is none. Throws SqliteException on an error.
    bool Step();

    const std::string& Table() const { return table_; }
    const std::string& Key() const { return key_; }
    /// Names the current row in error messages, e.g. "weapon_id=3".
    void SetKey(std::string key) { key_ = std::move(key); }
    bool HasColumn(std::string_view column) const { return columnIndex(column) >= 0; }
    /// The current row holds NULL in that column (false for a missing column).
    bool IsNull(std::string_view column) const;
    const std::vector<std::string>& ColumnNames() const { return names_; }

    /// INTEGER only, within 32 bits.
    int Int(std::string_view column) const;
    /// INTEGER only (64 bits).
    int64_t Int64(std::string_view column) const;
    /// A float column: INTEGER, REAL or TEXT holding a decimal number; NULL or a missing column gives 0.
    float Float(std::string_view column) const;
    /// A float read from an integer column: INTEGER only.
    float FloatFromInt(std::string_view column) const;
    /// TEXT, or NULL (and a missing column) as absent.
    std::optional<std::string> Text(std::string_view column) const;
    /// Flags: INTEGER only; true when == 1, > 0 or != 0.
    bool FlagEquals1(std::string_view column) const { return Int64(column) == 1; }
    bool FlagAbove0(std::string_view column) const { return Int64(column) > 0; }
    bool FlagNot0(std::string_view column) const { return Int64(column) != 0; }
    /// A list column that may also hold a plain integer: NULL as absent, INTEGER as its decimal text.
    std::optional<std::string> IntegerOrText(std::string_view column) const;

    /// The raw value of a column as short text for messages ("3", "NULL", "missing"); never throws.
    std::string RawValue(std::string_view column) const;
    /// "area_id=1, stage_id=2" from the raw values of the key columns.
    std::string KeyOf(const std::vector<std::string_view>& columns) const;
    std::string KeyOf(std::initializer_list<std::string_view> columns) const {
        return KeyOf(std::vector<std::string_view>(columns));
    }

    /// Throws a MasterDataError for the current row.
    [[noreturn]] void Fail(std::string_view column, const std::string& problem) const;

private:
    int columnIndex(std::string_view column) const;
    int requireColumn(std::string_view column) const;
    std::string describeValue(int index) const;

    MasterDatabase& db_;
    sqlite3_stmt* stmt_ = nullptr;
    std::string table_;
    std::string key_;
    std::vector<std::string> names_;
};
