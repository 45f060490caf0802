#pragma once
// A close-combat kind that charges: its leap is tackleSpeedMagnification times faster, its blow costs a third
// of the player's hit points and throws the player back, and afterwards it walks back to where it started.
#include "enemies/Enemy.h"

class TackleEnemy : public Enemy {
public:
    /// The charge's speed over an ordinary leap's (template).
    float tackleSpeedMagnification = 1.5f;
    static constexpr float KNOCK_BACK_TIME = 200;

    static void Fields(eng::Schema<TackleEnemy>& s) {
        AddFields(s);
        s("tackleSpeedMagnification", &TackleEnemy::tackleSpeedMagnification);
    }

    /// The charge velocity toward a target.
    eng::Vec2 getForce(const eng::Transform* target) const;
    /// Where the charge began, while the enemy walks back to it.
    const std::optional<eng::Vec3>& ReturnPos() const { return returnPos; }

protected:
    void setUpdateFlagAndActionList() override;
    void action_2_UseRadio() override;
    void damageToHumanValue(float impactDamage, float slipDps, int strength, int time,
                            eng::Transform* toDamageTarget) override;
    void attackValue() override;

    std::optional<eng::Vec3> returnPos;

private:
    /// Back at the charge's start (or called off): the body walks again.
    void endCharge();
};
