/*
 * Sends out a limited number of enemies, one per timer interval, and hands each machine-gun enemy
 * the same prepared route. Init checks the enemy key and arms the timer, Start converts the
 * template's points into the route, and Update pauses, resumes and spawns. The timer's own count
 * serves as the number sent out. Exit spot, route and distance to the player are all measured
 * against the transform that enemyParent picks, so they share one coordinate frame.
 */
#include "gimmicks/CreateMachineGunEnemy.h"

#include <cmath>

#include "core/AppData.h"
#include "core/MyLibrary.h"
#include "enemies/EnemyManager.h"
#include "enemies/MachineGunEnemy.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "stage/IStage.h"

ENG_REGISTER_COMPONENT(CreateMachineGunEnemy);

using GS = ConstValue::GameStatus;

void CreateMachineGunEnemy::Init(IStage& gc, int count, int key) {
    // Returning before the stage and timer are set keeps Update idle until the removal takes
    // effect.
    if (count <= 0) {
        eng::GameObject::Destroy(this);
        return;
    }
    gameController = eng::Handle<IStage>(&gc);
    createCount = count;
    createEnemyKey = key;
    if (AppData* app = AppData::Instance(); app && app->GetPopEnemyByKey(0, key).EnemyId == 0) {
        // The route leads nowhere: reported once here, and the spawner sends out nothing.
        eng::LogError("CreateMachineGunEnemy: area ", app->AreaId, " stage ", app->StageId,
                      " has no m_pop_enemy row of section 0 with sequence ", key,
                      " to send out; the spawner is off");
        // A limit of 0 makes the count check in Update true from the start, so the timer armed
        // below never leads to an enemy.
        createCount = 0;
    }
    createEnemyTimer.emplace(createInterval);
}

eng::Transform* CreateMachineGunEnemy::enemyParent() const {
    // The soldiers stand in the first floor's stage rectangle, whatever container holds the hatch.
    IStage* gc = gameController.Get();
    if (gc && !gc->StageRectWorldList.empty())
        if (eng::Transform* floor = gc->StageRectWorldList[0].Get()) return floor;
    return transform().parent();
}

eng::Vec3 CreateMachineGunEnemy::exitSpot() const {
    // Without popPos the spawner's own place is the exit.
    eng::Transform* at = popPos ? popPos.Get() : &transform();
    eng::Transform* parent = enemyParent();
    return parent ? MyLibrary::GetLocalPos(at->gameObject(), parent->gameObject()) : at->position();
}

void CreateMachineGunEnemy::Start() {
    IStage* gc = gameController.Get();
    if (gc) popPosSceneId = gc->GetNowPosSceneId(exitSpot());
    eng::Transform* parent = enemyParent();
    targetPatternArray.clear();
    for (size_t i = 0; i < TargetPoints.size(); ++i) {
        // A bad point is dropped and the rest close up: patterns 0, 5, 2 on three valid nodes give
        // a route of the first and third. The range check must come before the cast to
        // MovePattern.
        if (!TargetPoints[i] || i >= TargetPatterns.size() || TargetPatterns[i] < 0 ||
            TargetPatterns[i] > 3) {
            eng::LogError("CreateMachineGunEnemy ", gameObject().GetPath(), ": route point ", i,
                          " has no node or no pattern 0..3; it is left out of the route");
            continue;
        }
        MachineGunEnemyTargetPoint point;
        point.Pattern = static_cast<MachineGunEnemyTargetPoint::MovePattern>(TargetPatterns[i]);
        point.TargetPoint = TargetPoints[i];
        if (parent) point.SetTargetLocalPos(*parent);
        targetPatternArray.push_back(point);
    }
}

bool CreateMachineGunEnemy::near() const {
    IStage* gc = gameController.Get();
    eng::Transform* player = gc ? gc->PlayerRect.Get() : nullptr;
    eng::Transform* parent = enemyParent();
    if (!player || !parent) return false;
    // Only the vertical distance counts. With sections 1000 high, a player up to 600 above or
    // below is near, however far to the side.
    float d = std::fabs(MyLibrary::GetLocalPos(player->gameObject(), parent->gameObject()).y -
                        MyLibrary::GetLocalPos(gameObject(), parent->gameObject()).y);
    return d <= NEAR_SECTIONS * gc->SceneSizeY();
}

void CreateMachineGunEnemy::restart() {
    // When play resumes with the player far away, the timer stays paused; Update calls this again
    // once the player is back in range.
    if (!near() || !createEnemyTimer) return;
    pauseFlag = false;
    pausableTimers.Resume();
}

void CreateMachineGunEnemy::Update() {
    IStage* gc = gameController.Get();
    if (!gc || !createEnemyTimer) return;
    const bool running = gc->NowGameStatus() == GS::Playing && near();
    // pauseFlag makes this run once per pause instead of adding a new restart listener every
    // frame.
    if (!pauseFlag && !running) {
        pauseFlag = true;
        pausableTimers.Pause();
        eng::Handle<CreateMachineGunEnemy> self(this);
        gc->PauseRestartAction.Add([self] {
            if (CreateMachineGunEnemy* c = self.Get()) c->restart();
        });
    } else if (pauseFlag && running) {
        restart();
    }
    // With createCount 3, counts 0, 1 and 2 let the timer go on, and at 3 it is no longer asked.
    if (createEnemyTimer->Count() >= createCount || !createEnemyTimer->CheckElapd()) return;
    auto* registry = EnemyManager::Of(gc);
    if (!registry) return;
    int seq = registry->CreateEnemyByKeyAndPos(createEnemyKey, exitSpot());
    // The cast gives null when no enemy is found or the key names another kind, which then gets no
    // route.
    if (auto* enemy = dynamic_cast<MachineGunEnemy*>(registry->Find(popPosSceneId, seq)))
        enemy->InitMachineGunEnemy(targetPatternArray);
}
