/*
 * Exercises the preferences store against real files: what comes back after a save, and what
 * becomes of a file that is damaged, foreign, unreadable, replaced or cut off by a kill. The
 * fixture supplies an empty folder, raw bytes are planted in it, a Prefs is opened on the path,
 * and both its answers and the bytes on disk are checked. A second Prefs on the same path shows
 * what really reached the disk, apart from the first one's memory. Log counters are shared by the
 * process, so tests compare them before and after a step.
 */
#include "engine/prefs/Prefs.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cctype>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <limits>
#include <optional>
#include <random>
#include <set>
#include <thread>

#include "PlainUser.h"
#include "engine/app/HeadlessHarness.h"
#include "engine/core/Log.h"
#include "engine/device/Device.h"
#include "engine/prefs/SavingNotice.h"
#include "engine/render/Text.h"
#include "engine/scene/GameObject.h"

namespace fs = std::filesystem;
using eng::Prefs;

namespace {

// Gives a test its own temporary folder, dir_, with the store's file and whatever the store puts
// beside it. GoogleTest builds a new fixture for each test, so no files carry over.
class PrefsTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string tmpl = (fs::temp_directory_path() / "prefs-test-XXXXXX").string();
        // mkdtemp replaces the X's in place, which is why it gets the string's own buffer and why
        // dir_ is taken from it only afterwards.
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        dir_ = tmpl;
    }
    // Runs after a failed ASSERT in a test body too, so copies and temporary files go away with
    // the folder.
    void TearDown() override { fs::remove_all(dir_); }

    fs::path file() const { return dir_ / "prefs.json"; }

    void writeFile(const fs::path& path, const std::string& bytes) const {
        // The stream is a temporary: it is flushed and closed at the end of this statement, before
        // a test opens a Prefs on the path. Old content is replaced.
        std::ofstream(path, std::ios::binary) << bytes;
    }
    std::string readFile(const fs::path& path) const {
        // A file that cannot be read yields a marker text, so a comparison fails with a visible
        // message instead of throwing.
        return eng::Device::ReadFile(path).value_or("<unreadable>");
    }

    /// Files the store moved aside, by name.
    std::set<fs::path> asideFiles() const {
        std::set<fs::path> out;
        // rfind limited to position 0 is a test for the prefix; the same text further inside a
        // name does not match.
        for (const auto& e : fs::directory_iterator(dir_))
            if (e.path().filename().string().rfind("prefs.json.corrupt-", 0) == 0) out.insert(e.path());
        return out;
    }

    fs::path dir_;
};

/// prefs.json.corrupt-<date: 8 digits>-<time: 6 digits>, then -<digits> when that name was taken.
bool IsAsideName(const std::string& name) {
    const std::string form = "prefs.json.corrupt-########-######";  // '#': a digit
    auto digit = [](char c) { return c >= '0' && c <= '9'; };
    // Must come first, as the loop indexes name by the length of form.
    if (name.size() < form.size()) return false;
    for (size_t i = 0; i < form.size(); ++i)
        if (form[i] == '#' ? !digit(name[i]) : name[i] != form[i]) return false;
    // What follows the time part: nothing, or a dash with at least one digit. "-2" passes, while
    // "-" and "2" do not.
    const std::string serial = name.substr(form.size());
    return serial.empty() ||
           (serial.size() > 1 && serial[0] == '-' && std::all_of(serial.begin() + 1, serial.end(), digit));
}

// Compares floats by representation: -0.0f == 0.0f is true, but their bits differ, so a lost sign
// is noticed.
uint32_t bits(float f) { return std::bit_cast<uint32_t>(f); }

