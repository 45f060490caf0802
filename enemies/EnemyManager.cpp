/*
 * Creates the enemies of a stage from database rows, keeps them by section and sequence number,
 * and handles their deaths, sounds and searches by position. Rows wait in popEnemyListFirst and
 * leave it when used: a whole section at once, one by one as the player's height reaches them, or
 * singly when a door asks for its target. These ways, and spawning from the pool rows, meet in
 * createEnemy, which gives the enemy two callbacks for its death; the first takes it out of
 * EnemyList again.
 */
#include "enemies/EnemyManager.h"

#include <cmath>

#include "core/AppData.h"
#include "core/MyLibrary.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/render/Canvas.h"
#include "engine/resources/Resources.h"
#include "stage/IStage.h"
#include "stage/IWeaponManager.h"

using SeIndex = AbstractEnemy::SeIndex;

namespace {
// Gives the folder name of a sound, or null for an index outside the cases, which GetSe answers
// with an exception.
const char* seName(int seIndex) {
    switch (static_cast<SeIndex>(seIndex)) {
        case SeIndex::Attack:
            return "Attack";
        case SeIndex::Awake:
            return "Awake";
        case SeIndex::Dead:
            return "Dead";
        case SeIndex::StartAnimation:
            return "StartAnimation";
        case SeIndex::Hit:
            return "Hit";
        case SeIndex::StartDash:
            return "StartDash";
        case SeIndex::HitCar:
            return "HitCar";
    }
    return nullptr;
}
}  // namespace

EnemyManager::EnemyManager(IStage& gc, int sceneCount) : gameController(&gc) {
    for (int i = 1; i <= sceneCount; ++i) popEnemyCountList[i] = 0;
    AppData* app = AppData::Instance();
    if (app && gc.IsBossStage()) {
        // In a boss stage the kills counted so far are moved here, not copied: AppData is left at
        // 0.
        KillCount = app->KillCount;
        app->KillCount = 0;
    }
    // Indexing only creates empty tables; the clips come later, through GetSe.
    for (int index : {0, 1, 2, 4, 5, 999}) seDict[index];
}

// ---- loading ----

void EnemyManager::LoadPopEnemyListFirst(int sceneId, int patternId) {
    AppData* app = AppData::Instance();
    if (!app || !app->IsNormalStage()) return;
    SetPopEnemyListFirst(sceneId, app->GetPopEnemyListFirst(sceneId, patternId));
}

void EnemyManager::SetPopEnemyListFirst(int sceneId, std::vector<PopEnemyEntity> rows) {
    // An empty list stores nothing, so a section without an entry means no rows are waiting. Rows
    // stored earlier for the section then stay.
    if (!rows.empty()) popEnemyListFirst[sceneId] = std::move(rows);
}

eng::Routine EnemyManager::LoadUseTemplateAndEnemyEntity() {
    EnemyEntityDict.clear();
    std::vector<int> indexes;
    AppData* app = AppData::Instance();
    for (auto* lists : {&popEnemyListFirst, &delayPopEnemyList})
        for (auto& [sceneId, rows] : *lists)
            for (auto& row : rows) {
                // Each enemy kind is read from the database once, however many rows name it. Two
                // kinds may still add the same template index twice.
                if (EnemyEntityDict.count(row.EnemyId) || !app) continue;
                std::optional<EnemyEntity> enemy = app->Db().GetEnemyByKey(row.EnemyId);
                if (!enemy) continue;  // reported when the enemy would be created
                EnemyEntityDict[row.EnemyId] = *enemy;
                indexes.push_back(enemy->TemplateIndex);
            }
    co_await LoadUseTemplate(std::move(indexes));
}

// Falls back to the database for a kind that was not preloaded and asks for its template too. The
// pointer leads into EnemyEntityDict and must not be kept across LoadUseTemplateAndEnemyEntity,
// which clears it.
const EnemyEntity* EnemyManager::getEnemyEntity(int enemyId) {
    if (auto it = EnemyEntityDict.find(enemyId); it != EnemyEntityDict.end()) return &it->second;
    AppData* app = AppData::Instance();
    std::optional<EnemyEntity> row = app ? app->Db().GetEnemyByKey(enemyId) : std::nullopt;
    if (!row) return nullptr;
    GetTemplate(row->TemplateIndex);
    return &(EnemyEntityDict[enemyId] = *row);
}

