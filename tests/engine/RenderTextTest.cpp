// Rich-text parsing and line breaking.
#include <gtest/gtest.h>

#include "engine/render/Font.h"
#include "engine/render/RichText.h"
#include "engine/render/TextLayout.h"

using namespace eng;

namespace {
TextRun run(std::string t, int size = 20, int style = 0, std::optional<Color> c = std::nullopt) {
    return {std::move(t), c, size, style};
}
}  // namespace

TEST(RenderRichText, TagsBecomeRuns) {
    const Color red{1, 0, 0, 1}, halfGreen{0, 1, 0, 128 / 255.0f}, blue{0, 0, 1, 1};
    struct Case {
        const char* in;
        std::vector<TextRun> want;
    } cases[] = {
        {"plain", {run("plain")}},
        {"", {}},
        {"a<b>b</b>c", {run("a"), run("b", 20, kFontBold), run("c")}},
        {"<color=#FF0000>red</color> rest", {run("red", 20, 0, red), run(" rest")}},
        {"<color=#00FF0080>x</color>", {run("x", 20, 0, halfGreen)}},
        {"<color=red>x</color>", {run("x", 20, 0, red)}},
        {"<color=\"#0000FF\">x</color>", {run("x", 20, 0, blue)}},
        {"<size=30>big</size>small", {run("big", 30), run("small")}},
        {"<b><color=#0000FF>x</color>y</b>", {run("x", 20, kFontBold, blue), run("y", 20, kFontBold)}},
        {"<i><b>x</b></i>", {run("x", 20, kFontBold | kFontItalic)}},
        {"<b></b>", {}},
        {"line\n<b>two</b>", {run("line\n"), run("two", 20, kFontBold)}},
        // Shown as written: never closed, closing nothing, malformed, unknown, crossed.
        {"<b>x", {run("<b>x")}},
        {"x</b>", {run("x</b>")}},
        {"<color=#GG0000>x</color>", {run("<color=#GG0000>x</color>")}},
        {"<size=0>x</size>", {run("<size=0>x</size>")}},
        {"<size=big>x</size>", {run("<size=big>x</size>")}},
        {"<u>x</u>", {run("<u>x</u>")}},
        {"a < b > c", {run("a < b > c")}},
        {"<b><i>x</b></i>", {run("<b>"), run("x</b>", 20, kFontItalic)}},
        {"<color=red>赤</color>い", {run("赤", 20, 0, red), run("い")}},
    };
    for (auto& c : cases) EXPECT_EQ(ParseRichText(c.in, 20, 0), c.want) << c.in;
    EXPECT_EQ(ParseRichText("<b>x</b>", 20, 0, false), (std::vector<TextRun>{run("<b>x</b>")}));
    EXPECT_EQ(ParseRichText("x", 12, kFontBold), (std::vector<TextRun>{run("x", 12, kFontBold)}));
}

class RenderLayout : public ::testing::Test {
protected:
    void SetUp() override {
        font = Font::Default();
        if (!font) GTEST_SKIP() << "no IPA Gothic font installed";
    }
    std::vector<std::string> lines(const std::string& text, float width) {
        auto l = LayoutText(*font, ParseRichText(text, 20, 0), width, 1);
        std::vector<std::string> out(l.lineWidths.size());
        for (auto& p : l.pieces) out[p.line] += p.text;
        return out;
    }
    std::shared_ptr<Font> font;
};

TEST_F(RenderLayout, LinesBreakAtSpacesJapaneseAndNewlines) {
    struct Case {
        const char* text;
        const char* fits;  // the line is as wide as this text ("": no wrapping)
        std::vector<std::string> want;
    } cases[] = {
        {"あいうえお", "", {"あいうえお"}},
        {"あいうえお", "あい", {"あい", "うえ", "お"}},
        {"あい。うえ", "あい", {"あ", "い。", "うえ"}},  // no line starts with 。
        {"あ「いう」", "あい", {"あ", "「い", "う」"}},  // no line ends with 「
        {"one\ntwo", "", {"one", "two"}},
        {"\n", "", {"", ""}},
        {"ab cd ef", "ab c", {"ab", "cd", "ef"}},   // trailing spaces are not drawn
        {"abcdefgh", "abc", {"abc", "def", "gh"}},  // a word longer than the line breaks between letters
    };
    for (auto& c : cases) {
        int w = 0, h = 0;
        if (*c.fits) font->Measure(c.fits, 20, 0, w, h);
        EXPECT_EQ(lines(c.text, *c.fits ? w + 0.5f : 0), c.want) << c.text << " as wide as " << c.fits;
    }
}