TEST_F(PrefsTest, ValuesRoundTripExactlyThroughAFreshObject) {
    const std::pair<std::string, int> ints[] = {{"zero", 0},
                                                {"one", 1},
                                                {"minus", -1},
                                                {"max", std::numeric_limits<int>::max()},
                                                {"min", std::numeric_limits<int>::min()}};
    // Picked for the edges of the format: 16777215 is 2^24 - 1, the largest odd integer a float
    // holds, denorm_min is the smallest step above zero, and JSON has no number for the infinities
    // and NaN.
    const std::pair<std::string, float> floats[] = {{"tenth", 0.1f},
                                                    {"third", 1.0f / 3},
                                                    {"negzero", -0.0f},
                                                    {"big", std::numeric_limits<float>::max()},
                                                    {"lowest", std::numeric_limits<float>::lowest()},
                                                    {"tiny", std::numeric_limits<float>::min()},
                                                    {"denorm", std::numeric_limits<float>::denorm_min()},
                                                    {"odd", 16777215.0f},
                                                    {"neg", -123.456f},
                                                    {"inf", std::numeric_limits<float>::infinity()},
                                                    {"-inf", -std::numeric_limits<float>::infinity()},
                                                    {"nan", std::numeric_limits<float>::quiet_NaN()}};
    // Quotes, line breaks and backslashes need escaping in JSON, in keys as well as values. The
    // text with a NUL passes its length of 3, since the literal would otherwise end at the NUL.
    const std::pair<std::string, std::string> strings[] = {{"", "the empty key"},
                                                           {"empty", ""},
                                                           {"quotes", "say \"hi\" 'there'"},
                                                           {"lines", "one\ntwo\r\nthree\t."},
                                                           {"backslash", "C:\\path\\"},
                                                           {"nul", std::string("a\0b", 3)},
                                                           {"japanese", "ゾンビを倒した。"},
                                                           {"emoji", "\xF0\x9F\xA7\x9F"},
                                                           {"list", "1-2,3-4,"},
                                                           {"key \"with\"\nodd chars", "ok"},
                                                           {"ゲーム", "日本語のキー"}};
    {
        // Lives in a block of its own, so it is gone before the file is read back by the second
        // store.
        Prefs p(file());
        for (const auto& [k, v] : ints) p.SetInt(k, v);
        for (const auto& [k, v] : floats) p.SetFloat(k, v);
        for (const auto& [k, v] : strings) p.SetString(k, v);
        ASSERT_TRUE(p.Save());
    }
    Prefs p(file());
    // 42 is none of the stored numbers, so a key that was lost cannot pass by way of the fallback.
    for (const auto& [k, v] : ints) EXPECT_EQ(p.GetInt(k, 42), v) << k;
    for (const auto& [k, v] : floats) {
        // NaN is unequal even to itself, so it is checked by kind and its bits are left out.
        if (std::isnan(v))
            EXPECT_TRUE(std::isnan(p.GetFloat(k, 42))) << k;
        else
            EXPECT_EQ(bits(p.GetFloat(k, 42)), bits(v)) << k << " read " << p.GetFloat(k, 42);
    }
    for (const auto& [k, v] : strings) EXPECT_EQ(p.GetString(k, "fallback"), v) << k;
    // The file stays readable: floats are written in their shortest form (0.1, not 0.10000000149).
    const std::string saved = readFile(file());
    const size_t tenth = saved.find("\"tenth\": 0.1");
    ASSERT_NE(tenth, std::string::npos) << saved;
    // The searched text is 12 characters long, so this is the one right after 0.1. A further digit
    // here would mean a longer form such as 0.10000000149.
    const char next = saved[tenth + 12];
    EXPECT_FALSE(std::isalnum(static_cast<unsigned char>(next)) || next == '_') << saved;
}

TEST_F(PrefsTest, ReadingAnotherTypeOrAMissingKeyGivesTheFallback) {
    // Run on the live store and again on a reloaded one, so the type rules must hold in memory and
    // after a trip through the file.
    auto check = [](const Prefs& p) {
        EXPECT_EQ(p.GetInt("i"), 7);
        EXPECT_EQ(p.GetFloat("f"), 2.5f);
        EXPECT_EQ(p.GetString("s"), "text");
        // No conversion takes place: the float 2.5 does not read as the int 2, and in the next
        // loop the int 7 does not read as 7.0.
        for (const char* key : {"f", "s", "missing", "replaced"}) EXPECT_EQ(p.GetInt(key, -5), -5) << key;
        for (const char* key : {"i", "s", "missing"}) EXPECT_EQ(p.GetFloat(key, -5.5f), -5.5f) << key;
        for (const char* key : {"i", "f", "missing"}) EXPECT_EQ(p.GetString(key, "fb"), "fb") << key;
        // A set of another type replaces the value.
        EXPECT_EQ(p.GetString("replaced"), "now text");
        EXPECT_FALSE(p.HasKey("missing"));
        EXPECT_EQ(p.GetInt("missing"), 0);
        EXPECT_EQ(p.GetString("missing"), "");
    };
    Prefs p(file());
    p.SetInt("i", 7);
    p.SetFloat("f", 2.5f);
    p.SetString("s", "text");
    p.SetInt("replaced", 3);
    p.SetString("replaced", "now text");
    check(p);
    ASSERT_TRUE(p.Save());
    check(Prefs(file()));
}

