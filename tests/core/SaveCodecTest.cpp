// The text forms of the store: every value written must read back as itself, and a text the game never
// writes must not parse (it then reads as the key's default).
#include "core/SaveCodec.h"

#include <gtest/gtest.h>

#include <functional>

#include "core/AreaStageTable.h"
#include "core/SaveDateTime.h"

using namespace save_codec;

namespace {

// One stored form, checked in both directions. The text is spelled out as a literal, so a change
// made to writer and reader alike still fails here, although the two would agree with each other;
// texts stored earlier depend on that.
struct RoundTrip {
    const char* name;
    std::function<std::string()> write;
    std::string text;                                   ///< what the store holds
    std::function<bool(const std::string&)> readsBack;  ///< the text parses to the written value
};

// Builds count flags with the listed positions set. The positions are zero-based and must be below
// count, because the indexing does not check them.
std::vector<bool> flags(std::initializer_list<int> ones, int count) {
    std::vector<bool> f(count);
    for (int i : ones) f[i] = true;
    return f;
}

TEST(SaveCodecTest, EveryFormReadsBackWhatItWrote) {
    // Packing puts the last flag in bit 0, so flag i of n sits at bit n - 1 - i. Of 32 flags, 0
    // and 31 become the sign bit and bit 0, which is -2147483647; flag 2 of 3 becomes bit 0 and
    // gives 1.
    const std::vector<bool> sign32 = flags({0, 31}, 32);
    const std::vector<bool> late = flags({2}, 3);
    // Tutorial states run the other way from packed flags: elements 0, 4 and 9 give 1 + 16 + 512 =
    // 529.
    TutorialStates tutorials{};
    tutorials[0] = tutorials[4] = tutorials[9] = 1;
    // An empty slot writes nothing between its commas, so five slots always carry four commas and
    // the positions survive reading.
    const std::vector<Slot> slots{IntPair{1, 1}, IntPair{2, 1}, std::nullopt, std::nullopt, std::nullopt};
    // Maps an id to its levels and each level to a count: id 1 is held once at level 1 and twice
    // at level 3, written as 1-1-1 and 1-3-2.
    const LevelCounts owned{{1, {{1, 1}, {3, 2}}}, {2, {{1, 1}}}, {32, {{1, 1}}}};

    // The lambdas capture the locals above by reference, which holds because the table is used up
    // inside this function.
    const RoundTrip cases[] = {
        {"negative 64-bit hex", [] { return FormatHex64(-100); }, "ffffffffffffff9c",
         [](const std::string& t) { return ParseHex64(t) == -100; }},
        {"largest 64-bit hex", [] { return FormatHex64(INT64_MAX); }, "7fffffffffffffff",
         [](const std::string& t) { return ParseHex64(t) == INT64_MAX; }},
        {"negative 32-bit hex", [] { return FormatHex32(-1); }, "ffffffff",
         [](const std::string& t) { return ParseHex32(t) == -1; }},
        {"32-bit hex", [] { return FormatHex32(255); }, "ff",
         [](const std::string& t) { return ParseHex32(t) == 255; }},
        {"hex written lower, read in either case", [] { return FormatHex64(0xABCDEF); }, "abcdef",
         [](const std::string&) { return ParseHex64("ABCdef") == 0xABCDEF && ParseHex32("FFFFFFFF") == -1; }},
        {"32 flags, the first one the sign bit", [&] { return std::to_string(PackFlags(sign32)); },
         "-2147483647", [&](const std::string& t) { return UnpackFlags(std::stoi(t), 32) == sign32; }},
        {"only a later flag set", [&] { return std::to_string(PackFlags(late)); }, "1",
         [&](const std::string& t) { return UnpackFlags(std::stoi(t), 3) == late; }},
        {"tutorial state: bit k is element k", [&] { return FormatTutorialState(tutorials); }, "529",
         [&](const std::string& t) { return ParseTutorialState(t) == tutorials; }},
        {"equipment slots", [&] { return FormatSlots(slots); }, "1-1,2-1,,,",
         [&](const std::string& t) { return ParseSlots(t) == slots; }},
        {"possessions in display order, then level",
         [&] {
             // The order list only arranges the text, putting id 2 ahead of id 1. The comparison
             // after reading does not depend on it, since the result is keyed by id.
             return FormatLevelCounts(owned, {2, 1, 32});
         },
         "2-1-1,1-1-1,1-3-2,32-1-1", [&](const std::string& t) { return ParseLevelCounts(t) == owned; }},
        {"no possessions", [] { return FormatLevelCounts({}, {}); }, "",
         [](const std::string& t) { return ParseLevelCounts(t) == LevelCounts{}; }},
        {"id list",
         [] {
             return FormatIntList({1, 2, 30});
         },
         "1,2,30",
         [](const std::string& t) {
             return ParseIntList(t) == std::vector<int>{1, 2, 30};
         }},
        {"digit string",
         [] {
             // There is no separator, so this form suits only values from 0 to 9, one character
             // each.
             return FormatDigits({1, 0, 2});
         },
         "102",
         [](const std::string& t) {
             return ParseDigits(t) == std::vector<int>{1, 0, 2};
         }},
        {"login table rows",
         [] {
             return FormatPairs({{1, 200}, {32, 20}});
         },
         "1-200,32-20",
         [](const std::string& t) {
             // The second argument is the number of rows the text must hold; a table with fewer is
             // refused, as the three rows read against 4 below show.
             return ParsePairs(t, 2) == std::vector<IntPair>{{1, 200}, {32, 20}};
         }},
        {"whole hit points", [] { return FormatFloat(115.0f); }, "115",
         [](const std::string& t) { return ParseFloat(t) == 115.0f; }},
        {"fractional hit points", [] { return FormatFloat(40.5f); }, "40.5",
         [](const std::string& t) { return ParseFloat(t) == 40.5f; }},
        {"date-time, ms dropped", [] { return SaveDateTime::Format(1798761600999); }, "2027-01-01T00:00:00Z",
         [](const std::string& t) { return SaveDateTime::Parse(t) == 1798761600000; }},
        {"the smallest date-time", [] { return SaveDateTime::Format(SaveDateTime::MinValue); },
         "0001-01-01T00:00:00Z",
         [](const std::string& t) { return SaveDateTime::Parse(t) == SaveDateTime::MinValue; }},
    };
    for (const RoundTrip& c : cases) {
        SCOPED_TRACE(c.name);
        // The reader is then given the expected text, not the written one, so a failing writer
        // does not hide the state of the reader.
        EXPECT_EQ(c.write(), c.text);
        EXPECT_TRUE(c.readsBack(c.text));
    }
}

TEST(SaveCodecTest, TextsTheGameNeverWritesDoNotParse) {
    // Each lambda tells whether its text parsed, and all must say no. The limits are met just past
    // their edge: 1024 is bit 10 where a tutorial state ends at bit 9, 8 needs a fourth bit where
    // three flags reach only 7, and a 1 with sixteen zeros is one hex digit more than 64 bits
    // hold.
    const std::pair<const char*, std::function<bool()>> cases[] = {
        {"hex with a sign", [] { return ParseHex64("-1").has_value(); }},
        {"hex wider than 64 bits", [] { return ParseHex64("10000000000000000").has_value(); }},
        {"hex wider than 32 bits", [] { return ParseHex32("100000000").has_value(); }},
        {"a pair without its level", [] { return ParsePair("1-").has_value(); }},
        {"a pair of words", [] { return ParsePair("a-1").has_value(); }},
        {"a slot list with a bad slot", [] { return ParseSlots("1-1,x,,,").has_value(); }},
        {"a possession with two parts", [] { return ParseLevelCounts("1-1").has_value(); }},
        {"a negative possession", [] { return ParseLevelCounts("1-1--3").has_value(); }},
        {"a digit string with a letter", [] { return ParseDigits("1a").has_value(); }},
        {"an empty item in an id list", [] { return ParseIntList("1,,2").has_value(); }},
        {"a tutorial state with more than ten bits", [] { return ParseTutorialState("1024").has_value(); }},
        {"a negative tutorial state", [] { return ParseTutorialState("-1").has_value(); }},
        {"a flag integer with bits beyond its flags", [] { return UnpackFlags(8, 3).has_value(); }},
        {"a login table one row short", [] { return ParsePairs("1-200,32-20,12-120", 4).has_value(); }},
        {"a float that is no number", [] { return ParseFloat("nan").has_value(); }},
        {"a month 13", [] { return SaveDateTime::Parse("2027-13-01T00:00:00Z").has_value(); }},
        {"February 30", [] { return SaveDateTime::Parse("2027-02-30T00:00:00Z").has_value(); }},
        {"a date-time of another locale",
         [] { return SaveDateTime::Parse("12/31/2026 11:00:00 PM").has_value(); }},
        {"an empty date-time", [] { return SaveDateTime::Parse("").has_value(); }},
    };
    for (const auto& [name, parses] : cases) EXPECT_FALSE(parses()) << name;
}

TEST(SaveCodecTest, DatesOfTheJapaneseLocaleStillReadAsLocalTime) {
    // This form carries no zone and is read as local time, unlike the form ending in Z. Building
    // the expected value with FromLocal keeps the test independent of the machine's zone. Month,
    // day and hour may come with or without a leading zero.
    EXPECT_EQ(SaveDateTime::Parse("2027/01/02 3:04:05"), SaveDateTime::FromLocal(2027, 1, 2, 3, 4, 5));
    EXPECT_EQ(SaveDateTime::Parse("2027/1/2 23:04:05"), SaveDateTime::FromLocal(2027, 1, 2, 23, 4, 5));
}

TEST(SaveCodecTest, LocalDateIsMidnightOfTheSameDay) {
    // Without a time of day FromLocal gives midnight. The cases sit on both sides of the day's
    // edge: the last second goes back to its own midnight, midnight maps to itself, and one minute
    // into March 11 already belongs to the new day.
    const SaveDateTime::Ms midnight = SaveDateTime::FromLocal(2027, 3, 10);
    EXPECT_EQ(SaveDateTime::LocalDate(SaveDateTime::FromLocal(2027, 3, 10, 23, 59, 59)), midnight);
    EXPECT_EQ(SaveDateTime::LocalDate(midnight), midnight);
    EXPECT_EQ(SaveDateTime::LocalDate(SaveDateTime::FromLocal(2027, 3, 11, 0, 1)),
              SaveDateTime::FromLocal(2027, 3, 11));
}

TEST(SaveCodecTest, AShortStoredTableReadsItsMissingCellsAsZero) {
    // The stored list is flat and is dealt out row by row: 5 and 6 fill the row of two, 7 opens
    // the row of three, and the remaining two cells become zero.
    AreaStageShape shape({2, 3});
    auto parse = [](std::string_view s) { return ParseInt(s); };
    EXPECT_EQ(shape.Fill<int>({"5", "6", "7"}, parse), (AreaStageTable<int>{{5, 6}, {7, 0, 0}}));
    EXPECT_EQ(shape.Fill<int>({}, parse), (AreaStageTable<int>{{0, 0}, {0, 0, 0}}));
    // An unreadable item is not treated like a missing one: the whole table is refused, so the
    // caller can tell damage from a list that is merely short.
    EXPECT_EQ(shape.Fill<int>({"5", "x"}, parse), std::nullopt);
    // Surplus items (the master data lost stages) are dropped.
    EXPECT_EQ(shape.Fill<int>({"1", "2", "3", "4", "5", "6"}, parse),
              (AreaStageTable<int>{{1, 2}, {3, 4, 5}}));
}

TEST(SaveCodecTest, TheBossStageSharesTheCellOfStageFour) {
    // Cell takes area and stage counted from 1 and returns row and column counted from 0. In an
    // area of four, stage 0 and stage 4 both land in column 3.
    AreaStageShape shape({4, 4, 1});
    EXPECT_EQ(shape.Cell(2, 0), std::make_pair(1, 3));
    EXPECT_EQ(shape.Cell(2, 4), std::make_pair(1, 3));
    EXPECT_EQ(shape.Cell(3, 1), std::make_pair(2, 0));
    // A stage past the end of its row, an area past the last and area 0 all give no cell, so a
    // caller never gets an index it could not use.
    EXPECT_EQ(shape.Cell(3, 2), std::nullopt);
    EXPECT_EQ(shape.Cell(4, 1), std::nullopt);
    EXPECT_EQ(shape.Cell(0, 1), std::nullopt);
}

}  // namespace