// Japanese line breaking: closing marks, punctuation, the long-vowel mark and small kana stay with the
// character before them, opening brackets with the one after; a wrapped text can be balanced so that no
// line is left with a word or two of its own.
TEST_F(RenderLayout, JapaneseLinesKeepTheirMarksAndComeOutEven) {
    auto broken = [&](const std::string& text, float width, bool balance) {
        auto l = LayoutText(*font, ParseRichText(text, 20, 0), width, 1, 0, balance);
        std::vector<std::string> out(l.lineWidths.size());
        for (auto& p : l.pieces) out[p.line] += p.text;
        return out;
    };
    auto widthOf = [&](const char* text) {
        int w = 0, h = 0;
        font->Measure(text, 20, 0, w, h);
        return static_cast<float>(w) + 0.5f;
    };
    struct Case {
        const char* text;
        const char* fits;  // the line is as wide as this text
        bool balance;
        std::vector<std::string> want;
    } cases[] = {
        {"ゲームー", "あいう", false, {"ゲー", "ムー"}},                  // no line starts with ー
        {"きゃっきゃ", "あいう", false, {"きゃっ", "きゃ"}},              // nor with a small kana
        {"あい「うえ」", "あいう", false, {"あい", "「う", "え」"}},      // none ends with 「
        {"あいう、えお。", "あいう", false, {"あい", "う、え", "お。"}},  // 、 and 。 stay behind
        {"あ（いう）え", "あいう", false, {"あ（い", "う）え"}},
        // the last line left with "ん。" alone, and the same text balanced
        {"同じ武器は一つのわくにしか入れられません。",
         "同じ武器は一つのわくにしか入れられませ",
         false,
         {"同じ武器は一つのわくにしか入れられませ", "ん。"}},
        {"同じ武器は一つのわくにしか入れられません。",
         "同じ武器は一つのわくにしか入れられませ",
         true,
         {"同じ武器は一つのわくに", "しか入れられません。"}},
        {"このステージで手に入れたものはなくなります",
         "このステージで手に入れたものはなくな",
         false,
         {"このステージで手に入れたものはなくな", "ります"}},
        {"このステージで手に入れたものはなくなります",
         "このステージで手に入れたものはなくな",
         true,
         {"このステージで手に入れ", "たものはなくなります"}},
        // balancing keeps hard breaks and never takes more lines
        {"あいうえおか\nき", "あいうえお", true, {"あいう", "えおか", "き"}},
        {"あい", "あいう", true, {"あい"}},
    };
    for (auto& c : cases)
        EXPECT_EQ(broken(c.text, widthOf(c.fits), c.balance), c.want)
            << c.text << " as wide as " << c.fits << (c.balance ? ", balanced" : "");

    // Every break of real texts at every width from three characters up keeps the rules.
    const std::u32string noStart = U"、。，．！？）」』】ーぁぃぅぇぉっゃゅょゎァィゥェォッャュョ…",
                         noEnd = U"（「『【";
    auto decode = [](const std::string& s) {
        std::u32string out;
        for (size_t i = 0; i < s.size();) {
            unsigned char c = static_cast<unsigned char>(s[i]);
            size_t len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : 4;
            char32_t cp = len == 1 ? c : c & (0xFF >> (len + 1));
            for (size_t k = 1; k < len; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
            out += cp;
            i += len;
        }
        return out;
    };
    const char* texts[] = {
        "リタイアしますか？このステージで手に入れたものはなくなります",
        "わくをタップすると、持っている武器やアイテムから装備をえらべます。",
        "「スティック固定」がＯＮのとき、画面の下のきまった場所にいつもスティックがあるよ。",
        "ちょっと待って！ゾンビがいっぱい（たぶん１００体）いるじゃない……"};
    for (const char* text : texts)
        for (int chars = 3; chars <= 24; ++chars)
            for (bool balance : {false, true}) {
                auto lines = broken(text, static_cast<float>(chars) * 20 + 0.5f, balance);
                for (size_t i = 0; i < lines.size(); ++i) {
                    std::u32string line = decode(lines[i]);
                    ASSERT_FALSE(line.empty()) << text << " at " << chars;
                    if (i > 0) {
                        EXPECT_EQ(noStart.find(line.front()), std::u32string::npos)
                            << text << " at " << chars << " chars: line " << i << " " << lines[i];
                    }
                    if (i + 1 < lines.size()) {
                        EXPECT_EQ(noEnd.find(line.back()), std::u32string::npos)
                            << text << " at " << chars << " chars: line " << i << " " << lines[i];
                    }
                }
            }
}

TEST_F(RenderLayout, HeightsAlignmentsAndTruncation) {
    auto one = LayoutText(*font, ParseRichText("あ", 20, 0), 0, 1);
    auto three = LayoutText(*font, ParseRichText("あ\nい\nう", 20, 0), 0, 1);
    auto spaced = LayoutText(*font, ParseRichText("あ\nい\nう", 20, 0), 0, 2);
    int skip = font->LineSkip(20);
    EXPECT_NEAR(one.height, skip, 0.5);
    EXPECT_NEAR(three.height, 3 * skip, 0.5);
    EXPECT_NEAR(spaced.height, 5 * skip, 0.5);  // two gaps doubled, the last line its own height
    EXPECT_EQ(three.pieces[2].line, 2);
    auto cut = LayoutText(*font, ParseRichText("あ\nい\nう", 20, 0), 0, 1, 2.5f * skip);
    EXPECT_EQ(cut.lineWidths.size(), 2u);
    auto none = LayoutText(*font, ParseRichText("あ", 20, 0), 0, 1, skip * 0.5f);
    EXPECT_TRUE(none.pieces.empty());
    // A larger run on the line: baselines agree, the small run sits lower.
    auto mixed = LayoutText(*font, ParseRichText("a<size=40>B</size>", 20, 0), 0, 1);
    ASSERT_EQ(mixed.pieces.size(), 2u);
    EXPECT_GT(mixed.pieces[0].y, mixed.pieces[1].y);
    EXPECT_NEAR(mixed.pieces[1].x, mixed.pieces[0].width, 0.01);
}