void EnemyManager::reportOnce(const std::string& key, const std::string& message) {
    // insert reports false for a key already known. Ten rows that name a missing enemy 7 share the
    // key "enemy7" and log one error.
    if (reported.insert(key).second) eng::LogError(message);
}

// ---- creation ----

AbstractEnemy* EnemyManager::createEnemy(const PopEnemyEntity& popEnemy, int sequenceNo, eng::Vec3 createPos,
                                         int sceneId) {
    // The data is checked before anything is instantiated, so a failed check has nothing to undo.
    // A missing behaviour shows only on the finished object and needs the clean-up further down.
    IStage* gc = gameController.Get();
    if (!gc) return nullptr;
    const std::string where = "m_pop_enemy (section " + std::to_string(popEnemy.SceneId) + ", sequence " +
                              std::to_string(popEnemy.SequenceNo) + ")";
    const EnemyEntity* enemy = getEnemyEntity(popEnemy.EnemyId);
    if (!enemy) {
        reportOnce("enemy" + std::to_string(popEnemy.EnemyId),
                   "EnemyManager: " + where + " names enemy " + std::to_string(popEnemy.EnemyId) +
                       ", which m_enemy lacks; the enemy is not created");
        return nullptr;
    }
    TemplatePtr templ = GetTemplate(enemy->TemplateIndex);
    if (!templ) {
        reportOnce("template" + std::to_string(enemy->TemplateIndex),
                   "EnemyManager: enemy " + std::to_string(enemy->EnemyId) +
                       " has no template (m_resources_path "
                       "type 1, id " +
                       std::to_string(enemy->TemplateIndex) + "); the enemy is not created");
        return nullptr;
    }
    // A row without an image list passes; with one, a single missing image rejects the enemy.
    for (const std::string& image : popEnemy.ImagePath.value_or(std::vector<std::string>{})) {
        const std::string path = AbstractEnemy::IMAGE_PATH + image + "/default";
        if (!eng::Resources::Exists(path)) {
            reportOnce("image" + image, "EnemyManager: " + where + " names the image " + path +
                                            ", which the resource tree lacks; the enemy is not created");
            return nullptr;
        }
    }
    // Requesting the clips also fills the cache. For Dead one of six variants is drawn, so this
    // tests that variant and another may still be loaded at a later death.
    for (int index : {0, 1, 2, 4, 5}) {
        if (!GetSe(index)) {
            reportOnce(std::string("se") + seName(index), std::string("EnemyManager: the enemy sound ") +
                                                              seName(index) +
                                                              " cannot be loaded; enemies are not created");
            return nullptr;
        }
    }
    // Floors count from 1, the list from 0: floor 2 reads element 1, and 0 or less is treated as
    // floor 1. A floor beyond the list gives a null parent.
    int floor = std::max(1, popEnemy.FloorId);
    eng::Transform* floorRect = floor <= static_cast<int>(gc->StageRectWorldList.size())
                                    ? gc->StageRectWorldList[static_cast<size_t>(floor - 1)].Get()
                                    : nullptr;
    eng::GameObject* obj = templ->Instantiate(floorRect);
    if (!obj) return nullptr;
    obj->transform().SetLocalEulerAngles({});
    // Section 3 and sequence 12 give the name "3,12", the same pair that keys EnemyList.
    obj->name = std::to_string(sceneId) + "," + std::to_string(sequenceNo);
    obj->transform().SetLocalPosition(createPos);
    eng::Canvas* canvas = obj->transform().childCount() > 0
                              ? obj->transform().GetChild(0)->GetComponent<eng::Canvas>()
                              : nullptr;
    gc->AddCanvasList(floor, &obj->transform(), canvas);
    eng::GameObject* script = MyLibrary::SelectChildByTag(*obj, "Script");
    AbstractEnemy* behaviour = script ? script->GetComponent<AbstractEnemy>() : nullptr;
    if (!behaviour) {
        reportOnce("script" + std::to_string(enemy->TemplateIndex),
                   "EnemyManager: the template of enemy " + std::to_string(enemy->EnemyId) +
                       " has no enemy behaviour on an object tagged Script; the enemy is not created");
        // Takes back the canvas entry made above before the object goes, so the list keeps no
        // entry for it.
        gc->RemoveCanvasList(floor, &obj->transform());
        eng::GameObject::Destroy(obj);
        return nullptr;
    }
    float canvasScaleX = gc->CanvasRect ? gc->CanvasRect->localScale().x : 1;
    float canvasScaleY = gc->CanvasRect ? gc->CanvasRect->localScale().y : 1;
    // The speed is scaled by the canvas: 300 at a scale of 0.5 becomes 150. Both callbacks capture
    // this, so the manager must live as long as an enemy can still call them.
    behaviour->EnemyOption(
        *enemy, popEnemy, sceneId, sequenceNo, enemy->Speed * canvasScaleX, popEnemy.Scale * gc->StageScale.x,
        *gc,
        [this](std::array<int, 2> keys, int killedChara, int score, bool boss, bool combo) {
            enemyDeadAction(keys, killedChara, score, boss, combo);
        },
        [this](eng::Transform* p, eng::Transform* holder, int item, eng::Vec3 pos, float hight, int floorId) {
            enemyDeadActionDelay(p, holder, item, pos, hight, floorId);
        },
        gc->SceneSizeY() * canvasScaleY * 1.2f);
    // An enemy already stored under the same two numbers would be replaced here and no longer be
    // found, so the pair has to be unique.
    EnemyList[sceneId][sequenceNo] = eng::Handle<AbstractEnemy>(behaviour);
    return behaviour;
}

