/*
 * Starts an engine value tween and fans its steps and its end out to lists of actions held by the
 * component. ValueTo turns the requested types into entries of updateAction and completeAction,
 * then hands the engine two small callbacks that find the component through a handle and call
 * callUpdateAction or callCompleteAction. The tween starts on the last line of ValueTo, after
 * every check has passed.
 */
#include "core/MyTween.h"

#include <stdexcept>

#include "engine/tween/Tween.h"

ENG_REGISTER_COMPONENT(MyTween);

namespace {
// Being noreturn, it lets the Null and ColorA cases below end without a break.
[[noreturn]] void fail(const std::string& message) { throw std::runtime_error(message); }
// Names the bad entry by its zero-based position: "updateType" and 2 give "updateType[2]がNullです。".
std::string nullAt(const std::string& list, size_t i) {
    return list + "[" + std::to_string(i) + "]がNullです。";
}
std::string duplicate(const std::string& name) { return name + "が重複しています。"; }
std::string missing(const std::string& name) { return name + "がありません。"; }
}  // namespace

void MyTween::ValueTo(float from, float to, float time, float delay, eng::EaseType easeType,
                      eng::LoopType loopType, const std::vector<TweenType>& updateType,
                      const std::vector<std::function<void(float)>>& originalUpdate,
                      const std::vector<TweenType>& completeType,
                      const std::vector<std::function<void()>>& originalComplete) {
    eng::TweenArgs args;
    args.from = from;
    args.to = to;
    args.time = time;
    args.delay = delay;
    args.easetype = easeType;
    args.looptype = loopType;

    bool originalUpdateDone = false;
    for (size_t i = 0; i < updateType.size(); ++i) {
        switch (updateType[i]) {
            case TweenType::Null:
                fail(nullAt("updateType", i));
            case TweenType::ColorA: {
                // thisImage also marks ColorA as taken. It outlasts the call, so asking for ColorA
                // again in a later ValueTo throws as well while the image exists.
                if (thisImage.Get()) fail(duplicate("ColorA"));
                eng::Image* image = GetComponent<eng::Image>();
                if (!image) fail(missing("ImageComponent"));
                thisImage.Reset(image);
                updateAction.push_back([this](float v) { updateColorA(v); });
                break;
            }
            case TweenType::Original:
                // A single Original entry brings in the whole originalUpdate list in order, so 3
                // functions need one entry, not 3. The flag is local, so a later ValueTo may use
                // Original again.
                if (originalUpdate.empty()) fail(missing("originalUpdate"));
                if (originalUpdateDone) fail(duplicate("Original"));
                originalUpdateDone = true;
                for (size_t k = 0; k < originalUpdate.size(); ++k) {
                    if (!originalUpdate[k]) fail(nullAt("originalUpdate", k));
                    updateAction.push_back(originalUpdate[k]);
                }
                break;
            default:
                break;
        }
    }
    // The engine's callbacks hold a handle and not this: if the component is gone when a step or
    // the end arrives, Get gives null and nothing runs.
    eng::Handle<MyTween> self(this);
    if (!updateAction.empty())
        args.onUpdateAction = [self](float v) {
            if (MyTween* t = self.Get()) t->callUpdateAction(v);
        };

    bool originalCompleteDone = false;
    for (size_t i = 0; i < completeType.size(); ++i) {
        switch (completeType[i]) {
            case TweenType::Null:
                fail(nullAt("completeType", i));
            case TweenType::ColorA:
                fail("ColorAのonCompleteは未実装です");
            case TweenType::Original:
                if (originalComplete.empty()) fail(missing("originalComplete"));
                if (originalCompleteDone) fail(duplicate("Original"));
                originalCompleteDone = true;
                for (size_t k = 0; k < originalComplete.size(); ++k) {
                    if (!originalComplete[k]) fail(nullAt("originalComplete", k));
                    completeAction.push_back(originalComplete[k]);
                }
                break;
            default:
                break;
        }
    }
    if (!completeAction.empty())
        args.onCompleteAction = [self] {
            if (MyTween* t = self.Get()) t->callCompleteAction();
        };

    // Tests the combined lists, not the arguments: with actions left from an earlier call, two
    // empty type lists pass and those actions run again.
    if (updateAction.empty() && completeAction.empty()) fail("updateTypeもcompleteTypeも指定がありません。");
    eng::Tween::ValueTo(&gameObject(), args);
}

void MyTween::callUpdateAction(float value) {
    // Runs over a copy, because an action may call ValueTo and grow the list during the loop;
    // actions added that way first run on the next call.
    auto actions = updateAction;
    for (auto& a : actions) a(value);
}

void MyTween::callCompleteAction() {
    auto actions = completeAction;
    for (auto& a : actions) a();
}

void MyTween::updateColorA(float value) {
    // The image is looked up through its handle on each step, so a destroyed image is skipped.
    if (eng::Image* image = thisImage.Get()) image->color.a = value;
}
