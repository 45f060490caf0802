#pragma once
// A nest that keeps producing enemies and never attacks: from its waking on, every AttackInterval ms it
// stands still for beforeSpawnTime ms and then brings out the stage's template enemy 0 where it stands; in
// between it moves by its movement pattern.
#include "enemies/AbstractEnemy.h"

class SpawnEnemy : public AbstractEnemy {
public:
    /// The stand before each spawn, ms (template).
    float beforeSpawnTime = 1000;

    SpawnEnemy() {
        pausableTimers.Add(beforeSpawnTimer);
        radioTimers.Add(spawnIntervalTimer);
    }
    static void Fields(eng::Schema<SpawnEnemy>& s) {
        AddFields(s);
        s("beforeSpawnTime", &SpawnEnemy::beforeSpawnTime);
    }

    void EnemyOption(const EnemyEntity& enemyData, const PopEnemyEntity& popData, int sceneId, int sequenceNo,
                     float speed, float scale, IStage& gameController, DeadActionDelegate deadAction,
                     DeadDelayActionDelegate deadActionDelay, float maxDistance) override;
    void AttackTriggerAction(eng::Transform*) override {}

    std::optional<Timer> spawnIntervalTimer;
    std::optional<Timer> beforeSpawnTimer;
    /// Whether the stage has the template enemy to bring out (checked at set-up).
    bool CanSpawn() const { return canSpawn; }

protected:
    void setUpdateFlagAndActionList() override;
    void startAttack(float) override {}
    void action_2_UseRadio() override;
    void initStartTimer() override;
    void beforeAwakeInit() override;

private:
    bool canSpawn = true;
};
