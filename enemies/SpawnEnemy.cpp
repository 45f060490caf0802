/*
 * Overrides the enemy's set-up, waking and action list so that a repeating timer, not an attack,
 * drives it. EnemyOption first settles whether there is anything to bring out, then runs the base
 * set-up. initStartTimer starts the long spawnIntervalTimer; when it completes a period, action 6
 * starts the short beforeSpawnTimer, and action 5 holds the enemy still until that one elapses and
 * then asks the stage for a new enemy.
 */
#include "enemies/SpawnEnemy.h"

#include "core/AppData.h"
#include "engine/core/Log.h"
#include "stage/IStage.h"

ENG_REGISTER_COMPONENT(SpawnEnemy);

void SpawnEnemy::EnemyOption(const EnemyEntity& enemyData, const PopEnemyEntity& popData, int sceneId,
                             int sequenceNo, float speed, float scale, IStage& gc,
                             DeadActionDelegate deadAction, DeadDelayActionDelegate deadActionDelay,
                             float maxDistance) {
    // A nest whose stage lacks the template enemy 0 stays a nest that brings out nothing.
    if (AppData* app = AppData::Instance()) {
        // A row with EnemyId 0 counts as no template. Without an AppData the check is skipped and
        // canSpawn keeps its initial true.
        canSpawn = app->Db().GetPopEnemyByKey(app->AreaId, app->StageId, 0, 0).EnemyId != 0;
        if (!canSpawn)
            eng::LogError("SpawnEnemy: area ", app->AreaId, " stage ", app->StageId,
                          " has no m_pop_enemy row of section 0 with sequence 0 for the nest of enemy ",
                          enemyData.EnemyId, " to bring out; it brings out nothing");
    }
    AbstractEnemy::EnemyOption(enemyData, popData, sceneId, sequenceNo, speed, scale, gc,
                               std::move(deadAction), std::move(deadActionDelay), maxDistance);
}

void SpawnEnemy::beforeAwakeInit() {
    // The attack areas are put in Wait and their holder is switched off before the base prepares
    // the sleep, so no touch can start an attack.
    ChangeAttackCollider(AttackColliderState::Wait);
    if (auto* holder = AttackColliderRect.Get()) holder->gameObject().SetActive(false);
    AbstractEnemy::beforeAwakeInit();
}

void SpawnEnemy::initStartTimer() {
    // Counted from beforeSpawnTime ms ago: the first stand begins AttackInterval ms after waking.
    const float period = beforeSpawnTime + static_cast<float>(enemyData.AttackInterval);
    // With a stand of 1000 ms and an AttackInterval of 4000 ms the period is 5000, of which 1000
    // already count as past: the first stand begins at 4000, its enemy comes at 5000, and the next
    // stand begins at 9000.
    spawnIntervalTimer.emplace(Timer::Now() - static_cast<Timer::TimePoint>(beforeSpawnTime), period);
}

void SpawnEnemy::setUpdateFlagAndActionList() {
    AbstractEnemy::setUpdateFlagAndActionList();
    // 5 the stand before a spawn
    updateFlagAndActionList.emplace_back([this] { return beforeSpawnTimer.has_value(); },
                                         [this] {
                                             enemyStop();
                                             if (!beforeSpawnTimer->CheckElapd()) return;
                                             // Cleared before the spawn is tried, so one stand
                                             // gives at most one enemy, and a missing stage or
                                             // template just ends the stand.
                                             beforeSpawnTimer.reset();
                                             IStage* gc = gameController.Get();
                                             if (canSpawn && gc && gc->Enemies())
                                                 gc->Enemies()->CreateEnemyByKeyAndPos(0, LocalPos());
                                         });
    // 6 a whole period since the last spawn began
    updateFlagAndActionList.emplace_back(
        [this] { return spawnIntervalTimer && spawnIntervalTimer->ResetCount() >= 1; },
        [this] { beforeSpawnTimer.emplace(beforeSpawnTime); });
}

void SpawnEnemy::action_2_UseRadio() {
    AbstractEnemy::action_2_UseRadio();
    // Drops a stand in progress together with its spawn. The interval timer is not touched here,
    // so the next stand needs another completed period.
    beforeSpawnTimer.reset();
}
