#pragma once
// The one-time stick question of a first play, answered in tests as a player answers it: a tap on its
// close button through the real screen (the switch left as it is, or tapped first).
#include "engine/input/Input.h"
#include "engine/scene/GameObject.h"
#include "screens/StartPuniConCheckController.h"

namespace play_test {

/// Centres of the question's switch and close button (canvas units, y from the bottom): the window is
/// centred on the screen, the switch 180 and the button 340 below its middle.
inline const eng::Vec2 kStickQuestionToggle{375 + 170, 667 - 180};
inline const eng::Vec2 kStickQuestionClose{375, 667 - 340};

/// The question's screen while it is up, else nullptr.
inline StartPuniConCheckController* StickQuestion() {
    auto* q = eng::GameObject::FindObjectOfType<StartPuniConCheckController>();
    return q && q->gameObject().activeInHierarchy() ? q : nullptr;
}

/// Answers the question from inside a RunUntil, one call per frame: while the question is up a finger goes
/// down on the close button (after the switch, when toggle is set) and comes up the next frame.
struct StickQuestionAnswer {
    bool toggle = false;
    int closeTaps = 0;

    void Step() {
        if (down) {
            eng::Input::FeedPointer(0, eng::TouchPhase::Ended, at);
            down = false;
            if (at.y == kStickQuestionClose.y) ++closeTaps;
            return;
        }
        if (!StickQuestion() || ++framesUp < 2) return;  // its first frame releases the input lock
        at = toggle && !toggled ? kStickQuestionToggle : kStickQuestionClose;
        toggled = toggled || at.y == kStickQuestionToggle.y;
        eng::Input::FeedPointer(0, eng::TouchPhase::Began, at);
        down = true;
    }

private:
    bool down = false;
    bool toggled = false;
    int framesUp = 0;
    eng::Vec2 at;
};

}  // namespace play_test
