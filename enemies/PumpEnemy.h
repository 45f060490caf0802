#pragma once
// A ranged kind whose throw is a gust: it turns to face the human it chases, and when a human comes into its
// attack area it blasts a horizontal gust of water that throws the player back. It never dances.
#include "enemies/ThrowEnemy.h"
#include "engine/render/ParticleSystem.h"

class PumpEnemy : public ThrowEnemy {
public:
    static constexpr float GUST_LIFETIME = 300;
    static constexpr float GUST_SPEED = 1500;
    static constexpr float KNOCK_BACK_TIME = 300;

    /// The spray while it blasts (template; may be absent).
    eng::Handle<eng::ParticleSystem> pumpParticleValue;

    static void Fields(eng::Schema<PumpEnemy>& s) {
        AddThrowFields(s);
        s("pumpParticleValue", &PumpEnemy::pumpParticleValue);
    }

    /// -1 facing right, 1 facing left (the x scale of the colour image).
    float Facing() const;

protected:
    void pauseValue() override;
    void pauseRestart() override;
    bool func_2_UseRadio() override { return false; }
    bool func_999_Move() override;
    void attackValue() override;
    void action_7_WaitEndAttack() override;
};
