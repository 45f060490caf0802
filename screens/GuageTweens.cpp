/*
 * Passes each tween call through guarded, which skips it when the object has no value tweens and
 * turns a std::exception into a debug log entry.
 */
#include "screens/GuageTweens.h"

#include "engine/core/Log.h"
#include "engine/tween/Tween.h"

namespace guage_tweens {
namespace {
template <class F>
void guarded(eng::GameObject& obj, F f) {
    try {
        // The count sits inside the try, so its own failure is logged as well.
        if (eng::Tween::Count(&obj, eng::TweenType::Value) > 0) f();
    } catch (const std::exception& e) {
        eng::LogDebug("gauge tween failure on ", obj.GetPath(), "\n", e.what(), "\n",
                      eng::Tween::Count(&obj));
    }
}
}  // namespace

void Stop(eng::GameObject& obj) {
    guarded(obj, [&] { eng::Tween::Stop(&obj, eng::TweenType::Value); });
}
void Pause(eng::GameObject& obj) {
    guarded(obj, [&] { eng::Tween::Pause(&obj, eng::TweenType::Value); });
}
void Resume(eng::GameObject& obj) {
    guarded(obj, [&] { eng::Tween::Resume(&obj, eng::TweenType::Value); });
}
}  // namespace guage_tweens
