// mdbuild: builds the master-data file from its SQL text.
//   mdbuild OUTPUT.db FILE.sql...
// The files run in the order given, statement by statement; a multi-row INSERT runs row by row so that a
// failing row is named by its own line. The first syntax error or constraint failure stops the build with
// "file:line: error: message" and leaves any earlier OUTPUT untouched (the file is built beside it and
// renamed into place only when everything ran).
#include <sqlite3.h>

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// A fault is carried as a byte offset and turned into a line number by lineAt only when main
// reports it.
struct Failure {
    size_t offset;  // byte offset in the file
    std::string message;
};

int lineAt(const std::string& text, size_t offset) {
    int line = 1;
    for (size_t i = 0; i < offset && i < text.size(); ++i)
        if (text[i] == '\n') ++line;
    return line;
}

// Skips spaces and SQL comments from i.
size_t skipBlank(const std::string& s, size_t i, size_t end) {
    // Loops because blanks and comments may alternate. The result never passes end, even for a
    // comment that is left open.
    while (i < end) {
        if (std::isspace(static_cast<unsigned char>(s[i]))) {
            ++i;
        } else if (s.compare(i, 2, "--") == 0) {
            while (i < end && s[i] != '\n') ++i;
        } else if (s.compare(i, 2, "/*") == 0) {
            size_t close = s.find("*/", i + 2);
            i = (close == std::string::npos || close + 2 > end) ? end : close + 2;
        } else {
            break;
        }
    }
    return i;
}

// Skips one quoted string or identifier starting at i (which holds the quote); returns the index after it.
size_t skipQuoted(const std::string& s, size_t i, size_t end) {
    // A bracketed identifier closes with a different character and has no doubled form; the other
    // quotes close with themselves. In 'a''b' the pair at 2 and 3 is stepped over and the result
    // is 6.
    char q = s[i] == '[' ? ']' : s[i];
    for (++i; i < end; ++i) {
        if (s[i] == q) {
            if (q != ']' && i + 1 < end && s[i + 1] == q) {
                ++i;  // doubled quote
                continue;
            }
            return i + 1;
        }
    }
    return end;
}

bool isQuote(char c) { return c == '\'' || c == '"' || c == '`' || c == '['; }

// The index just after the matching ')' of the '(' at i, or npos.
size_t matchParen(const std::string& s, size_t i, size_t end) {
    // Quoted text and comments are jumped over whole, so a parenthesis inside them does not change
    // the depth. For "(1, (2))" the depth goes 1, 2, 1, 0 and the result is 8.
    int depth = 0;
    while (i < end) {
        char c = s[i];
        if (isQuote(c)) {
            i = skipQuoted(s, i, end);
            continue;
        }
        // Only these two characters can begin a comment; when none starts here, skipBlank returns
        // i unchanged and the character is handled as ordinary text.
        if (c == '-' || c == '/') {
            size_t j = skipBlank(s, i, end);
            if (j != i) {
                i = j;
                continue;
            }
        }
        if (c == '(') ++depth;
        if (c == ')' && --depth == 0) return i + 1;
        ++i;
    }
    return std::string::npos;
}

// Compares without regard to case, so word must be given in capitals. The characters on both sides
// are checked too, which keeps "VALUES" from matching inside "MY_VALUES".
bool keywordAt(const std::string& s, size_t i, size_t end, const char* word) {
    size_t n = std::char_traits<char>::length(word);
    if (i + n > end) return false;
    for (size_t k = 0; k < n; ++k)
        if (std::toupper(static_cast<unsigned char>(s[i + k])) != word[k]) return false;
    bool before = i == 0 || !(std::isalnum(static_cast<unsigned char>(s[i - 1])) || s[i - 1] == '_');
    bool after = i + n >= end || !(std::isalnum(static_cast<unsigned char>(s[i + n])) || s[i + n] == '_');
    return before && after;
}

// For "INSERT ... VALUES (..), (..);" the offset just after VALUES and the [begin, end) of every row.
struct InsertRows {
    size_t afterValues;
    std::vector<std::pair<size_t, size_t>> rows;
};

