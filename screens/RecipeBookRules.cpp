/*
 * Turns scroll positions into page poses and back into page indices, and counts owned copies, all
 * as pure functions. Positions pass through Round4 first, and neighbouring pages lie 1 / (n - 1)
 * apart.
 */
#include "screens/RecipeBookRules.h"

#include <algorithm>
#include <cfenv>
#include <cmath>

namespace RecipeBookRules {

double Round4(double v) {
    // std::nearbyint follows the current rounding mode, which is to-nearest-even unless changed.
    return std::nearbyint(v * 10000.0) / 10000.0;
}

std::optional<BookView> Display(int n, double x) {
    if (n < 2) return std::nullopt;
    const double b = Round4(x);
    const double step = 1.0 / (n - 1);
    BookView view;
    view.pages.resize(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        PageView& p = view.pages[static_cast<size_t>(i)];
        if (b >= step * i) {
            p = {0, 1, 1};
        } else if (b >= step * (i - 1)) {
            // The angle runs from -180 to 0 as the page turns in. With n = 5 and b = 0.3, page 2
            // gets (0.3 - 0.5) / 0.25 * 180 = -144, read back as 216, so its content is hidden; at
            // b = 0.4 it is 288 and shows.
            p.rotationY = static_cast<float>((b - step * i) / step * 180.0);
            const float readBack = p.rotationY < 0 ? p.rotationY + 360 : p.rotationY;
            p.contentScale = readBack < 270 ? 0.0f : 1.0f;  // the page's back faces the viewer
            p.holderScale = 1;
        } else {
            p = {180, 0, 0};
        }
    }
    view.background = view.pages.back().holderScale == 0;
    view.left = b >= step;
    view.right = b < 1;
    return view;
}

int StartPage(double x, int n, bool increment) {
    const double c = Round4(x) * (n - 1);
    const double nearest = std::nearbyint(c);
    // The tolerance absorbs the rounding: with n = 4, x = 0.3333 gives c = 0.9999, which floor
    // alone would take for page 0.
    if (std::abs(c - nearest) <= 0.1) return static_cast<int>(nearest);
    return static_cast<int>(increment ? std::floor(c) : std::ceil(c));
}

double PagePosition(int count, int n) {
    if (n < 2) return 0;
    return std::clamp(Round4(static_cast<double>(count) / (n - 1)), 0.0, 1.0);
}

int OwnedAfter(const std::map<int, int>* levels, int reduction) {
    if (!levels) return 0;
    // Counts 2 then 3 with reduction 3: the first level is used up, 1 remains to set aside, and
    // the second gives 3 - 1 = 2.
    for (const auto& [lv, count] : *levels) {
        if (count > reduction) return count - reduction;
        reduction -= count;
    }
    return 0;
}

}  // namespace RecipeBookRules