TEST_F(PrefsTest, DeleteKeyAndDeleteAllLastThroughSave) {
    Prefs p(file());
    p.SetInt("a", 1);
    p.SetFloat("b", 2);
    p.SetString("c", "3");
    p.DeleteKey("b");
    // Deleting an absent key is allowed and must leave the others alone.
    p.DeleteKey("never set");
    EXPECT_FALSE(p.HasKey("b"));
    EXPECT_EQ(p.GetFloat("b", -1), -1);
    ASSERT_TRUE(p.Save());
    {
        Prefs reloaded(file());
        EXPECT_TRUE(reloaded.HasKey("a"));
        EXPECT_FALSE(reloaded.HasKey("b"));
        EXPECT_TRUE(reloaded.HasKey("c"));
    }
    p.DeleteAll();
    EXPECT_FALSE(p.HasKey("a"));
    ASSERT_TRUE(p.Save());
    // The file held a and c from the first save, so this shows that Save replaces the stored keys
    // and does not merge into them.
    Prefs reloaded(file());
    EXPECT_FALSE(reloaded.HasKey("a"));
    EXPECT_FALSE(reloaded.HasKey("c"));
}

TEST_F(PrefsTest, TheEmptyKeyIsAKeyOfItsOwn) {
    Prefs p(file());
    EXPECT_FALSE(p.HasKey(""));
    p.SetString("", "2027/01/01 12:00:00");
    // A key of one space stands beside the empty one; a store that trimmed its keys would mix up
    // the two.
    p.SetString(" ", "space");
    ASSERT_TRUE(p.Save());
    Prefs reloaded(file());
    EXPECT_TRUE(reloaded.HasKey(""));
    EXPECT_EQ(reloaded.GetString(""), "2027/01/01 12:00:00");
    EXPECT_EQ(reloaded.GetString(" "), "space");
    reloaded.DeleteKey("");
    EXPECT_FALSE(reloaded.HasKey(""));
    EXPECT_TRUE(reloaded.HasKey(" "));
}

TEST_F(PrefsTest, OnlySavePersists) {
    Prefs p(file());
    p.SetInt("a", 1);
    EXPECT_FALSE(fs::exists(file()));
    ASSERT_TRUE(p.Save());
    p.SetInt("a", 2);
    p.SetInt("b", 3);
    // Reads the file while p is ahead of it: p holds a = 2 and b = 3 in memory, the file still has
    // a = 1.
    Prefs other(file());
    EXPECT_EQ(other.GetInt("a"), 1);
    EXPECT_FALSE(other.HasKey("b"));
}

