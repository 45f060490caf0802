// The registry's timed and extra pops: the random rows of each section rolled on the section's pop timer, the
// bonus stage's filler rows, the cycle's extra enemies, the penalty copies that follow the player, and the
// chasers around a player who ran out of stamina.
#include <algorithm>
#include <cmath>

#include "core/AppData.h"
#include "core/MyMath.h"
#include "enemies/EnemyManager.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/physics/Physics2D.h"
#include "stage/IPlayerView.h"
#include "stage/IStage.h"

namespace {
/// Parts with this template index are the blocks a bonus filler must not stand in.
constexpr int BLOCK_PARTS_INDEX = 8;

// Section 1 draws from its upper half only, so no random spot falls in its lower half; other
// sections use their whole height.
float randomY(int sceneId) {
    return sceneId == 1 ? eng::Random::Range(0.5f, 1.0f) : eng::Random::Range(0.0f, 1.0f);
}
}  // namespace

// ---- the rows ----

void EnemyManager::LoadDelayPopEnemyList(int sceneId) {
    AppData* app = AppData::Instance();
    if (!app) return;
    // A normal stage takes its rows from the loaded data, any other stage generates them. Either
    // way the section's earlier rows are replaced.
    if (app->IsNormalStage())
        delayPopEnemyList[sceneId] = app->GetPopEnemyListDelay(sceneId);
    else
        delayPopEnemyList[sceneId] = getMomotaroDelayPop(sceneId);
}

// Makes n copies of one model row at random points, each with probability 100 / n, so that
// ChooseDelayPop picks them about evenly. An empty result means the section gets no timed pops.
std::vector<PopEnemyEntity> EnemyManager::getMomotaroDelayPop(int sceneId) {
    std::vector<PopEnemyEntity> rows;
    AppData* app = AppData::Instance();
    IStage* gc = gameController.Get();
    if (!app || sceneId == 0 || sceneId == 9 || sceneId == 10) return rows;
    // The magnification sets how many different points exist, not how many enemies appear: 0.5
    // gives 25 rows of probability 4, and anything under 0.02 gives none.
    const int n = static_cast<int>(std::floor(app->SaveData().MomotaroMagnification() * 50));
    if (n <= 0) return rows;
    PopEnemyEntity model = app->Db().GetPopEnemyByKey(app->AreaId, app->StageId, 0, 1);
    if (model.EnemyId == 0) {
        reportOnce("filler",
                   "EnemyManager: the bonus stage has no m_pop_enemy row of section 0 with sequence 1 to "
                   "fill its sections with; its sections get no timed pops");
        return rows;
    }
    const std::vector<PartsEntity>* parts = gc ? gc->SectionParts(sceneId + 1) : nullptr;
    // Bounds are inclusive and compared in anchor units, before the point becomes a stage
    // position. Without a parts list nothing is blocked.
    auto blocked = [parts](float x, float y) {
        if (!parts) return false;
        return std::any_of(parts->begin(), parts->end(), [&](const PartsEntity& p) {
            return p.TemplateIndex == BLOCK_PARTS_INDEX && p.SceneAnchorMinX <= x && x <= p.SceneAnchorMaxX &&
                   p.SceneAnchorMinY <= y && y <= p.SceneAnchorMaxY;
        });
    };
    for (int i = 0; i < n; ++i) {
        float x = 0, y = 0;
        // A section packed with blocks must not hang the loading: after so many draws the last point stays.
        for (int draw = 0; draw < FILLER_DRAWS; ++draw) {
            x = eng::Random::Range(0.1f, 0.9f);
            y = eng::Random::Range(0.0f, 1.0f);
            if (!blocked(x, y)) break;
        }
        // The 1 added to y goes with the parts list of sceneId + 1 used above: a point tested at y
        // 0.3 is stored as 1.3 while the row keeps sceneId. All rows share the current sequence
        // number, which is harmless because SetPopEnemy gives each created enemy a fresh one.
        rows.emplace_back(model, sceneId, newSequenceNo, x, y + 1, 100.0f / static_cast<float>(n));
    }
    return rows;
}

// ---- timed pops ----

int EnemyManager::ChooseDelayPop(const std::vector<PopEnemyEntity>& rows, float d) {
    // With rows of 30 and 20, a draw of 45 leaves 15 after the first row and picks the second; a
    // draw of 60 leaves 10 after both and picks none. Probabilities that sum to less than 100
    // therefore leave a chance of no pop.
    for (size_t i = 0; i < rows.size(); ++i) {
        if (d <= rows[i].PopProbability) return static_cast<int>(i);
        d -= rows[i].PopProbability;
    }
    return -1;
}