eng::Routine EnemyManager::SetEnemy(int sceneId) {
    co_await eng::Wait::NextFrame();
    if (AppData* app = AppData::Instance()) app->GCColect();
    IStage* gc = gameController.Get();
    auto it = popEnemyListFirst.find(sceneId);
    if (!gc || it == popEnemyListFirst.end()) co_return;
    // Gives the section a table even if none of its rows yields an enemy.
    EnemyList[sceneId];
    // The rows are taken out before the first enemy is made, so neither the search by height nor a
    // door can create them a second time.
    std::vector<PopEnemyEntity> rows = std::move(it->second);
    popEnemyListFirst.erase(it);
    for (const PopEnemyEntity& row : rows)
        createEnemy(row, row.SequenceNo, gc->GetPos(row.PopPositionX, row.PopPositionY, row.SceneId),
                    row.SceneId);
}

// Works one section ahead of nowScene and looks at the front row only, so rows must be sorted by
// rising PopPositionY. With rows at 100, 300 and 200 and the player at 250, the first is created
// and the third waits behind the second.
void EnemyManager::SetEnemy(int nowScene, float playerScenePosY) {
    IStage* gc = gameController.Get();
    if (!gc) return;
    const int target = nowScene + 1;
    auto it = popEnemyListFirst.find(target);
    while (it != popEnemyListFirst.end() && !it->second.empty() &&
           playerScenePosY >= it->second.front().PopPositionY) {
        // Copied, because the erase below destroys the element.
        PopEnemyEntity row = it->second.front();
        it->second.erase(it->second.begin());
        createEnemy(row, row.SequenceNo, gc->GetPos(row.PopPositionX, row.PopPositionY, row.SceneId),
                    row.SceneId);
        if (it->second.empty()) {
            // The erase ends the iterator, so the loop has to be left before its condition reads
            // it again.
            popEnemyListFirst.erase(it);
            break;
        }
    }
}

// Spawns a row of section 0 at the given place. Returns the new sequence number, by which Find can
// reach the enemy, or 0 if none was made.
int EnemyManager::CreateEnemyByKeyAndPos(int popEnemyKey, eng::Vec3 pos) {
    IStage* gc = gameController.Get();
    AppData* app = AppData::Instance();
    if (!gc || !app) return 0;
    PopEnemyEntity row = app->GetPopEnemyByKey(0, popEnemyKey);
    if (row.EnemyId == 0) {
        // A missing pool row is skipped: no empty enemy is made from it.
        reportOnce("pool" + std::to_string(popEnemyKey),
                   "EnemyManager: area " + std::to_string(app->AreaId) + " stage " +
                       std::to_string(app->StageId) + " has no m_pop_enemy row of section 0 with sequence " +
                       std::to_string(popEnemyKey) + "; no enemy is created");
        return 0;
    }
    // Counting down gives each spawn a number of its own; a failed creation uses one up as well.
    --newSequenceNo;
    int sceneId = gc->GetNowPosSceneId(pos);
    // The pool row takes the section it appears in, so the enemy is stored there and not under
    // section 0.
    row.SceneId = sceneId;
    if (!createEnemy(row, newSequenceNo, pos, sceneId)) return 0;
    return newSequenceNo;
}