// Finds the rows by scanning the text, and returns nullopt whenever the statement doesn't have the
// plain form, which makes runFile execute it unsplit. An INSERT ... SELECT or a statement starting
// with WITH or REPLACE goes that way.
std::optional<InsertRows> splitInsert(const std::string& s, size_t begin, size_t end) {
    if (!keywordAt(s, begin, end, "INSERT")) return std::nullopt;
    size_t i = begin;
    int depth = 0;
    size_t values = std::string::npos;
    while (i < end) {
        char c = s[i];
        if (isQuote(c)) {
            i = skipQuoted(s, i, end);
            continue;
        }
        size_t j = skipBlank(s, i, end);
        if (j != i) {
            i = j;
            continue;
        }
        if (c == '(') ++depth;
        if (c == ')') --depth;
        // Only a VALUES outside parentheses introduces the rows; a column list or subquery in
        // parentheses is passed over.
        if (depth == 0 && keywordAt(s, i, end, "VALUES")) {
            values = i + 6;
            break;
        }
        ++i;
    }
    if (values == std::string::npos) return std::nullopt;
    InsertRows out{values, {}};
    i = skipBlank(s, values, end);
    while (i < end && s[i] == '(') {
        size_t close = matchParen(s, i, end);
        if (close == std::string::npos) return std::nullopt;
        // The range includes both parentheses, so it can be pasted straight behind the prefix.
        out.rows.emplace_back(i, close);
        i = skipBlank(s, close, end);
        if (i < end && s[i] == ',') {
            i = skipBlank(s, i + 1, end);
            continue;
        }
        break;
    }
    if (out.rows.empty()) return std::nullopt;
    if (i < end && s[i] != ';') return std::nullopt;  // UPSERT, RETURNING...: run as a whole
    return out;
}

// Prepares and runs one statement; on failure returns the offset (in text) the error points at.
std::optional<Failure> runOne(sqlite3* db, const std::string& sql, size_t fileOffset, size_t textBase) {
    // Takes sql made of a prefix of textBase bytes and one row that sits at fileOffset in the
    // file. An error inside the row is mapped back by removing the prefix: with a 21-byte prefix
    // and a row at 500, an error at 24 is reported at 503. An error in the prefix, or one without
    // a position (-1), falls back to the start of the row.
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), static_cast<int>(sql.size()), &stmt, nullptr) != SQLITE_OK) {
        int at = sqlite3_error_offset(db);
        size_t off =
            fileOffset +
            (at >= 0 && static_cast<size_t>(at) >= textBase ? static_cast<size_t>(at) - textBase : 0);
        return Failure{off, sqlite3_errmsg(db)};
    }
    int rc;
    // Result rows are stepped over and dropped, since a statement has finished only at
    // SQLITE_DONE.
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
    }
    std::optional<Failure> failure;
    // The message is copied before the finalize, because sqlite3_errmsg describes the most recent
    // call on the connection.
    if (rc != SQLITE_DONE) failure = Failure{fileOffset, sqlite3_errmsg(db)};
    sqlite3_finalize(stmt);
    return failure;
}

