#pragma once
// The machine-gun spawner: while the player is within 0.6 section heights of it (vertically) and play runs,
// it sends out one machine-gun enemy every createInterval ms from its exit spot, createCount in all, each
// handed the route laid out on the template. Created with the other gimmicks of its section.
//
// Template: popPos marks the exit spot; TargetPoints and TargetPatterns are the route, point by point (the
// marking node and its MachineGunEnemyTargetPoint::MovePattern as a number).
#include <optional>
#include <vector>

#include "core/PausableTimers.h"
#include "core/Timer.h"
#include "enemies/MachineGunEnemyTargetPoint.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

class IStage;

class CreateMachineGunEnemy : public eng::Component {
public:
    /// How far away the player may be, in section heights, for the spawner to run.
    static constexpr float NEAR_SECTIONS = 0.6f;

    eng::Handle<eng::Transform> popPos;
    std::vector<eng::Handle<eng::Transform>> TargetPoints;
    std::vector<int> TargetPatterns;
    /// ms between two enemies (template).
    float createInterval = 2000;

    CreateMachineGunEnemy() { pausableTimers.Add(createEnemyTimer); }
    static void Fields(eng::Schema<CreateMachineGunEnemy>& s) {
        s("popPos", &CreateMachineGunEnemy::popPos);
        s("TargetPoints", &CreateMachineGunEnemy::TargetPoints);
        s("TargetPatterns", &CreateMachineGunEnemy::TargetPatterns);
        s("createInterval", &CreateMachineGunEnemy::createInterval);
    }

    /// A count of 0 or less removes the spawner; otherwise it starts counting. createEnemyKey is the stage's
    /// section-0 m_pop_enemy row of the enemy sent out.
    void Init(IStage& gameController, int createCount, int createEnemyKey);

    int CreatedCount() const { return createEnemyTimer ? static_cast<int>(createEnemyTimer->Count()) : 0; }
    bool PauseFlag() const { return pauseFlag; }
    int PopPosSceneId() const { return popPosSceneId; }
    const std::vector<MachineGunEnemyTargetPoint>& TargetPatternArray() const { return targetPatternArray; }

    void Start() override;
    void Update() override;

private:
    bool near() const;
    void restart();
    eng::Vec3 exitSpot() const;
    eng::Transform* enemyParent() const;

    eng::Handle<IStage> gameController;
    int createCount = 0;
    int createEnemyKey = 0;
    std::optional<Timer> createEnemyTimer;
    /// Stopped while play does not run or the player is far.
    PausableTimers pausableTimers;
    bool pauseFlag = false;
    int popPosSceneId = 0;
    std::vector<MachineGunEnemyTargetPoint> targetPatternArray;
};
