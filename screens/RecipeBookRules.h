#pragma once
// The recipe book's decisions that do not depend on the scene: how each page holder stands for a horizontal
// scroll position (pages turn over one another in 3D), the page a button-driven turn starts from and goes
// to, and the owned counts a page shows.
#include <map>
#include <optional>
#include <vector>

namespace RecipeBookRules {

struct PageView {
    float rotationY = 0;  ///< degrees; the x angle is always 5
    float holderScale = 1;
    float contentScale = 1;
};

struct BookView {
    std::vector<PageView> pages;
    bool background = false;  ///< the background behind the pages (the last page still hidden)
    bool left = false, right = false;
};

/// Rounds to four decimals, halves to even.
double Round4(double v);

/// The book of n pages at horizontal position x (0 first page, 1 last); nothing when n < 2.
std::optional<BookView> Display(int n, double x);

/// The page a press starts from: c = x (n - 1); within 0.1 of a whole page that page, else rounded up for
/// the left button (increment false) and down for the right one.
int StartPage(double x, int n, bool increment);

/// The scroll position of page index count, limited to 0..1; 0 when n < 2.
double PagePosition(int count, int n);

/// What a page shows as owned of a weapon: its levels' counts (in stored order) after reduction copies
/// were set aside for the page's other ingredient; 0 when not owned or every level is used up.
int OwnedAfter(const std::map<int, int>* levels, int reduction);

}  // namespace RecipeBookRules