// Compiles one statement, runs it, then moves on to where SQLite says it ended. Compiling must not
// run ahead of execution: an INSERT can only be prepared once the CREATE TABLE before it has taken
// effect. The statements counter is added to, not reset, so it runs on across files.
std::optional<Failure> runFile(sqlite3* db, const std::string& text, int& statements) {
    size_t pos = 0;
    while (true) {
        pos = skipBlank(text, pos, text.size());
        if (pos >= text.size()) return std::nullopt;
        const char* start = text.c_str() + pos;
        const char* tail = nullptr;
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, start, static_cast<int>(text.size() - pos), &stmt, &tail) != SQLITE_OK) {
            int at = sqlite3_error_offset(db);
            return Failure{pos + (at >= 0 ? static_cast<size_t>(at) : 0), sqlite3_errmsg(db)};
        }
        size_t end = static_cast<size_t>(tail - text.c_str());
        if (!stmt) {  // only blanks left
            pos = end;
            continue;
        }
        std::optional<InsertRows> rows = splitInsert(text, pos, end);
        // Nothing is gained by splitting here, so the statement already prepared is run as it is.
        // If it fails, a single-row INSERT is reported at its row and anything else at its first
        // word.
        if (!rows || rows->rows.size() == 1) {
            int rc;
            while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
            }
            std::optional<Failure> failure;
            if (rc != SQLITE_DONE) failure = Failure{rows ? rows->rows[0].first : pos, sqlite3_errmsg(db)};
            sqlite3_finalize(stmt);
            if (failure) return failure;
            ++statements;
        } else {
            // The compiled whole has served as a syntax check and is dropped; the rows are
            // compiled one by one. "INSERT INTO t VALUES (1),(2);" runs as "INSERT INTO t VALUES
            // (1)" and "INSERT INTO t VALUES (2)", and adds 2 to the count.
            sqlite3_finalize(stmt);
            std::string prefix = text.substr(pos, rows->afterValues - pos) + " ";
            for (auto [rowBegin, rowEnd] : rows->rows) {
                std::string sql = prefix + text.substr(rowBegin, rowEnd - rowBegin);
                if (auto failure = runOne(db, sql, rowBegin, prefix.size())) return failure;
                ++statements;
            }
        }
        pos = end;
    }
}

bool exec(sqlite3* db, const char* sql) {
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::cerr << "usage: mdbuild OUTPUT.db FILE.sql...\n";
        return 2;
    }
    fs::path output = argv[1];
    fs::path building = output;
    // Placed in the output's own directory, so the final rename stays within one filesystem.
    building += ".building";
    std::error_code ec;
    // A leftover from an interrupted run must go, as SQLite would open it with its old tables
    // still inside. Errors here and in creating the directory are not reported at this point; an
    // unusable path shows up when the database is opened.
    fs::remove(building, ec);
    if (!output.parent_path().empty()) fs::create_directories(output.parent_path(), ec);

    sqlite3* db = nullptr;
    if (sqlite3_open_v2(building.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
        SQLITE_OK) {
        std::cerr << building.string() << ": error: " << (db ? sqlite3_errmsg(db) : "cannot open") << "\n";
        // SQLite wants the handle closed even after a failed open, and closing a null one does
        // nothing.
        sqlite3_close(db);
        return 1;
    }
    // Rollback and crash protection can be given up because a failed build is deleted, not
    // repaired. The journal mode has to be set before BEGIN, as it cannot change inside a
    // transaction.
    exec(db, "PRAGMA journal_mode=OFF");
    exec(db, "PRAGMA synchronous=OFF");
    // One transaction spans all the input files, so a BEGIN of their own in the SQL would be
    // refused as nested.
    exec(db, "BEGIN");

    int statements = 0;
    for (int a = 2; a < argc; ++a) {
        fs::path file = argv[a];
        std::ifstream in(file, std::ios::binary);
        if (!in) {
            std::cerr << file.string() << ": error: cannot read the file\n";
            sqlite3_close(db);
            fs::remove(building, ec);
            return 1;
        }
        std::stringstream buffer;
        buffer << in.rdbuf();
        std::string text = buffer.str();
        if (auto failure = runFile(db, text, statements)) {
            std::cerr << file.string() << ":" << lineAt(text, failure->offset)
                      << ": error: " << failure->message << "\n";
            sqlite3_close(db);
            fs::remove(building, ec);
            return 1;
        }
    }
    // The order matters: VACUUM cannot run inside a transaction, and it is skipped if the COMMIT
    // fails.
    if (!exec(db, "COMMIT") || !exec(db, "VACUUM")) {
        std::cerr << building.string() << ": error: " << sqlite3_errmsg(db) << "\n";
        sqlite3_close(db);
        fs::remove(building, ec);
        return 1;
    }
    // Closed before the rename so that SQLite has let go of the file when it takes its final name.
    sqlite3_close(db);
    fs::rename(building, output, ec);
    if (ec) {
        std::cerr << output.string() << ": error: cannot write the file: " << ec.message() << "\n";
        fs::remove(building, ec);
        return 1;
    }
    std::cout << "mdbuild: " << statements << " statements from " << (argc - 2) << " files -> "
              << output.string() << "\n";
    return 0;
}
