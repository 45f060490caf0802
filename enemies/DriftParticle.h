#pragma once
// A mote the whiteout boss sheds: it drifts near the boss, its particles drawn over the stage, and is gone
// after 5 s of play.
#include <functional>
#include <optional>

#include "core/Timer.h"
#include "engine/render/ParticleSystem.h"
#include "stage/GamePause.h"

class DriftParticle : public GamePause {
public:
    static constexpr float LIFETIME = 5000;
    static constexpr float SPREAD = 150;

    eng::Handle<eng::ParticleSystem> ChildParticle;
    std::optional<Timer> destroyTimer;
    std::function<void(DriftParticle&)> destroyAction;

    DriftParticle() { pausableTimers.Add(destroyTimer); }
    static void Fields(eng::Schema<DriftParticle>& s) { s("ChildParticle", &DriftParticle::ChildParticle); }

    /// Places itself near parent and its particles over the stage; destroyAction is told when it goes.
    void Init(IStage& gameController, eng::Transform& parent,
              std::function<void(DriftParticle&)> destroyAction);
    /// Each frame, from the boss: the particles follow; after its lifetime it tells the boss and goes.
    void CallUpdate();

protected:
    void OnGamePause(bool pause) override;

private:
    void restrart();
};
