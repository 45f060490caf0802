#pragma once
// A scroll view over a UI text: the hint text of the follower carousel.
#include <string>

#include "screens/ScrollTransformBase.h"

class ScrollTextCustom : public ScrollTransformBase<eng::Text> {
public:
    /// The target text = value; with isScroll, Scroll(true).
    void SetText(const std::string& value, bool isScroll);

    static void Fields(eng::Schema<ScrollTextCustom>& s) { BaseFields(s); }
};