// A damaged value costs only its own key: the others read, the untouched file is copied aside, and the
// next Save writes what survived.
TEST_F(PrefsTest, ADamagedValueDropsOnlyItsKeyAndTheOriginalIsCopiedAside) {
    // The undamaged sections, spliced into cases whose damage lies elsewhere. Cases that damage
    // the int or string section spell it out, because a second section of the same name would be
    // damage of another kind.
    const std::string good = "\"int\":{\"good\":7},\"string\":{\"text\":\"ゾンビ\"}";
    // The numbers sit just past the limits: 2147483648 is int's maximum plus one and -2147483649
    // its minimum less one. 1e39 fits a double but not a float (about 3.4e38), and -1e400 fits
    // neither. The cut-off key has two bytes of a three-byte character.
    const std::pair<std::string, std::string> cases[] = {
        {"a fraction as int",
         "{\"format\":1,\"int\":{\"good\":7,\"bad\":1.5},\"string\":{\"text\":\"ゾンビ\"}}"},
        {"a list as float", "{\"format\":1," + good + ",\"float\":{\"bad\":[1]}}"},
        {"int beyond 32 bits",
         "{\"format\":1,\"int\":{\"good\":7,\"bad\":2147483648},\"string\":{\"text\":\"ゾンビ\"}}"},
        {"int below 32 bits",
         "{\"format\":1,\"int\":{\"good\":7,\"bad\":-2147483649},\"string\":{\"text\":\"ゾンビ\"}}"},
        {"float beyond float", "{\"format\":1," + good + ",\"float\":{\"bad\":1e39}}"},
        {"float beyond double", "{\"format\":1," + good + ",\"float\":{\"bad\":-1e400}}"},
        {"text as a number",
         "{\"format\":1,\"int\":{\"good\":7},\"string\":{\"text\":\"ゾンビ\",\"bad\":1}}"},
        {"a cut-off UTF-8 key",
         "{\"format\":1,\"int\":{\"good\":7,\"bad\xe3\x81\":1},\"string\":{\"text\":\"ゾンビ\"}}"},
        {"a section of another type", "{\"format\":1," + good + ",\"float\":[1]}"},
        {"an unknown section", "{\"format\":1," + good + ",\"bool\":{\"bad\":true}}"},
        {"one key in two sections",
         "{\"format\":1,\"int\":{\"good\":7,\"bad\":1},\"string\":{\"text\":\"ゾンビ\",\"bad\":\"x\"}}"},
    };
    for (const auto& [name, bad] : cases) {
        SCOPED_TRACE(name);
        // Clears the file and the copies of the previous case, so the counts below belong to this
        // case alone.
        fs::remove(file());
        for (const auto& f : asideFiles()) fs::remove(f);
        writeFile(file(), bad);
        int warnings = eng::Log::WarningCount();
        int errors = eng::Log::ErrorCount();
        Prefs p(file());
        EXPECT_EQ(p.GetInt("good"), 7);
        EXPECT_EQ(p.GetString("text"), "ゾンビ");
        EXPECT_EQ(p.GetString("bad", "gone"), "gone");
        EXPECT_EQ(p.GetInt("bad", -1), -1);
        // Losing one value counts as a warning and leaves the error count as it was; the store
        // stays able to save.
        EXPECT_GT(eng::Log::WarningCount(), warnings);
        EXPECT_EQ(eng::Log::ErrorCount(), errors);
        EXPECT_TRUE(p.SavingProblem().empty());
        ASSERT_EQ(asideFiles().size(), 1u);
        EXPECT_EQ(readFile(*asideFiles().begin()), bad);
        EXPECT_EQ(readFile(file()), bad);  // in place until the next save
        ASSERT_TRUE(p.Save());
        // A value that did not read stays in the file as it was until the key is written; a damaged key
        // or section cannot be written back.
        const bool kept = p.IsDamaged("bad");
        // Opens the file just saved. If the damaged value was kept in it, reading it makes a
        // second copy aside; if it was dropped, nothing is left to report and the count stays at
        // 1.
        Prefs again(file());
        EXPECT_EQ(again.GetInt("good"), 7);
        EXPECT_FALSE(again.HasKey("bad"));
        EXPECT_EQ(again.IsDamaged("bad"), kept);
        EXPECT_EQ(asideFiles().size(), kept ? 2u : 1u);
        Prefs third(file());  // the same damage again is not copied again
        EXPECT_EQ(asideFiles().size(), kept ? 2u : 1u);
        // Writing the key replaces the kept damaged value, so after this save the key is an
        // ordinary int.
        third.SetInt("bad", 3);
        ASSERT_TRUE(third.Save());
        EXPECT_EQ(Prefs(file()).GetInt("bad"), 3);
        EXPECT_FALSE(Prefs(file()).IsDamaged("bad"));
    }
}

// Bytes that are not UTF-8 in a text cost only themselves: a list keeps its other items. A key stored
// twice keeps its last value. Either way the untouched file is copied aside first.
TEST_F(PrefsTest, ABadByteInATextOrAKeyStoredTwiceKeepsTheRest) {
    const struct {
        const char* name;
        std::string text;
        const char* key;
        std::string expected;
        const char* logged;
    } cases[] = {
        {"a bad byte", "{\"format\":1,\"string\":{\"list\":\"4-1-1,1\xff-1-1,37-2-1\"}}", "list",
         "4-1-1,1\xEF\xBF\xBD-1-1,37-2-1", "not UTF-8"},
        {"a key twice", "{\"format\":1,\"string\":{\"list\":\"first\",\"list\":\"last\"}}", "list", "last",
         "stored twice"},
        {"a key twice after a bad byte",
         "{\"format\":1,\"string\":{\"a\":\"\xff\",\"list\":\"first\",\"list\":\"last\"}}", "list", "last",
         "stored twice"},
    };
    // The byte 0xFF comes back as EF BF BD, the UTF-8 form of the replacement character U+FFFD,
    // and the list items around it survive. The third case has both kinds of damage, so handling
    // the bad byte must not hide the repeated key.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const auto& f : asideFiles()) fs::remove(f);
        writeFile(file(), c.text);
        // Wraps just the constructor, which is where the file is read and the damage logged.
        testing::internal::CaptureStderr();
        Prefs p(file());
        const std::string log = testing::internal::GetCapturedStderr();
        EXPECT_EQ(p.GetString(c.key), c.expected);
        EXPECT_NE(log.find(c.logged), std::string::npos) << log;
        ASSERT_EQ(asideFiles().size(), 1u);
        EXPECT_EQ(readFile(*asideFiles().begin()), c.text);
        ASSERT_TRUE(p.Save());
        EXPECT_EQ(Prefs(file()).GetString(c.key), c.expected);
    }
}

