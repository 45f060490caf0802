/*
 * Advances the registered animators once per frame and keeps their list intact while animation
 * events change it. Each animator remembers its slot in serviceIndex_, so removal needs no search.
 * A removed slot becomes a null hole, which leaves the indices of a running pass valid, and the
 * holes are closed once the pass ends.
 */
#include "engine/anim/AnimatorSystem.h"

#include "engine/anim/Animator.h"
#include "engine/app/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"

namespace eng {

namespace {
AnimatorSystem* g_current = nullptr;
const bool registered =
    EngineSystems::Register("animator", 50, [](Engine& e) { return std::make_unique<AnimatorSystem>(e); });
constexpr size_t kNone = static_cast<size_t>(-1);
}  // namespace

AnimatorSystem::AnimatorSystem(Engine&) { g_current = this; }

AnimatorSystem::~AnimatorSystem() {
    for (Animator* a : list_)
        if (a) a->serviceIndex_ = kNone;
    if (g_current == this) g_current = nullptr;
}

AnimatorSystem* AnimatorSystem::Current() { return g_current; }

void AnimatorSystem::add(Animator* a) {
    if (a->serviceIndex_ != kNone) return;
    a->serviceIndex_ = list_.size();
    list_.push_back(a);
}

void AnimatorSystem::remove(Animator* a) {
    size_t i = a->serviceIndex_;
    // kNone fails the size test, so removing an animator twice does nothing.
    if (i >= list_.size() || list_[i] != a) return;
    list_[i] = nullptr;
    a->serviceIndex_ = kNone;
    ++holes_;
}

void AnimatorSystem::compact() {
    size_t w = 0;
    for (Animator* a : list_)
        if (a) {
            a->serviceIndex_ = w;
            // w never passes the slot being read, so the list can be packed in place.
            list_[w++] = a;
        }
    list_.resize(w);
    holes_ = 0;
}

void AnimatorSystem::AfterRoutines() {
    float scaled = Time::deltaTime(), real = Time::unscaledDeltaTime();
    // Animators enabled by an event of this pass start with the next frame.
    size_t n = list_.size();
    // Goes by index because an event may add an animator and reallocate list_, which would
    // invalidate iterators.
    for (size_t i = 0; i < n; ++i)
        if (Animator* a = list_[i]) {
            // Caught per animator, so one that throws doesn't stop the others.
            try {
                a->Advance(a->ignoreTimeScale ? real : scaled);
            } catch (const std::exception& e) {
                LogError("exception in ", a->gameObject().GetPath(), " Animator: ", e.what());
            }
        }
    if (holes_) compact();
}

}  // namespace eng
