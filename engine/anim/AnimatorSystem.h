#pragma once
// The animator service: advances every enabled Animator of an active object once per frame,
// after the routines and before the tweens.
#include <vector>

#include "engine/app/EngineSystem.h"

namespace eng {

class Animator;
class Engine;

class AnimatorSystem : public EngineSystem {
public:
    explicit AnimatorSystem(Engine& engine);
    ~AnimatorSystem() override;

    /// The service of the running engine, or nullptr.
    static AnimatorSystem* Current();

    /// Animators advancing now.
    size_t count() const { return list_.size() - holes_; }

    void AfterRoutines() override;

private:
    friend class Animator;
    void add(Animator* a);
    void remove(Animator* a);
    void compact();

    std::vector<Animator*> list_;
    size_t holes_ = 0;
};

}  // namespace eng