TEST_F(PrefsTest, AFileNotInTheStoresFormatIsMovedAsideAndTheStoreStartsEmpty) {
    // Unlike a single damaged value, nothing is rescued here: a = 1 is legible in the cut-short
    // file, in the one without a format and in the one with format 2, yet none of them may yield
    // it.
    const std::string cases[] = {
        "not json at all",
        "",
        "{\"format\":1,\"int\":{\"a\":1",  // cut short
        "[1,2,3]",
        "{\"int\":{\"a\":1}}",
        "{\"format\":2,\"int\":{\"a\":1}}",
        "\xff\xfe{\"format\":1}",
    };
    for (const auto& bad : cases) {
        SCOPED_TRACE(bad);
        writeFile(file(), bad);
        // Files from earlier cases stay in the folder on purpose: the new one is found by
        // difference, and names made within the same second have to avoid each other.
        auto before = asideFiles();
        int errors = eng::Log::ErrorCount();
        testing::internal::CaptureStderr();
        Prefs p(file());
        std::string log = testing::internal::GetCapturedStderr();

        EXPECT_FALSE(p.HasKey("a"));
        EXPECT_GT(eng::Log::ErrorCount(), errors);
        EXPECT_NE(log.find(file().string()), std::string::npos) << log;
        // Moved, not copied: the path is free until the next save, in contrast to a file with one
        // damaged value.
        EXPECT_FALSE(fs::exists(file()));
        // Each bad file gets a name of its own, even several within one second.
        auto after = asideFiles();
        // Has to be an ASSERT, as the lookup below relies on there being exactly one new file.
        ASSERT_EQ(after.size(), before.size() + 1);
        fs::path aside;
        for (const auto& f : after)
            if (!before.count(f)) aside = f;
        EXPECT_TRUE(IsAsideName(aside.filename().string())) << aside;
        EXPECT_EQ(readFile(aside), bad);

        p.SetInt("a", 1);
        ASSERT_TRUE(p.Save());
        EXPECT_EQ(Prefs(file()).GetInt("a"), 1);
        EXPECT_EQ(readFile(aside), bad);
    }
}

// A file that cannot be read is no damage: it stays as it is and saving is off (and says why). A run that
// could not read it never saves over it, even once it reads again: its values rest on an empty store.
TEST_F(PrefsTest, AnUnreadableFileThatComesBackIsNeverSavedOver) {
    const std::string stored = "{\"format\":1,\"int\":{\"OpenStage\":14,\"UserExp\":10910}}";
    writeFile(file(), stored);
    fs::permissions(file(), fs::perms::none);
    // mkdtemp makes the folder accessible to its owner alone. Opening it to all leaves the file's
    // own mode as the one obstacle for the plain user.
    fs::permissions(dir_, fs::perms::all);
    // An optional lets the store be built under the plain user in one block and still exist in the
    // next.
    std::optional<Prefs> p;
    {
        // Root reads files of mode 000 regardless, so the switch is needed for the read to fail.
        AsPlainUser plain;
        p.emplace(file());
        EXPECT_FALSE(p->HasKey("OpenStage"));
        EXPECT_NE(p->SavingProblem().find(file().string()), std::string::npos) << p->SavingProblem();
        p->SetInt("OpenStage", 1);  // a fresh player's values
        p->SetInt("UserExp", 0);
        EXPECT_FALSE(p->Save());
    }
    // Readable and writable both for the owner and for others, whichever of the two the process
    // counts as inside the next block.
    fs::permissions(file(), fs::perms::owner_read | fs::perms::owner_write | fs::perms::others_read |
                                fs::perms::others_write);
    {
        AsPlainUser plain;
        int errors = eng::Log::ErrorCount();
        EXPECT_FALSE(p->Save());
        EXPECT_FALSE(p->Save());
        // Two failed saves add one error between them, so a game that saves often does not fill
        // the log.
        EXPECT_EQ(eng::Log::ErrorCount(), errors + 1);
        // The refusal is final for this store, although the file could now be read and written.
        EXPECT_FALSE(p->SavesWhenPossible());
        EXPECT_NE(p->SavingProblem().find(file().string()), std::string::npos) << p->SavingProblem();
    }
    EXPECT_EQ(readFile(file()), stored);
    EXPECT_TRUE(asideFiles().empty());
    // The next run reads it and saves again.
    Prefs next(file());
    EXPECT_EQ(next.GetInt("OpenStage"), 14);
    next.SetInt("UserExp", 10911);
    ASSERT_TRUE(next.Save());
    EXPECT_EQ(Prefs(file()).GetInt("OpenStage"), 14);
    EXPECT_EQ(Prefs(file()).GetInt("UserExp"), 10911);
}

