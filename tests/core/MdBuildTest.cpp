// The master-data builder: errors stop the build with file and line, and a failed build leaves no file.
#include <cstdio>
#include <string>

#include <gtest/gtest.h>

#include "ToolRun.h"

#include "FixtureDb.h"

namespace {

using tool_test::ToolRun;

// args holds the output path first, then the SQL files in the order they are to be run, separated
// by spaces.
ToolRun mdbuild(const std::string& args) { return tool_test::RunTool("mdbuild", args); }

class MdBuild : public ::testing::Test {
protected:
    // Must stay declared before out, which is built from it. TempFolder gives every test a new
    // folder, so no test sees another's output.
    std::filesystem::path dir = test_fixture::TempFolder("mdbuild");
    std::filesystem::path out = dir / "out.db";
    void TearDown() override { std::filesystem::remove_all(dir); }

    std::string file(const std::string& name, const std::string& text) {
        test_fixture::WriteText(dir / name, text);
        return (dir / name).string();
    }
};

// The schema has to come before the rows that use its table. The content puts comments before and
// between the rows and a semicolon inside a string, which must not end the statement.
TEST_F(MdBuild, BuildsTheFilesInOrder) {
    auto schema =
        file("00_schema.sql", "CREATE TABLE t (id INTEGER NOT NULL PRIMARY KEY, name TEXT) STRICT;\n");
    auto content =
        file("10_t.sql", "-- rows\nINSERT INTO t (id, name) VALUES\n(1, 'a'),  -- one\n(2, 'b;c');\n");
    ToolRun r = mdbuild(out.string() + " " + schema + " " + content);
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find("3 statements"), std::string::npos) << r.output;
    EXPECT_TRUE(std::filesystem::is_regular_file(out));
    test_fixture::Exec(out, "SELECT 1 FROM t WHERE id = 2 AND name = 'b;c';");
}

TEST_F(MdBuild, ErrorsNameTheFileAndTheLine) {
    auto schema = file("00_schema.sql",
                       "CREATE TABLE t (id INTEGER NOT NULL PRIMARY KEY, n INTEGER NOT NULL) STRICT;\n");
    struct Case {
        const char* name;
        const char* text;
        const char* where;  // "file:line:" expected in the output
    };
    const Case cases[] = {
        {"syntax.sql", "INSERT INTO t VALUES (1, 1);\n\nINSERT INTO t VALUS (2, 2);\n", "syntax.sql:3:"},
        {"unique.sql", "INSERT INTO t VALUES\n(1, 1),\n(2, 2),\n-- a repeated key\n(1, 3);\n",
         "unique.sql:5:"},
        {"notnull.sql", "INSERT INTO t (id) VALUES (1);\n", "notnull.sql:1:"},
        {"strict.sql", "INSERT INTO t VALUES\n  (1, 1),\n  (2, 'two');\n", "strict.sql:3:"},
        {"table.sql", "\n\nINSERT INTO nowhere VALUES (1);\n", "table.sql:3:"},
    };
    for (const Case& c : cases) {
        // Clears the output so that the check at the end of the loop speaks for this case alone.
        std::filesystem::remove(out);
        ToolRun r = mdbuild(out.string() + " " + schema + " " + file(c.name, c.text));
        EXPECT_NE(r.status, 0) << c.name;
        EXPECT_NE(r.output.find(c.where), std::string::npos) << c.name << ": " << r.output;
        EXPECT_NE(r.output.find("error:"), std::string::npos) << r.output;
        EXPECT_FALSE(std::filesystem::exists(out)) << c.name;
    }
}

TEST_F(MdBuild, FailedBuildKeepsTheEarlierFile) {
    auto schema = file("00_schema.sql", "CREATE TABLE t (id INTEGER PRIMARY KEY) STRICT;\n");
    // The first build has to succeed, since its file size is what the failed build is compared
    // with.
    ASSERT_EQ(mdbuild(out.string() + " " + schema).status, 0);
    auto before = std::filesystem::file_size(out);
    // Text in an INTEGER PRIMARY KEY column is a datatype mismatch in SQLite, so the build fails
    // after the schema has already run.
    ToolRun r = mdbuild(out.string() + " " + schema + " " + file("bad.sql", "INSERT INTO t VALUES ('x');"));
    EXPECT_NE(r.status, 0);
    EXPECT_EQ(std::filesystem::file_size(out), before);
    EXPECT_FALSE(std::filesystem::exists(dir / "out.db.building"));
    // An input file that does not exist is also an error, not an empty input.
    EXPECT_NE(mdbuild(out.string() + " " + (dir / "absent.sql").string()).status, 0);
}

}  // namespace
