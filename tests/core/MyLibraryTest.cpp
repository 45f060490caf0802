#include "core/MyLibrary.h"

#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Log.h"

namespace {

TEST(MyLibrary, CorrectionIndexWrapsIntoTheCount) {
    struct Case {
        int count, index, expected;
    };
    const Case cases[] = {{5, -1, 4}, {5, 12, 2}, {5, 0, 0}, {5, 5, 0}, {5, -11, 4}, {1, 7, 0}, {3, -3, 0}};
    for (const Case& c : cases) EXPECT_EQ(MyLibrary::CorrectionIndex(c.count, c.index), c.expected) << c.count << "," << c.index;
    for (int bad : {0, -2}) {
        try {
            MyLibrary::CorrectionIndex(bad, 3);
            ADD_FAILURE() << bad;
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(std::string(e.what()), "カウントが0より小さいです。count : " + std::to_string(bad));
        }
    }
}

TEST(MyLibrary, TenKeyMirrors) {
    //                            1  2  3  4  6  7  8  9
    const int keys[] = {1, 2, 3, 4, 6, 7, 8, 9};
    const int horizontal[] = {3, 2, 1, 6, 4, 9, 8, 7};
    const int vertical[] = {7, 8, 9, 4, 6, 1, 2, 3};
    const int opposite[] = {9, 8, 7, 6, 4, 3, 2, 1};
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(MyLibrary::FlipHorizontalTenKey(keys[i]), horizontal[i]) << keys[i];
        EXPECT_EQ(MyLibrary::FlipVerticalTenKey(keys[i]), vertical[i]) << keys[i];
        EXPECT_EQ(MyLibrary::FripTenKey(keys[i]), opposite[i]) << keys[i];
    }
    for (int bad : {5, 0, 10}) {
        EXPECT_THROW(MyLibrary::FlipHorizontalTenKey(bad), std::runtime_error) << bad;
        EXPECT_THROW(MyLibrary::FlipVerticalTenKey(bad), std::runtime_error) << bad;
        EXPECT_THROW(MyLibrary::FripTenKey(bad), std::runtime_error) << bad;
    }
    try {
        MyLibrary::FlipHorizontalTenKey(5);
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(std::string(e.what()), "8方向以外の数字が渡されています。 tenKey : 5");
    }
}

TEST(MyLibrary, DecisionTableRunsTheFirstEntryThatHolds) {
    std::vector<std::string> ran;
    int asked = 0;
    auto entry = [&](bool holds, std::string name) {
        return VariableElseIf([&, holds] { ++asked; return holds; }, [&, name] { ran.push_back(name); });
    };
    std::vector<VariableElseIf> table = {entry(false, "a"), VariableElseIf([] { return true; }, nullptr),
                                         entry(true, "c"), entry(true, "d")};
    int errors = eng::Log::ErrorCount();
    EXPECT_EQ(MyLibrary::VariableElseIf(table), 2);
    EXPECT_EQ(ran, (std::vector<std::string>{"c"}));
    EXPECT_EQ(asked, 2);                               // "d" is never asked
    EXPECT_EQ(eng::Log::ErrorCount(), errors + 1);     // "TrueAction1がnull"

    EXPECT_EQ(MyLibrary::VariableElseIf({entry(false, "x"), entry(false, "y")}), -1);
    EXPECT_TRUE(ran.size() == 1);
    errors = eng::Log::ErrorCount();
    EXPECT_EQ(MyLibrary::VariableElseIf({}), -1);       // "Countが0"
    EXPECT_EQ(MyLibrary::VariableElseIf({VariableElseIf()}), -1);  // both halves missing: two messages
    EXPECT_EQ(eng::Log::ErrorCount(), errors + 3);
}

}  // namespace