// A file that changed under a running game (put back by hand, say) is copied aside before it is saved over.
TEST_F(PrefsTest, AFileReplacedDuringTheRunIsCopiedAsideBeforeASave) {
    writeFile(file(), "{\"format\":1,\"int\":{\"a\":1}}");
    Prefs p(file());
    p.SetInt("a", 2);
    ASSERT_TRUE(p.Save());
    // Nothing changed between the two saves, so the store must recognise its own last output and
    // make no copy.
    ASSERT_TRUE(p.Save());  // its own file: nothing aside
    EXPECT_TRUE(asideFiles().empty());
    const std::string putBack = "{\"format\":1,\"int\":{\"a\":7,\"b\":8}}";
    // Written behind the store's back: p knows nothing of b = 8, which is why these bytes must
    // turn up in the copy.
    writeFile(file(), putBack);
    p.SetInt("a", 3);
    ASSERT_TRUE(p.Save());
    ASSERT_EQ(asideFiles().size(), 1u);
    EXPECT_EQ(readFile(*asideFiles().begin()), putBack);
    EXPECT_EQ(Prefs(file()).GetInt("a"), 3);
}

TEST_F(PrefsTest, AFolderInPlaceOfTheFileIsNeitherMovedNorSavedOver) {
    // A folder with something in it under the file's name can be neither read as a file nor
    // replaced by renaming one onto it.
    fs::create_directories(file() / "inside");
    Prefs p(file());
    EXPECT_FALSE(p.SavingProblem().empty());
    p.SetInt("a", 1);
    EXPECT_FALSE(p.Save());
    EXPECT_TRUE(asideFiles().empty());
    EXPECT_TRUE(fs::exists(file() / "inside"));
    fs::remove_all(file());
    // The same store saves again once the folder is gone, unlike one that met an unreadable file.
    EXPECT_TRUE(p.Save());
    EXPECT_EQ(Prefs(file()).GetInt("a"), 1);
}

TEST_F(PrefsTest, AReadOnlyFolderKeepsTheValuesForTheNextSaveThatWorks) {
    writeFile(file(), "{\"format\":1,\"int\":{\"a\":1}}");
    // Others may list and enter the folder but not create files in it. Root turned plain user
    // counts among them, so the file can be reached while a save fails.
    fs::permissions(dir_, fs::perms::owner_all | fs::perms::others_read | fs::perms::others_exec);
    std::optional<Prefs> p;
    {
        AsPlainUser plain;
        p.emplace(file());
        p->SetInt("a", 2);
        EXPECT_FALSE(p->Save());
        EXPECT_NE(p->SavingProblem().find(file().string()), std::string::npos) << p->SavingProblem();
    }
    fs::permissions(dir_, fs::perms::all);
    {
        AsPlainUser plain;
        // The value is not set again: it must have stayed in memory through the failed save, and
        // success also clears the reported problem.
        EXPECT_TRUE(p->Save());
        EXPECT_TRUE(p->SavingProblem().empty());
    }
    EXPECT_EQ(Prefs(file()).GetInt("a"), 2);
}

TEST_F(PrefsTest, TemporaryFilesOfAStoppedSaveAreRemovedAtTheNextStart) {
    // The first number in such a name is a process id. 999999999 is above the highest id Linux
    // hands out, so no running process can own this file.
    const std::string stale = "prefs.json.tmp-999999999-3";
    // Near misses that must survive: one without the numbers, one belonging to another store's
    // file, and one that was moved aside.
    const std::string keep[] = {"prefs.json.tmp-notes", "other.json.tmp-999999999-3", "prefs.json.corrupt-1"};
    writeFile(dir_ / stale, std::string(1000, 'x'));
    for (const auto& k : keep) writeFile(dir_ / k, "keep");
    // A save of a copy of the game running now is left alone.
    const std::string running = "prefs.json.tmp-" + std::to_string(getppid()) + "-0";
    writeFile(dir_ / running, "busy");
    Prefs p(file());
    EXPECT_FALSE(fs::exists(dir_ / stale));
    for (const auto& k : keep) EXPECT_TRUE(fs::exists(dir_ / k)) << k;
    EXPECT_TRUE(fs::exists(dir_ / running));
}

