/*
 * Pins down how list texts from the master data become values, and which texts are refused. Target
 * lists go through gimmickWith into a GimmickEntity, so the parser is tested together with the
 * ConvertTargetIdList and GetColor calls that read its result. Speech, integer and number parsers
 * are called directly. Malformed target and integer lists throw std::invalid_argument, whereas
 * ParseFloat answers with an empty optional.
 */
#include "core/DbListParsers.h"

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/GimmickEntity.h"

namespace {

using Target = ConstValue::GimmickTarget;

// Empty text still sets the list, only without keys, so lookups on the result give nullopt instead
// of throwing. A parse error passes straight through to the caller.
GimmickEntity gimmickWith(const std::string& text) {
    GimmickEntity g;
    g.TargetPatternAndIdList = db_lists::ParseTargetList(text);
    return g;
}

TEST(GimmickParameterList, ParsesKeysAndValuesInOrder) {
    struct Case {
        std::string text;
        Target key;
        std::optional<std::vector<int>> ids;
    };
    // Values of a repeated key are gathered in text order even with another key between them:
    // 5/3,9/2,5/4 gives 3, 4 for key 5. Duplicates stay, so 3/1,3/1 gives 1 twice. Fractions are
    // cut towards zero, which is why -2.7 becomes -2 and not -3.
    const Case cases[] = {
        {"5/3,9/2,5/4", Target::ImageId, std::vector<int>{3, 4}},
        {"5/3,9/2,5/4", Target::Direction, std::vector<int>{2}},
        {"5/3,9/2,5/4", Target::Serif, std::nullopt},
        {"4/12", Target::Serif, std::vector<int>{12}},
        {"9/2.7", Target::Direction, std::vector<int>{2}},
        {"9/-2.7", Target::Direction, std::vector<int>{-2}},
        {"3/1,3/1", Target::CreateEnemy, std::vector<int>{1, 1}},
        {"22/3", Target::CirclingRank, std::vector<int>{3}},
        {"22/1,22/2", Target::CirclingRank, std::vector<int>{1, 2}},
        {"16/4/extra", Target::SequanceNo, std::vector<int>{4}},  // parts after the value are ignored
        {"", Target::Serif, std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(gimmickWith(c.text).ConvertTargetIdList(c.key), c.ids) << c.text;

    // any integer is a key, named by the enumeration or not
    GimmickEntity unnamed = gimmickWith("99/1.5");
    // The list itself keeps 1.5, so the cut to an integer happens in ConvertTargetIdList and not
    // while parsing.
    ASSERT_NE(unnamed.TargetPatternAndIdList->Find(99), nullptr);
    EXPECT_FLOAT_EQ(unnamed.TargetPatternAndIdList->At(99)[0], 1.5f);
}

// One bad piece refuses the whole text. In 18/255,128,0 the comma ends the first piece, leaving
// 128 without a key; a colour has to repeat its key for each channel.
TEST(GimmickParameterList, RejectsPiecesWithoutKeyAndValue) {
    // "5/1e20" once became -2147483648: a value no int holds is refused, as are exponents and signs.
    for (const char* bad : {"18/255,128,0", "5", "x/3", "5/y", "5/3,,9/2", "/3", "5/1e20", "5/+3", "5/ 3",
                            "5/3000000000", "5/-3000000000"})
        EXPECT_THROW(db_lists::ParseTargetList(bad), std::invalid_argument) << bad;
}

TEST(GimmickParameterList, ColourFromOneToFourValues) {
    struct Case {
        std::string text;
        std::optional<eng::Color> color;
    };
    // Values fill red, green, blue and alpha in order, each divided by 255. Channels not given are
    // 0, except alpha, which is 1. A fifth value is ignored, so the 7 has no effect and alpha
    // stays 51 / 255 = 0.2.
    const Case cases[] = {
        {"18/255,18/128,18/0", eng::Color{1, 128 / 255.0f, 0, 1}},
        {"18/255", eng::Color{1, 0, 0, 1}},
        {"18/0,18/255", eng::Color{0, 1, 0, 1}},
        {"18/0,18/0,18/255,18/51,18/7", eng::Color{0, 0, 1, 0.2f}},
        {"4/1", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) {
        std::optional<eng::Color> got = gimmickWith(c.text).GetColor();
        // This has to stop the test on a mismatch, because the comparisons below read both
        // optionals.
        ASSERT_EQ(got.has_value(), c.color.has_value()) << c.text;
        if (got) {
            EXPECT_NEAR(got->r, c.color->r, 1e-4);
            EXPECT_NEAR(got->g, c.color->g, 1e-4);
            EXPECT_NEAR(got->b, c.color->b, 1e-4);
            EXPECT_NEAR(got->a, c.color->a, 1e-4);
        }
    }
    EXPECT_NEAR(gimmickWith("18/255,18/128,18/0").GetColor()->g, 0.502f, 1e-3);
}

// A list that was never set is a programming error for ConvertTargetIdList, but GetColor treats it
// as having no colour.
TEST(GimmickParameterList, RowBuiltInCodeWithoutAMapFails) {
    GimmickEntity code;
    EXPECT_THROW(code.ConvertTargetIdList(Target::Serif), std::logic_error);
    EXPECT_FALSE(code.GetColor().has_value());
}

TEST(SpeechList, CommasSeparateSpeechesAndFullStopsLines) {
    using Speeches = std::map<int, std::vector<std::string>>;
    // Speeches are numbered from 0 and empty parts keep their place: in a,,b speech 1 is a single
    // empty line and b is still number 2. Empty text is the exception and gives no speech at all.
    const std::pair<std::string, Speeches> cases[] = {
        {"a.b,c", {{0, {"a", "b"}}, {1, {"c"}}}},
        {"a,,b", {{0, {"a"}}, {1, {""}}, {2, {"b"}}}},
        {"助けて〜！.ありがとう", {{0, {"助けて〜！", "ありがとう"}}}},
        {"a..b", {{0, {"a", "", "b"}}}},
        {"", {}},
    };
    for (const auto& [text, speeches] : cases) EXPECT_EQ(db_lists::ParseSerifList(text), speeches) << text;
}

TEST(NumberLists, IntegersAndNumbers) {
    EXPECT_EQ(db_lists::ParseIntList("5,12"), (std::vector<int>{5, 12}));
    EXPECT_EQ(db_lists::ParseIntList("-3,4,0"), (std::vector<int>{-3, 4, 0}));
    // Decimal integers only: no sign but '-', no spaces, nothing beyond 32 bits.
    for (const char* bad : {"", "1,,2", "1-2", "a", "1.5", "99999999999", "+5", " 4", "4 ", "-", "1e2"})
        EXPECT_THROW(db_lists::ParseIntList(bad), std::invalid_argument) << bad;
    EXPECT_EQ(db_lists::ParseFloat("2.5"), 2.5f);
    EXPECT_EQ(db_lists::ParseFloat("-0.25"), -0.25f);
    EXPECT_EQ(db_lists::ParseFloat(".5"), 0.5f);
    EXPECT_EQ(db_lists::ParseFloat("3"), 3.0f);
    // The whole text must be a plain decimal. Forms that the C library's strtod would take, such
    // as nan, 1e2, 0x10 or a leading space, are refused.
    for (const char* bad :
         {"", "abc", "1,5", "nan", "inf", "1.2.3", "1e2", "+1", " 1", "1 ", ".", "-", "0x10"})
        EXPECT_FALSE(db_lists::ParseFloat(bad).has_value()) << bad;
    // A separator at the end yields a last empty part, so three commas make four parts.
    EXPECT_EQ(db_lists::Split("1,,2,", ','), (std::vector<std::string>{"1", "", "2", ""}));
}

}  // namespace
