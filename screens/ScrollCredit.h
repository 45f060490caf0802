#pragma once
// Scroll views over one credit line: ScrollCredit enters from beyond the right edge of the screen, rests
// and leaves beyond the left edge (its effect frame sized to the text); ScrollCreditPattern2 crosses the
// screen in one move.
#include <string>

#include "engine/anim/Animator.h"
#include "engine/render/Text.h"
#include "screens/ScrollBase.h"

class ScrollCredit : public ScrollBase<eng::Transform> {
public:
    eng::Handle<eng::Animator> Anime;
    /// The effect frame behind the text: takes the text's width.
    eng::Handle<eng::RectTransform> Effect;
    eng::Handle<eng::Text> Value;

    /// Sets the text and hides the line; a frame later (when the text's width is laid out) shows it,
    /// places stop 0 beyond the right edge and stop 2 beyond the left edge, and with isScroll scrolls.
    void Init(const std::string& value, bool isScroll);

    static void Fields(eng::Schema<ScrollCredit>& s) {
        BaseFields(s);
        s("Anime", &ScrollCredit::Anime);
        s("Effect", &ScrollCredit::Effect);
        s("Value", &ScrollCredit::Value);
    }

private:
    eng::Routine waitInit(bool isScroll);
};

class ScrollCreditPattern2 : public ScrollBase<eng::Transform> {
public:
    eng::Handle<eng::Text> Value;

    /// As ScrollCredit::Init without the effect frame, with stop 0 beyond the right edge and stop 1
    /// beyond the left edge.
    void Init(const std::string& value, bool isScroll);

    static void Fields(eng::Schema<ScrollCreditPattern2>& s) {
        BaseFields(s);
        s("Value", &ScrollCreditPattern2::Value);
    }

private:
    eng::Routine waitInit(bool isScroll);
};