TEST_F(PrefsTest, ABadFileThatCannotBeMovedAsideIsNeverSavedOver) {
    // A name so long that the aside name does not fit the folder.
    fs::path bad = dir_ / std::string(240, 'p');
    // 240 characters fit the usual limit of 255 bytes for a name, but ".corrupt-" with date and
    // time adds 24 and makes 264.
    writeFile(bad, "corrupt");
    Prefs p(bad);
    EXPECT_FALSE(p.HasKey("a"));
    p.SetInt("a", 1);
    int errors = eng::Log::ErrorCount();
    // With no copy aside possible, saving would destroy the one remaining original, so it is
    // refused and logged as an error.
    EXPECT_FALSE(p.Save());
    EXPECT_GT(eng::Log::ErrorCount(), errors);
    EXPECT_EQ(readFile(bad), "corrupt");
}

TEST_F(PrefsTest, AFailedSaveReturnsFalseLogsAndKeepsTheValues) {
    auto expectFailedSave = [](Prefs& p) {
        p.SetInt("a", 1);
        int errors = eng::Log::ErrorCount();
        testing::internal::CaptureStderr();
        EXPECT_FALSE(p.Save());
        std::string log = testing::internal::GetCapturedStderr();
        EXPECT_GT(eng::Log::ErrorCount(), errors);
        EXPECT_NE(log.find(p.file().string()), std::string::npos) << log;
        EXPECT_EQ(p.GetInt("a"), 1);
    };
    // Save does not create the parent folder; the check at the end also shows that no "missing"
    // folder appeared.
    Prefs inMissingFolder(dir_ / "missing" / "prefs.json");
    expectFailedSave(inMissingFolder);
    // Opened before the folder takes the file's place, so the store starts without a problem and
    // the save itself runs into the obstacle.
    Prefs underAFolder(file());
    fs::create_directories(file() / "inside");
    expectFailedSave(underAFolder);
    // No temporary file is left behind.
    for (const auto& e : fs::directory_iterator(dir_))
        EXPECT_EQ(e.path().filename(), "prefs.json") << e.path();
}

TEST_F(PrefsTest, TextThatIsNotUtf8IsRefused) {
    Prefs p(file());
    p.SetString("k", "kept");
    // A refused value leaves the earlier one in place; it neither clears nor shortens it.
    p.SetString("k", "\xff\xfe");
    p.SetInt("\xc3", 1);  // a cut-off two-byte sequence
    EXPECT_EQ(p.GetString("k"), "kept");
    EXPECT_FALSE(p.HasKey("\xc3"));
    ASSERT_TRUE(p.Save());
    EXPECT_EQ(Prefs(file()).GetString("k"), "kept");
}

TEST_F(PrefsTest, InstanceOpensTheDataFolderFileUnlessOneIsSet) {
    // The data folder and the instance are shared by the whole process, so the old folder is
    // remembered here and put back at the end.
    fs::path oldDataFolder = eng::Device::DataFolder();
    eng::Device::SetDataFolder(dir_);
    // Drops the present instance; the next call to Instance opens the file in the data folder set
    // just before.
    Prefs::SetInstance(nullptr);
    EXPECT_EQ(Prefs::Instance().file(), dir_ / "prefs.json");
    Prefs::Instance().SetInt("a", 1);
    EXPECT_TRUE(Prefs::Instance().Save());
    EXPECT_EQ(Prefs(dir_ / "prefs.json").GetInt("a"), 1);

    // A given store takes precedence over the data folder. It uses another file, so the a saved
    // above is not in it.
    Prefs::SetInstance(std::make_unique<Prefs>(dir_ / "other.json"));
    EXPECT_EQ(Prefs::Instance().file(), dir_ / "other.json");
    EXPECT_FALSE(Prefs::Instance().HasKey("a"));

    // Drops the store on other.json as well, so later tests do not keep an instance that points
    // into this deleted folder.
    Prefs::SetInstance(nullptr);
    eng::Device::SetDataFolder(oldDataFolder);
}