// Finds the enemy a door waits for and creates it early if its row is still waiting. The result is
// null when there is neither such an enemy nor such a row, as after its death.
eng::GameObject* EnemyManager::DoorTargetCheck(int sceneId, int sequenceNo) {
    IStage* gc = gameController.Get();
    auto& table = EnemyList[sceneId];
    if (!Find(sceneId, sequenceNo) && gc) {
        auto it = popEnemyListFirst.find(sceneId);
        if (it != popEnemyListFirst.end()) {
            auto& rows = it->second;
            for (auto r = rows.begin(); r != rows.end(); ++r) {
                if (r->SequenceNo != sequenceNo) continue;
                // Copied first: the erases below end r and, with the last row, also rows and it.
                // The break is needed for the same reason.
                PopEnemyEntity row = *r;
                rows.erase(r);
                if (rows.empty()) popEnemyListFirst.erase(it);
                createEnemy(row, sequenceNo, gc->GetPos(row.PopPositionX, row.PopPositionY, row.SceneId),
                            sceneId);
                break;
            }
        }
    }
    (void)table;
    AbstractEnemy* enemy = Find(sceneId, sequenceNo);
    return enemy ? &enemy->GetGameObj() : nullptr;
}

// Also null when the entry exists but its handle no longer leads to an enemy. Unlike indexing,
// find adds no empty tables.
AbstractEnemy* EnemyManager::Find(int sceneId, int sequenceNo) const {
    auto s = EnemyList.find(sceneId);
    if (s == EnemyList.end()) return nullptr;
    auto e = s->second.find(sequenceNo);
    return e == s->second.end() ? nullptr : e->second.Get();
}

EnemyManager* EnemyManager::Of(const IStage* gc) {
    // Null for a null stage, and also when the stage's enemy manager is of another type.
    return gc ? dynamic_cast<EnemyManager*>(gc->Enemies()) : nullptr;
}

// Goes by the section an enemy was stored under, wherever it stands now; IsEnemyInSceneId goes by
// its present position.
int EnemyManager::CountInSection(int sceneId) const {
    auto s = EnemyList.find(sceneId);
    if (s == EnemyList.end()) return 0;
    int n = 0;
    for (auto& [seq, enemy] : s->second)
        if (enemy) ++n;
    return n;
}

// ---- deaths ----

void EnemyManager::enemyDeadAction(std::array<int, 2> keys, int killedChara, int scorePoint, bool bossFlag,
                                   bool comboUpFlag) {
    IStage* gc = gameController.Get();
    ++KillCount;
    // Has to run before the erase at the end, since Find needs the entry to get at the dying
    // enemy's position.
    if (keys == targetKey && killedChara == 0)
        if (AbstractEnemy* dead = Find(keys[0], keys[1])) retarget(dead->BodyAreaPos());
    if (bossFlag) KillBossFlag = true;
    if (comboUpFlag && killedChara == 0 && gc && gc->Weapons()) gc->Weapons()->comboUp();
    if (gc) gc->AddScore(static_cast<float>(scorePoint), true);
    // This ends iterators to the entry, so a loop over the same table must not cause a death while
    // it stands on that enemy.
    if (auto s = EnemyList.find(keys[0]); s != EnemyList.end()) s->second.erase(keys[1]);
}

void EnemyManager::enemyDeadActionDelay(eng::Transform* parent, eng::Transform* hpGuageParent, int popItemId,
                                        eng::Vec3 popPos, float hight, int floorId) {
    IStage* gc = gameController.Get();
    if (!gc) return;
    // Either parent may be null; its list is then left alone and the item drop still goes ahead.
    if (parent) gc->RemoveCanvasList(floorId, parent);
    if (hpGuageParent) std::erase(gc->HpBarSortList, eng::Handle<eng::Transform>(hpGuageParent));
    gc->DropAction(false, popItemId, popPos, true, hight, floorId, 0);
}