// Rolls at most one pop per call, for the section the player is in, once that section's timer has
// elapsed.
void EnemyManager::SetPopEnemy(const SceneEntity& sceneData) {
    IStage* gc = gameController.Get();
    AppData* app = AppData::Instance();
    if (!gc || !app) return;
    const int s = gc->NowScene;
    auto timer = PopTimerList.find(s);
    if (timer == PopTimerList.end() || !timer->second.CheckElapd()) return;
    // Two separate limits apply: MaxPop bounds the rolls made for the section so far, MaxEnemy
    // below bounds the enemies registered in it at the same time.
    if (popEnemyCountList[s] >= sceneData.MaxPop) return;
    auto rows = delayPopEnemyList.find(s);
    if (rows == delayPopEnemyList.end() || rows->second.empty() || CountInSection(s) >= sceneData.MaxEnemy)
        return;
    // The number and the count are spent before the draw, so a roll that picks no row or finds no
    // free spot still uses up one of MaxPop. Numbers made here count downwards.
    --newSequenceNo;
    ++popEnemyCountList[s];
    int chosen = ChooseDelayPop(rows->second, eng::Random::Range(0.0f, 100.0f));
    if (chosen < 0) return;
    const PopEnemyEntity row = rows->second[static_cast<size_t>(chosen)];
    eng::Vec3 pos = gc->GetPos(row.PopPositionX, row.PopPositionY, row.SceneId);
    // A normal stage uses the row's position as it is; elsewhere the spot must be free or is
    // moved, and the pop is dropped when the search fails.
    if (app->IsNormalStage()) {
        createEnemy(row, newSequenceNo, pos, row.SceneId);
        return;
    }
    if (auto spot = checkCirclingPopPos(pos, row.SceneId, GetCreatelayer(row.FloorId)))
        createEnemy(row, newSequenceNo, *spot, row.SceneId);
}

// Tests up to 30 points: pos first, then random ones of the same section. The result is in the
// same stage coordinates as pos, ready for createEnemy.
std::optional<eng::Vec3> EnemyManager::checkCirclingPopPos(eng::Vec3 pos, int sceneId, int layerMask) const {
    IStage* gc = gameController.Get();
    if (!gc) return std::nullopt;
    eng::Transform* floor = gc->StageRectWorldList.empty() ? nullptr : gc->StageRectWorldList[0].Get();
    for (int tries = 0; tries < SPOT_TRIES; ++tries) {
        // Physics works in world space while pos is local to the floor, so both the point and the
        // box are converted. Without a floor pos is taken as world already, at scale 1. The box
        // gets a 5 percent margin: 150 by 110 is tested as 157.5 by 115.5 before scaling.
        eng::Vec3 world = floor ? floor->TransformPoint(pos) : pos;
        eng::Vec3 scale = floor ? floor->lossyScale() : eng::Vec3{1, 1, 1};
        eng::Vec2 size{SPOT_BOX.x * 1.05f * scale.x, SPOT_BOX.y * 1.05f * scale.y};
        if (!eng::Physics2D::OverlapBox(eng::Vec2(world), size, 0, eng::QueryFilter(layerMask))) return pos;
        pos = gc->GetPos(eng::Random::Range(0.1f, 0.9f), randomY(sceneId), sceneId);
    }
    return std::nullopt;
}

// ---- the cycle's extras ----

void EnemyManager::SetCirclinPopEnemy(int sceneCount) {
    // Cleared before the early returns, so a play without extras never keeps an older queue.
    circlingPopEnemyList.clear();
    AppData* app = AppData::Instance();
    if (!app) return;
    const int rank = app->SaveData().CirclingRank();
    if (rank <= 1 || app->StageId == 0 || sceneCount < 1) return;
    PopEnemyEntity model = app->Db().GetPopEnemyByKey(app->AreaId, app->StageId, 0, 999);
    if (model.EnemyId == 0) {
        reportOnce("circling",
                   "EnemyManager: area " + std::to_string(app->AreaId) + " stage " +
                       std::to_string(app->StageId) +
                       " has no m_pop_enemy row of section 0 with sequence 999; no extra enemies");
        return;
    }
    // Each rank above the first adds three enemies: rank 2 gives 3, rank 4 gives 9.
    for (int i = 0; i < rank * 3 - 3; ++i) {
        int section = eng::Random::Range(1, sceneCount + 1);
        circlingPopEnemyList.emplace_back(model, section, 999, eng::Random::Range(0.1f, 0.9f),
                                          randomY(section), model.PopProbability);
    }
    // Both consumers look only at the front of the queue, so it must be ordered by section and
    // then by height: section 2 at 0.8 comes before section 3 at 0.1.
    std::stable_sort(circlingPopEnemyList.begin(), circlingPopEnemyList.end(),
                     [](const PopEnemyEntity& a, const PopEnemyEntity& b) {
                         if (a.SceneId != b.SceneId) return a.SceneId < b.SceneId;
                         if (std::fabs(a.PopPositionY - b.PopPositionY) > 1e-5f)
                             return a.PopPositionY < b.PopPositionY;
                         return a.PopPositionX < b.PopPositionX;
                     });
}

// The queue must not be empty here. The head is removed before anything can fail, which guarantees
// that the callers' loops end. Its sequence number 999 is replaced by a fresh one, taken only when
// a spot was found.
void EnemyManager::createCirclingHead() {
    IStage* gc = gameController.Get();
    PopEnemyEntity head = circlingPopEnemyList.front();
    circlingPopEnemyList.erase(circlingPopEnemyList.begin());
    if (!gc) return;
    eng::Vec3 pos = gc->GetPos(head.PopPositionX, head.PopPositionY, head.SceneId);
    if (auto spot = checkCirclingPopPos(pos, head.SceneId, GetCreatelayer(head.FloorId))) {
        --newSequenceNo;
        createEnemy(head, newSequenceNo, *spot, head.SceneId);
    }
}

