/*
 * Reads and starts animator states by name on layer 0.
 */
#include "core/AnimatorUtil.h"

#include "engine/anim/Animator.h"

bool AnimatorUtil::IsPlay(const eng::Animator& animator, const std::string& stateName) {
    return animator.GetCurrentAnimatorStateInfo(0).IsName(stateName);
}

// Can be called every frame: a state already running is left to go on, whereas Restart makes no
// such test.
void AnimatorUtil::Play(eng::Animator& animator, const std::string& stateName) {
    if (!IsPlay(animator, stateName)) animator.Play(stateName, 0);
}

void AnimatorUtil::Restart(eng::Animator& animator, const std::string& stateName) {
    animator.Play(stateName, 0);
}

bool AnimatorUtil::IsEnd(const eng::Animator& animator) {
    return animator.GetCurrentAnimatorStateInfo(0).normalizedTime >= 1.0f;
}
