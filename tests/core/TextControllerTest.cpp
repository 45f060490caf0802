// The typewriter text windows: colour-tag repair, typing speed on the device clock, taps, auto-advance,
// blocks, loops and waits.
#include <gtest/gtest.h>

#include <functional>
#include <iterator>

#include "core/ColorTagRepair.h"
#include "core/MyTextController.h"
#include "core/TextController.h"
#include "engine/core/Clock.h"

namespace {

using Rows = std::vector<std::string>;

class TypewriterTest : public ::testing::Test {
protected:
    void SetUp() override { eng::Clock::SetDevice(&clock); }
    void TearDown() override { eng::Clock::SetDevice(nullptr); }
    void Advance(double ms) { clock.AdvanceMs(ms); }
    eng::FakeClock clock{1798761600000};
};

std::string repaired(const std::string& s) {
    return ColorTagRepair::ToUtf8(ColorTagRepair::Repair(ColorTagRepair::FromUtf8(s)));
}

const std::string kRow = "ab<color=#ff0000>cd</color>";  // two letters, a red tag, two letters, the close

TEST(ColorTagRepair, PartlyTypedRowsStayWellFormed) {
    struct Case {
        std::string shown, expected;
    };
    const Case cases[] = {
        {"", ""},
        {"ab", "ab"},
        {"ab<co", ""},        // short text with a half-typed tag
        {"ab<color=", "ab"},  // opening tag being typed
        {"ab<color=#ff", "ab"},
        {"ab<color=#ff0000>", "ab<color=#ff0000></color>"},  // tag complete: a closing tag is appended
        {"ab<color=#ff0000>c", "ab<color=#ff0000>c</color>"},
        {"ab<color=#ff0000>cd<", "ab<color=#ff0000>cd</color>"},  // first character of the closing tag
        {"ab<color=#ff0000>cd</co", "ab<color=#ff0000>cd</color>"},
        {kRow, kRow},
        {"abcdefghij<col", "abcdefghij"},  // balanced, a half-typed opening at the end
        {"a<br>b", "a\r\nb"},
        {"<color=#fff", ""},  // opening at 0 with no '>' after position 7
    };
    for (const auto& c : cases) EXPECT_EQ(repaired(c.shown), c.expected) << "shown: " << c.shown;
}

TEST(ColorTagRepair, TextFunctions) {
    EXPECT_EQ(ColorTagRepair::Occurrences(U"aaa", U"aa"), 2);  // each search one character after the last
    EXPECT_EQ(ColorTagRepair::TailPart(U"xx</co", U"</color>"), U"</co");
    EXPECT_EQ(ColorTagRepair::TailPart(U"xx", U"</color>"), U"");
    EXPECT_EQ(ColorTagRepair::HeadPart(U"ab<co", U"<color="), U"<co");
    EXPECT_EQ(ColorTagRepair::HeadPart(U"abcdefgh", U"<color="), U"");
}

TEST_F(TypewriterTest, TypesOneCharacterPerSpeedTimesOnePointFive) {
    TextController tc(std::vector<TextSentencesData>{TextSentencesData(Rows{"abcdefghij"}, {})}, 50);
    EXPECT_EQ(*tc.DisplayText(), "a");
    Advance(74);
    EXPECT_EQ(*tc.DisplayText(), "a");
    Advance(1);
    EXPECT_EQ(*tc.DisplayText(), "ab");
    // Frames slower than the typing show one more character per call until the typing has caught up.
    Advance(75 * 5);
    EXPECT_EQ(*tc.DisplayText(), "abc");
    EXPECT_EQ(*tc.DisplayText(), "abcd");
}

TEST_F(TypewriterTest, ColourTagIsRepairedWhileTyping) {
    TextController tc(std::vector<TextSentencesData>{TextSentencesData(Rows{kRow}, {})}, 10);
    std::vector<std::string> shown{*tc.DisplayText()};
    for (int i = 0; i < 30; ++i) {
        Advance(15);
        shown.push_back(*tc.DisplayText());
    }
    EXPECT_EQ(shown[4], "");                            // 5 characters
    EXPECT_EQ(shown[8], "ab");                          // 9
    EXPECT_EQ(shown[16], "ab<color=#ff0000></color>");  // 17: the opening tag complete
    EXPECT_EQ(shown[19], kRow);                         // 20: the closing tag begun
    EXPECT_EQ(shown.back(), kRow);                      // complete: the row as stored
}

TEST_F(TypewriterTest, AutoAdvanceAfterTheLastCharacterUnlessTapped) {
    TextController tc(std::vector<TextSentencesData>{TextSentencesData(Rows{"0123456789", "next"}, {})}, 10,
                      500.0f);
    for (int i = 0; i < 9; ++i) {
        Advance(15);
        tc.DisplayText();
    }
    EXPECT_EQ(tc.DisplayCharacterCount, 10);
    ASSERT_TRUE(tc.AutoNextTimer);
    Advance(499);
    EXPECT_EQ(*tc.DisplayText(), "0123456789");
    Advance(1);
    EXPECT_EQ(*tc.DisplayText(), "n");  // the next row, typed from its first character

    // A tap while typing completes the row; no auto-advance follows.
    EXPECT_EQ(*tc.OnClick_NextButton(), "next");
    EXPECT_FALSE(tc.AutoNextTimer);
    Advance(10000);
    EXPECT_EQ(*tc.DisplayText(), "next");
}

TEST_F(TypewriterTest, InsertSpacePadsToTheRowLength) {
    TextController tc(std::vector<TextSentencesData>{TextSentencesData(Rows{"０１２３４５６７８９ab"}, {})},
                      10, std::nullopt, true);
    for (int i = 0; i < 3; ++i) {
        Advance(15);
        tc.DisplayText();
    }
    std::u32string shown = ColorTagRepair::FromUtf8(*tc.DisplayText());
    ASSERT_EQ(shown.size(), 12u);
    EXPECT_EQ(shown.substr(0, 4), U"０１２３");
    EXPECT_EQ(shown.substr(4), std::u32string(8, U'\u3000'));
}

TEST_F(TypewriterTest, BlocksCloseLoopAndWait) {
    int closed = 0;
    // Without speed rows appear whole; the close action runs at the request after the last row.
    TextController tc(std::vector<TextSentencesData>{TextSentencesData(Rows{"a", "b"}, {}, [&] { ++closed; }),
                                                     TextSentencesData(Rows{"c"}, {})});
    EXPECT_EQ(*tc.DisplayText(), "a");
    EXPECT_EQ(tc.OnClick_BackButton(), "a");  // row 0: nothing changes
    EXPECT_EQ(*tc.OnClick_NextButton(), "b");
    EXPECT_EQ(*tc.OnClick_NextButton(), "c");
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(tc.OnClick_NextButton().has_value());
    EXPECT_FALSE(tc.IsDisplay());

    TextController looping(std::nullopt, std::nullopt, std::nullopt, false, true);
    looping.AddTextData(TextSentencesData(Rows{"x"}, {}, [&] { ++closed; }));
    EXPECT_EQ(*looping.OnClick_NextButton(), "x");
    EXPECT_EQ(*looping.OnClick_NextButton(), "x");
    EXPECT_EQ(closed, 3);

    TextController waiting(std::nullopt, 10, std::nullopt, false, false, true);
    waiting.AddTextData(TextSentencesData(Rows{"one"}, {}));
    waiting.AddTextData(TextSentencesData(Rows{"two", "three"}, {}));
    waiting.OnClick_NextButton();                            // completes "one"
    EXPECT_FALSE(waiting.OnClick_NextButton().has_value());  // the block ended: wait for the owner
    EXPECT_TRUE(waiting.IsWaitingNext);
    EXPECT_EQ(*waiting.DisplayText(), "t");  // the next block from its row 0
    EXPECT_EQ(waiting.DisplayData().Index, 0);
}

TEST_F(TypewriterTest, PauseHoldsTheTyping) {
    TextController tc(std::vector<TextSentencesData>{TextSentencesData(Rows{"abcdef"}, {})}, 10);
    tc.Pause();
    Advance(1000);
    EXPECT_EQ(*tc.DisplayText(), "a");
    tc.Restart();
    Advance(15);
    EXPECT_EQ(*tc.DisplayText(), "ab");
}

TEST_F(TypewriterTest, AfterPauseAndEndNewTextTypes) {
    // Each typewriter paused while typing, ended, then given new text: the new text types.
    struct Case {
        const char* what;
        std::function<std::string()> start;  // starts "abcdef" typing at 10 ms per character
        std::function<void()> pause, end;
        std::function<std::string()> newText;  // gives "xyz", the first character shown
        std::function<std::string()> shown;
    };
    TextController tc(std::nullopt, 10);
    MyTextController mt;
    const double period[] = {15, 10};
    const Case cases[] = {
        {"TextController",
         [&] {
             tc.AddTextData(TextSentencesData(Rows{"abcdef"}, {}));
             return *tc.DisplayText();
         },
         [&] { tc.Pause(); }, [&] { tc.End(); },
         [&] {
             tc.AddTextData(TextSentencesData(Rows{"xyz"}, {}));
             return *tc.DisplayText();
         },
         [&] { return *tc.DisplayText(); }},
        {"MyTextController", [&] { return mt.DisplayTextInit({"abcdef"}, 10); }, [&] { mt.Pause(); },
         [&] { mt.End(); },
         [&] {
             mt.OnClick_NextButton();
             return mt.DisplayTextInit({"xyz"}, 10);
         },
         [&] { return *mt.DisplayText(); }},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.start(), "a");
        c.pause();
        c.end();
        EXPECT_EQ(c.newText(), "x");
        Advance(period[i]);
        EXPECT_EQ(c.shown(), "xy");
        Advance(period[i]);
        EXPECT_EQ(c.shown(), "xyz");
    }
}

