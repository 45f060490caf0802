// The registry's part in the slime boss's split and regathering.
#include "core/AppData.h"
#include "enemies/Boss3Big.h"
#include "enemies/Boss3Small.h"
#include "enemies/EnemyManager.h"
#include "engine/core/Random.h"
#include "screens/Guage.h"
#include "stage/IStage.h"

namespace {
/// The pop key of the slime that a regathering makes.
constexpr int REGATHERED_KEY = 35;
}  // namespace

void EnemyManager::GatheringCheck() {
    IStage* gc = gameController.Get();
    if (!gc || GatheringTriigerAction.empty()) return;
    AppData* app = AppData::Instance();
    float value = 0, max = 0;
    if (app && app->AreaId == 7) {
        value = SummonBoss3Hp;
        max = SummonBoss3MaxHp;
    } else if (Guage* g = gc->BossHpGuage.Get()) {
        value = g->GetValue();
        max = g->GuageMaxValue;
    }
    if (!(value < max * 0.25f)) return;
    const eng::Vec3 point{
        eng::Random::Range(0.0f, gc->CanvasWidth()),
        eng::Random::Range(IStage::SCENE_OFFSET_Y, 0.9f * gc->SceneSizeY() + IStage::SCENE_OFFSET_Y), 0};
    GatheringTriigerAction.Invoke(point);
    GatheringTriigerAction.Clear();
}

Boss3Big* EnemyManager::FindBoss3Big() const {
    // Every section: a fragment that landed near an edge may be registered in the next one.
    for (auto& [section, table] : EnemyList)
        for (auto& [seq, enemy] : table)
            if (auto* big = dynamic_cast<Boss3Big*>(enemy.Get())) return big;
    return nullptr;
}

bool EnemyManager::IsSmallBoss() const {
    for (auto& [section, table] : EnemyList)
        for (auto& [seq, enemy] : table)
            if (dynamic_cast<Boss3Small*>(enemy.Get())) return true;
    return false;
}

int EnemyManager::ServiveSummonBossCount() const {
    // Every section: the last boss's stage is one section, but a fragment near its edge may be registered in
    // the next.
    int count = 0;
    bool slime = false;
    for (auto& [section, table] : EnemyList)
        for (auto& [seq, enemy] : table) {
            AbstractEnemy* e = enemy.Get();
            if (!e || e->Hp() <= 0) continue;
            if (dynamic_cast<Boss3Small*>(e) || dynamic_cast<Boss3Big*>(e))
                slime = true;
            else
                ++count;
        }
    return count + (slime ? 1 : 0);
}

void EnemyManager::Gathering(eng::Vec3 pos, int addEnemyImageId, bool noHitFlag) {
    Boss3Big* big = FindBoss3Big();
    if (!big) {
        const int seq = CreateEnemyByKeyAndPos(REGATHERED_KEY, pos);
        IStage* gc = gameController.Get();
        big = seq != 0 && gc ? dynamic_cast<Boss3Big*>(Find(gc->GetNowPosSceneId(pos), seq)) : nullptr;
    }
    if (big) big->Gathering(addEnemyImageId, SummonBoss3Hp, noHitFlag);
}
