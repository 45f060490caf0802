// The recipe book's page turn as a function of the scroll position, the page a button press starts from,
// and the owned counts of a page.
#include <gtest/gtest.h>

#include "screens/RecipeBookRules.h"

namespace {

using RecipeBookRules::Display;

TEST(RecipeBookRules, OnePageOrNoneIsLeftAsBuilt) {
    EXPECT_FALSE(Display(0, 0).has_value());
    EXPECT_FALSE(Display(1, 0.5).has_value());
    EXPECT_EQ(RecipeBookRules::PagePosition(3, 1), 0);
    EXPECT_EQ(RecipeBookRules::PagePosition(3, 0), 0);
}

TEST(RecipeBookRules, TwelvePagesAtTheStart) {
    const auto v = Display(12, 0).value();
    ASSERT_EQ(v.pages.size(), 12u);
    EXPECT_EQ(v.pages[0].rotationY, 0);
    EXPECT_EQ(v.pages[0].holderScale, 1);
    EXPECT_EQ(v.pages[0].contentScale, 1);
    EXPECT_EQ(v.pages[1].rotationY, -180);
    EXPECT_EQ(v.pages[1].holderScale, 1);
    EXPECT_EQ(v.pages[1].contentScale, 0);
    for (size_t i = 2; i < 12; ++i) {
        EXPECT_EQ(v.pages[i].holderScale, 0) << i;
        EXPECT_EQ(v.pages[i].contentScale, 0) << i;
        EXPECT_EQ(v.pages[i].rotationY, 180) << i;
    }
    EXPECT_TRUE(v.background);
    EXPECT_FALSE(v.left);
    EXPECT_TRUE(v.right);
}

TEST(RecipeBookRules, PageTurnsWithThePosition) {
    const double step = 1.0 / 11;
    struct Case {
        double x;
        size_t page;
        float rotation, content;
    } const cases[] = {
        {step / 4, 1, -135, 0},     // its back faces the viewer
        {3 * step / 4, 1, -45, 1},  // its face shows
        {0.1, 1, 0, 1},             // on the pile
        {0.1, 2, -162, 0},          // the next one just lifted, its back to the viewer
        {1, 11, 0, 1},              // the last page on the pile
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        const auto v = Display(12, c.x).value();
        EXPECT_NEAR(v.pages[c.page].rotationY, c.rotation, 0.1);
        EXPECT_EQ(v.pages[c.page].contentScale, c.content);
        EXPECT_EQ(v.pages[c.page].holderScale, 1);
    }
    const auto last = Display(12, 1).value();
    EXPECT_FALSE(last.background);
    EXPECT_TRUE(last.left);
    EXPECT_FALSE(last.right);
    // Turning back shows the same pages as turning forward: the display depends on the position only.
    const auto forward = Display(12, 0.4).value();
    Display(12, 0.9);
    const auto back = Display(12, 0.4).value();
    for (size_t i = 0; i < 12; ++i) EXPECT_EQ(forward.pages[i].rotationY, back.pages[i].rotationY);
}

TEST(RecipeBookRules, ButtonPressStartsFromTheNearestOrTheSidePage) {
    // Twelve pages: index c = x * 11.
    struct Case {
        double c;
        bool right;
        int start;
    } const cases[] = {
        {3.95, true, 4},  // within 0.1 of a page
        {3.5, true, 3},   // rounded down for the right button
        {3.5, false, 4},  // up for the left one
        {4.05, false, 4}, {0, true, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(RecipeBookRules::StartPage(c.c / 11, 12, c.right), c.start) << c.c;
    EXPECT_NEAR(RecipeBookRules::PagePosition(5, 12), 0.4545, 1e-9);
    EXPECT_EQ(RecipeBookRules::PagePosition(13, 12), 1);
    EXPECT_EQ(RecipeBookRules::PagePosition(-1, 12), 0);
    EXPECT_DOUBLE_EQ(RecipeBookRules::Round4(0.123456), 0.1235);
}

TEST(RecipeBookRules, OwnedCountsLeaveWhatTheOtherIngredientNeeds) {
    const std::map<int, int> one{{1, 4}};
    EXPECT_EQ(RecipeBookRules::OwnedAfter(&one, 0), 4);
    EXPECT_EQ(RecipeBookRules::OwnedAfter(&one, 2), 2);  // the same weapon needing 2 and 3: 2 left
    EXPECT_EQ(RecipeBookRules::OwnedAfter(&one, 4), 0);
    const std::map<int, int> levels{{1, 2}, {3, 5}};
    EXPECT_EQ(RecipeBookRules::OwnedAfter(&levels, 2), 5);  // level 1 used up, level 3 whole
    EXPECT_EQ(RecipeBookRules::OwnedAfter(&levels, 3), 4);
    EXPECT_EQ(RecipeBookRules::OwnedAfter(nullptr, 0), 0);
}

}  // namespace
