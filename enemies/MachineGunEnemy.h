#pragma once
// A route kind sent out by the machine-gun spawner: it runs the route the spawner hands it, point after point
// and round again, walking, leaping or hidden by each point's pattern; at an attack point it charges at six
// times its speed at where the human stood and hurts the human it meets.
#include <vector>

#include "enemies/AbstractEnemy.h"
#include "enemies/MachineGunEnemyTargetPoint.h"

class MovePoint;

class MachineGunEnemy : public AbstractEnemy {
public:
    static constexpr float CHARGE_SPEED_MAGNIFICATION = 6;
    /// A charge that comes this near its goal without touching anybody ends there.
    static constexpr float MISS_DISTANCE = 50;

    /// The charge pictures (template).
    eng::Handle<eng::Image> attackingImage;
    eng::Handle<eng::Image> attackingImageBase;

    static void Fields(eng::Schema<MachineGunEnemy>& s) {
        AddFields(s);
        s("attackingImage", &MachineGunEnemy::attackingImage);
        s("attackingImageBase", &MachineGunEnemy::attackingImageBase);
    }

    /// The route, right after the registry made the enemy.
    void InitMachineGunEnemy(std::vector<MachineGunEnemyTargetPoint> targetPatternArray);
    /// The pattern of the route point approached.
    MachineGunEnemyTargetPoint::MovePattern movePattern() const;
    /// Applies the pattern of the point approached (pictures, charge).
    void nextMoveAction();
    const std::optional<eng::Vec3>& AttackTargetPos() const { return attackTargetPos; }
    MovePoint* Route() const;

    void AttackTriggerAction(eng::Transform* hitTarget) override;
    void HitTriggerAction(eng::GameObject& obj) override;

protected:
    void setUpdateFlagAndActionList() override;
    void setMoveAction(int movePattern) override;
    void startAttack(float) override {}
    void deadValue_Must() override;
    void move() override;
    void action_2_UseRadio() override;
    void action_3_BeforeDance() override;

private:
    /// The charge ends (hit or miss): on to the point after the attack point.
    void endCharge();
    void setImages(bool on);

    std::vector<MachineGunEnemyTargetPoint> targetPatternArray;
    std::optional<eng::Vec3> attackTargetPos;
    std::shared_ptr<eng::Sprite> beforeSprite;
};