// ---- sounds ----

std::shared_ptr<eng::AudioClip> EnemyManager::GetSe(int seIndex) {
    const char* name = seName(seIndex);
    // StartAnimation has a name but is refused like an unknown index, so callers must not ask for
    // it here.
    if (!name || static_cast<SeIndex>(seIndex) == SeIndex::StartAnimation)
        throw std::invalid_argument(name ? name : std::to_string(seIndex));
    const int variants = static_cast<SeIndex>(seIndex) == SeIndex::Dead ? 6 : 1;
    const int variant = eng::Random::Range(0, variants);
    auto& table = seDict[seIndex];
    if (auto it = table.find(variant); it != table.end()) return it->second;
    auto clip = eng::Resources::Load<eng::AudioClip>(std::string("Sounds/SE/S5/Enemy/") + name + "/" +
                                                     std::to_string(variant));
    // A failed load is not stored, so the next request for this variant tries again.
    if (clip) table[variant] = clip;
    return clip;
}

// ---- queries ----

bool EnemyManager::IsEnemyInSceneId(int sceneId) const {
    IStage* gc = gameController.Get();
    if (!gc) return false;
    for (auto& [section, table] : EnemyList)
        for (auto& [seq, enemy] : table)
            if (AbstractEnemy* e = enemy.Get(); e && gc->GetNowPosSceneId(e->LocalPos()) == sceneId)
                return true;
    return false;
}

// True as soon as one enemy is active and its parent is active in the scene; a destroyed enemy's
// handle is passed over.
bool EnemyManager::IsActiveEnemys() const {
    for (auto& [section, table] : EnemyList)
        for (auto& [seq, enemy] : table)
            if (AbstractEnemy* e = enemy.Get();
                e && e->IsActive() && e->parent() && e->parent()->gameObject().activeInHierarchy())
                return true;
    return false;
}

std::optional<eng::Vec3> EnemyManager::MinDistanceEnemyPos(eng::Vec3 pos, float length) const {
    std::optional<eng::Vec3> best;
    float bestDistance = length;
    for (auto& [section, table] : EnemyList)
        for (auto& [seq, enemy] : table) {
            AbstractEnemy* e = enemy.Get();
            if (!e || !e->IsActive() || !e->parent() || !e->parent()->gameObject().activeInHierarchy())
                continue;
            const eng::Vec3 at = e->BodyAreaPos();
            const float d = eng::Vec2::Distance({at.x, at.y}, {pos.x, pos.y});
            // The limit shrinks with each find: with length 100, enemies at 100, 60 and 80 are
            // taken, taken and refused. At equal distance the later one wins.
            if (d <= bestDistance) {
                bestDistance = d;
                best = at;
            }
        }
    return best;
}

int EnemyManager::GetCreatelayer(int floorId) {
    using L = ConstValue::GameLayer;
    constexpr auto bit = ConstValue::LayerBit;
    // Every floor id other than 2 gets the layers of the first floor.
    int mask = floorId == 2 ? bit(L::BGWall2F) | bit(L::Wall2F) | bit(L::HardGimmick2F)
                            : bit(L::BGWall1F) | bit(L::Wall1F) | bit(L::HardGimmick1F);
    return mask | bit(L::HitToEnemyOnly) | bit(L::HitToCharacterOnly);
}

std::optional<eng::Vec3> EnemyManager::MinDistanceEnemyPos(eng::Vec3 bodyAreaPos, float maxDirectDistance,
                                                           int) const {
    std::optional<eng::Vec3> best;
    float bestDistance = 0;
    for (auto& [section, table] : EnemyList)
        for (auto& [seq, enemy] : table) {
            AbstractEnemy* e = enemy.Get();
            if (!e || !e->IsActive()) continue;
            float d = eng::Vec2::Distance(eng::Vec2(bodyAreaPos), eng::Vec2(e->BodyAreaPos()));
            // The distance is compared only once there is a first find; otherwise the starting
            // value 0 would refuse every enemy. At equal distance the earlier one stays, and the
            // parent's state is not tested, unlike in the other overload.
            if (d > maxDirectDistance || (best && d >= bestDistance)) continue;
            best = e->BodyAreaPos();
            bestDistance = d;
        }
    return best;
}
