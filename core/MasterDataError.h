#pragma once
// Errors of the master-data layer. SqliteException: the file cannot be opened or a statement cannot be
// prepared or stepped. MasterDataError: a row holds a value its column may not hold (table, key, column).
#include <stdexcept>
#include <string>

class SqliteException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class MasterDataError : public std::runtime_error {
public:
    MasterDataError(std::string table, std::string key, std::string column, std::string problem)
        : std::runtime_error(Describe(table, key, column, problem)),
          Table(std::move(table)),
          Key(std::move(key)),
          Column(std::move(column)),
          Problem(std::move(problem)) {}

    /// "m_weapon [weapon_id=3] exp: an integer is required, found NULL"
    static std::string Describe(const std::string& table, const std::string& key, const std::string& column,
                                const std::string& problem) {
        std::string s = table;
        if (!key.empty()) s += " [" + key + "]";
        if (!column.empty()) s += " " + column;
        return s + ": " + problem;
    }

    std::string Table, Key, Column, Problem;
};