// Creates all extras up to sceneId, giving up a frame after every seventh creation to spread the
// load. The count continues the caller's: started at 5, it first waits after two heads.
eng::Routine EnemyManager::CreateCirclingEnemy(int sceneId, int count) {
    while (!circlingPopEnemyList.empty() && circlingPopEnemyList.front().SceneId <= sceneId) {
        ++count;
        createCirclingHead();
        if (count % 7 == 0) co_await eng::Wait::NextFrame();
    }
}

// Looks two sections ahead but compares heights within a section: at section 3 and height 0.5, a
// head in section 5 at 0.4 is created. A head that must wait holds back everything behind it.
void EnemyManager::CreateCirclingEnemy(int nowScene, float playerScenePosY) {
    while (!circlingPopEnemyList.empty() && circlingPopEnemyList.front().SceneId <= nowScene + 2 &&
           playerScenePosY >= circlingPopEnemyList.front().PopPositionY)
        createCirclingHead();
}

// ---- penalty copies ----

void EnemyManager::PenaltyEnemyCheck(int sceneCount) {
    IStage* gc = gameController.Get();
    if (!gc) return;
    using S = ConstValue::ScrollType;
    const S type = gc->StageScrollType();
    if (type == S::Switching) {
        eng::LogError("古いの残ってんぞ！");
        return;
    }
    const int n = gc->NowScene;
    // In section 3 this copies the flagged enemies of section 2 into section 4, once per target
    // section.
    if (n >= 2 && n + 1 <= sceneCount && !penaltyEnemyFlagList[n + 1]) penaltyEnemyValue(n + 1, n - 1);
}

void EnemyManager::penaltyEnemyValue(int targetCreateScene, int targetCopyScene) {
    // Set before the checks below, so a section counts as done even when there was nothing to
    // copy.
    penaltyEnemyFlagList[targetCreateScene] = true;
    IStage* gc = gameController.Get();
    auto table = EnemyList.find(targetCopyScene);
    if (!gc || table == EnemyList.end()) return;
    eng::Transform* floor = gc->StageRectWorldList.empty() ? nullptr : gc->StageRectWorldList[0].Get();
    // Copied first: creating enemies may add to the tables.
    std::vector<AbstractEnemy*> flagged;
    for (auto& [seq, handle] : table->second)
        if (AbstractEnemy* e = handle.Get(); e && e->GetPopData().PenaltyPopFlag) flagged.push_back(e);
    for (AbstractEnemy* e : flagged) {
        --newSequenceNo;
        // The test box is the body's own bounds, or 110 by 140 without a collider, enlarged by a
        // tenth (121 by 154).
        eng::Vec2 size{110, 140};
        if (eng::Collider2D* body = e->BodyCollider()) size = body->bounds().size;
        size = size * 1.1f;
        const PopEnemyEntity row = e->GetPopData();
        const int mask = GetCreatelayer(row.FloorId);
        // Points come from the upper part of the section, 0.6 to 1. If all 50 are occupied, this
        // copy is left out and its number stays unused.
        for (int tries = 0; tries < PENALTY_TRIES; ++tries) {
            eng::Vec3 pos =
                gc->GetPos(eng::Random::Range(0.1f, 0.9f), eng::Random::Range(0.6f, 1.0f), targetCreateScene);
            eng::Vec3 world = floor ? floor->TransformPoint(pos) : pos;
            if (eng::Physics2D::OverlapBox(eng::Vec2(world), size, 0, eng::QueryFilter(mask))) continue;
            createEnemy(row, newSequenceNo, pos, targetCreateScene);
            break;
        }
    }
}

// ---- zero stamina ----

void EnemyManager::ZeroStaminaPenaltyEnemy() {
    IStage* gc = gameController.Get();
    eng::Transform* player = gc ? gc->PlayerRect.Get() : nullptr;
    if (!gc || !player) return;
    PopEnemyEntity row;
    row.EnemyId = ZERO_STAMINA_ENEMY;
    row.Scale = 1;
    row.ImagePath = std::vector<std::string>{"1"};
    row.FloorId = gc->PlayerView() ? gc->PlayerView()->nowFloor() : 1;
    const eng::Vec2 at(player->localPosition());
    // Eight chasers stand on a circle around the player, 45 degrees apart, with no test for free
    // space. The section is looked up for each point because the circle can cross a section
    // border.
    for (int i = 0; i < 8; ++i) {
        eng::Vec2 p = MyMath::AngleAndDistanceToPos(at, static_cast<float>(i) * 45, ZERO_STAMINA_DISTANCE);
        eng::Vec3 pos{p.x, p.y, 0};
        int section = gc->GetNowPosSceneId(pos);
        --newSequenceNo;
        createEnemy(row, newSequenceNo, pos, section);
    }
}