TEST_F(TypewriterTest, GameTextWindowSpeedBlocksAndLoop) {
    MyTextController mt;
    std::vector<std::string> calls;
    EXPECT_EQ(mt.DisplayTextInit({"abc", "de"}, 40, [&] { calls.push_back("first"); }), "a");
    Advance(39);
    EXPECT_EQ(*mt.DisplayText(), "a");
    Advance(1);
    EXPECT_EQ(*mt.DisplayText(), "ab");  // 40 ms per character, no factor
    mt.AddDisplayText({"f"}, [&] { calls.push_back("second"); });
    mt.End();  // drops the timers: the row as stored, whole
    EXPECT_EQ(*mt.DisplayText(), "abc");
    EXPECT_TRUE(mt.IsNowTextNext());
    EXPECT_EQ(*mt.OnClick_NextButton(), "d");
    EXPECT_FALSE(mt.IsNowTextNext());
    EXPECT_EQ(*mt.OnClick_NextButton(), "de");
    EXPECT_EQ(*mt.OnClick_NextButton(), "f");  // the second block at row 0, no action yet
    EXPECT_EQ(*mt.OnClick_NextButton(), "f");  // completes its typing
    EXPECT_TRUE(calls.empty());
    EXPECT_FALSE(mt.OnClick_NextButton().has_value());
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "second"}));
    EXPECT_TRUE(mt.IsInit());

    MyTextController loop;
    int closed = 0;
    loop.DisplayTextInit(
        {"x", "y"}, 0, [&] { ++closed; }, std::nullopt, false, true);  // speed 0: whole rows
    EXPECT_EQ(*loop.OnClick_NextButton(), "y");
    EXPECT_EQ(*loop.OnClick_NextButton(), "x");
    EXPECT_EQ(loop.DisplayTextIndex, 0);
    EXPECT_EQ(closed, 0);
}

}  // namespace
