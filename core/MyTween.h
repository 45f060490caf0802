#pragma once
// One value tween on the component's own object, routing each step and the end to the caller's actions,
// with a ready-made step that fades the alpha of the object's image (ColorA). Arguments are checked
// strictly: every misuse throws std::runtime_error with a Japanese message, the tween is not started, and
// actions added before the error stay combined. The actions persist for the component's lifetime: a second
// ValueTo adds to those already there.
#include <functional>
#include <string>
#include <vector>

#include "engine/render/Image.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/tween/Ease.h"

class MyTween : public eng::Component {
public:
    enum class TweenType { Null = 0, ColorA = 1, Original = 2 };

    /// From from to to over time seconds after delay seconds. updateType / completeType: what runs on each
    /// step / at the end (ColorA, or Original for the caller's own actions in originalUpdate /
    /// originalComplete); an empty list is "not given".
    void ValueTo(float from, float to, float time, float delay, eng::EaseType easeType,
                 eng::LoopType loopType, const std::vector<TweenType>& updateType,
                 const std::vector<std::function<void(float)>>& originalUpdate,
                 const std::vector<TweenType>& completeType,
                 const std::vector<std::function<void()>>& originalComplete);

    /// The tween's step: runs the combined step actions with the value.
    void callUpdateAction(float value);
    /// The tween's end: runs the combined end actions.
    void callCompleteAction();
    /// The image's alpha becomes value; red, green and blue stay.
    void updateColorA(float value);

    static void Fields(eng::Schema<MyTween>& s) {
        s.Method("callUpdateAction", &MyTween::callUpdateAction);
        s.Method("callCompleteAction", &MyTween::callCompleteAction);
        s.Method("updateColorA", &MyTween::updateColorA);
    }

private:
    eng::Handle<eng::Image> thisImage;
    std::vector<std::function<void(float)>> updateAction;
    std::vector<std::function<void()>> completeAction;
};
