#pragma once
// Animation state queries and plays, all on the animator's first layer.
#include <string>

namespace eng {
class Animator;
}

class AnimatorUtil {
public:
    AnimatorUtil() = delete;

    /// Whether the current state has that name.
    static bool IsPlay(const eng::Animator& animator, const std::string& stateName);
    /// Plays the named state unless it is already the current one.
    static void Play(eng::Animator& animator, const std::string& stateName);
    /// Plays the named state from its beginning.
    static void Restart(eng::Animator& animator, const std::string& stateName);
    /// Whether the current state's normalized time is 1 or more.
    static bool IsEnd(const eng::Animator& animator);
};