// A child process saves a large store over and over; it is killed at random moments. Each time the file
// must hold one whole generation: the one before the kill or the one being written.
TEST_F(PrefsTest, ASaveKilledAtAnyMomentLeavesTheOldOrTheNewFileWhole) {
    // Enough keys that a save takes a while, giving the kill a chance to land in the middle of
    // one.
    constexpr int kKeys = 20000;
    auto value = [](int gen, int k) {
        return "generation " + std::to_string(gen) + " key " + std::to_string(k);
    };
    auto key = [](int k) { return "key" + std::to_string(k); };
    // The fixed seed repeats the same delays on each run; where they fall within a save still
    // depends on the machine's speed.
    std::mt19937 random(20270101);
    std::uniform_int_distribution<int> delayMs(0, 60);

    for (int round = 0; round < 12; ++round) {
        int fd[2];
        // The child sends one byte through the pipe after its first save, so the parent's delay
        // starts when a whole file is known to exist.
        ASSERT_EQ(pipe(fd), 0);
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            close(fd[0]);
            Prefs p(file());
            // Continues from the generation on disk, so the number rises from round to round.
            int first = p.GetInt("generation") + 1;
            for (int gen = first;; ++gen) {
                p.SetInt("generation", gen);
                for (int k = 0; k < kKeys; ++k) p.SetString(key(k), value(gen, k));
                // _exit ends the forked copy at once, without running the test program's exit
                // handlers a second time. Status 1 stands for a failed save, 2 for a failed
                // signal.
                if (!p.Save()) _exit(1);
                if (gen == first && write(fd[1], "s", 1) != 1) _exit(2);
            }
        }
        // Must precede the read: while the parent holds a write end, a child that died early would
        // give no end of file and the read would wait forever.
        close(fd[1]);
        char saved = 0;
        bool firstSaveDone = read(fd[0], &saved, 1) == 1;
        close(fd[0]);
        int delay = delayMs(random);
        std::this_thread::sleep_for(std::chrono::milliseconds(delay));
        kill(pid, SIGKILL);
        int status = 0;
        // Waits until the child is really gone, so nothing writes to the folder while the file is
        // checked.
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(firstSaveDone) << "the child stopped before its first save, status " << status;
        // A child that ended by itself, with status 1 or 2, fails here and is not mistaken for a
        // kill.
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "status " << status;

        SCOPED_TRACE("round " + std::to_string(round) + ", killed " + std::to_string(delay) +
                     " ms after its first save");
        int errors = eng::Log::ErrorCount();
        Prefs p(file());
        EXPECT_EQ(eng::Log::ErrorCount(), errors);
        EXPECT_TRUE(asideFiles().empty());
        int gen = p.GetInt("generation");
        // At least one save succeeds per round and generations start at 1, so after round 2 the
        // file holds generation 3 or later.
        ASSERT_GE(gen, round + 1);
        int wrong = 0;
        // The values carry their generation, so a file mixed from two saves shows up. Mismatches
        // are counted and checked once, which avoids up to 20000 separate failures.
        for (int k = 0; k < kKeys; ++k) wrong += p.GetString(key(k)) != value(gen, k);
        ASSERT_EQ(wrong, 0) << "generation " << gen;
    }
}

}  // namespace

namespace {
// The player is told on screen, once, when saving is off: a line naming why and where, for a few seconds.
TEST_F(PrefsTest, SavingOffIsShownOnScreenOnce) {
    fs::create_directories(file() / "inside");  // the store cannot be read
    eng::EngineOptions opts;
    // Makes the harness use the test's folder for its data, so its store meets the folder standing
    // where prefs.json should be.
    opts.dataDir = dir_;
    eng::HeadlessHarness h({}, opts);
    h.Frames(1);
    auto* notice = eng::GameObject::Find("SavingNotice");
    ASSERT_NE(notice, nullptr);
    auto* text = notice->GetComponentInChildren<eng::Text>();
    ASSERT_NE(text, nullptr);
    EXPECT_NE(text->text.find(file().string()), std::string::npos) << text->text;
    // One second beyond the showing time, so the notice must have removed itself by then.
    h.Seconds(eng::SavingNotice::kShowSeconds + 1);
    EXPECT_EQ(eng::GameObject::Find("SavingNotice"), nullptr);
    eng::Prefs::Instance().Save();  // fails again: no second notice
    h.Frames(2);
    EXPECT_EQ(eng::GameObject::Find("SavingNotice"), nullptr);
}
}  // namespace
