/*
 * Registers followers made from gimmick rows and manages them as a group. CreateZadova checks the
 * row, sets the follower up and files it under a running number; later calls walk that list to
 * feed trail points, pause or rescue. Rescued followers are also held in a caravan list, which
 * gives the count and the score unless a boss stage took numbers over from AppData. Both lists
 * hold handles, so the loops over them skip entries that no longer resolve. Sprites are loaded on
 * first request and cached by layer and body id.
 */
#include "player/ZadovaManager.h"

#include <algorithm>

#include "core/AppData.h"
#include "core/GameFormat.h"
#include "core/GimmickEntity.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/render/Sprite.h"
#include "engine/resources/Resources.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/ToggleGroup.h"  // before the controller: Toggle.h needs the group complete
#include "player/Zadova.h"
#include "stage/IStage.h"

namespace {
// The last path segment of the walking sprites, in the slot order directionSlot returns, so the
// two must change together: slot 2 holds file 4 and serves directions 4 and 6.
constexpr int kDirections[5] = {1, 2, 4, 7, 8};

int directionSlot(int tenKey) {
    switch (tenKey) {
        case 1:
        case 3:
            return 0;
        case 2:
            return 1;
        case 4:
        case 6:
            return 2;
        case 7:
        case 9:
            return 3;
        default:
            return 4;  // 8 (and anything else) shows the back
    }
}

struct Tint {
    int r, g, b;
};
constexpr Tint kHair[8] = {{39, 30, 28},  {95, 78, 66}, {128, 78, 33}, {177, 130, 71},
                           {243, 152, 0}, {97, 76, 63}, {39, 30, 28},  {39, 30, 28}};
constexpr Tint kClothes[8] = {{0, 104, 52},    {0, 104, 52},  {195, 13, 35}, {201, 188, 156},
                              {241, 158, 194}, {234, 84, 19}, {219, 0, 126}, {42, 107, 181}};

eng::Color tintOf(const Tint (&table)[8], int imageId) {
    // Ids start at 1 while the tables start at 0: hair id 5 reads entry 4, {243, 152, 0}, and
    // gives about (0.95, 0.60, 0).
    if (imageId < 1 || imageId > 8) return {0, 0, 0, 1};
    const Tint& t = table[imageId - 1];
    return {t.r / 255.0f, t.g / 255.0f, t.b / 255.0f, 1};
}
}  // namespace

ZadovaManager::ZadovaManager(IStage& gc, bool isBossStage) : gameController(&gc) {
    AppData* app = AppData::Instance();
    // Returning here leaves rescueSequenceNoList without a value, which is how RescueCount and
    // RescueSequenceNoList know to use the live caravan.
    if (!isBossStage || !app) return;
    rescueSequenceNoList = app->RescueSequenceNoList;
    deadCount = app->DeadCount;
    RescueMaxCount = app->RescueMaxCount;
    // The counts are moved, not shared: left in AppData, they would be taken again by the next
    // manager built for a boss stage.
    app->RescueSequenceNoList.clear();
    app->DeadCount = 0;
    app->RescueMaxCount = 0;
}

ZadovaManager::~ZadovaManager() = default;

const char* ZadovaManager::PatternName(ImagePattern pattern) {
    switch (pattern) {
        case ImagePattern::Body:
            return "Body";
        case ImagePattern::Hair:
            return "Hair";
        case ImagePattern::Clothes:
            return "Clothes";
    }
    return "Body";
}

// ---- registration
// ---------------------------------------------------------------------------------------------

void ZadovaManager::CreateZadova(eng::GameObject& realZadova, eng::Vec3 stageScale, IStage& gc,
                                 const GimmickEntity& gimmick) {
    const std::string where = Format("m_gimmick ({0}, {1}, {2}, {3}, {4})", gimmick.AreaId, gimmick.StageId,
                                     gimmick.SceneId, gimmick.PatternId, gimmick.SequenceNo);
    // Gives the first id listed under a key, or nothing when the list, the key or its values are
    // missing; further ids are ignored.
    auto first = [&](ConstValue::GimmickTarget key) -> std::optional<int> {
        auto values = gimmick.TargetPatternAndIdList ? gimmick.ConvertTargetIdList(key) : std::nullopt;
        if (!values || values->empty()) return std::nullopt;
        return values->front();
    };
    const auto enemyKey = first(ConstValue::GimmickTarget::CreateEnemy);
    const auto serifId = first(ConstValue::GimmickTarget::Serif);
    const auto areaSequenceNo = first(ConstValue::GimmickTarget::SequanceNo);
    // The rejections below happen before the counters change, so a follower left out takes no
    // number and does not raise the rescue total.
    auto skip = [&](const std::string& why) {
        eng::LogError(where, " target_pattern_and_id_list: ", why, "; the follower is left out");
        eng::GameObject::Destroy(&realZadova);
    };
    if (!enemyKey || !serifId || !areaSequenceNo)
        return skip("CreateEnemy (3), Serif (4) and SequanceNo (16) are required");
    // Without AppData the two master-data checks are passed over and the follower gets no serif.
    AppData* app = AppData::Instance();
    if (app && !app->GetZadova(*areaSequenceNo))
        return skip(Format("SequanceNo {0} names no m_zadova row of area {1}", *areaSequenceNo, app->AreaId));
    // A returned row with AreaId 0 means that no row matched the key.
    if (app && app->Db().GetPopEnemyByKey(app->AreaId, app->StageId, 0, *enemyKey).AreaId == 0)
        return skip(Format("CreateEnemy {0} names no section-0 m_pop_enemy row", *enemyKey));
    // The template has to carry the Zadova component on the first child of its first child.
    eng::Transform* holder = realZadova.transform().GetChild(0);
    eng::Transform* script = holder ? holder->GetChild(0) : nullptr;
    Zadova* zadova = script ? script->gameObject().GetComponent<Zadova>() : nullptr;
    if (!zadova) return skip("the template has no follower below its first child");

    RescueMaxCount += 1;
    // The number rises before it is used, so the first follower gets 1 and GetNewZadova can find
    // the latest one by the counter itself.
    ZadovaSequenceNo += 1;
    realZadova.name = std::to_string(ZadovaSequenceNo);
    realZadova.transform().SetLocalScale(stageScale);
    std::optional<SerifEntity> serif = app ? app->Db().GetSerifByKey(*serifId) : std::nullopt;
    const auto flag = gimmick.ConvertTargetIdList(ConstValue::GimmickTarget::Flag);
    // Only a first Flag value of exactly 1 turns touchFlag off; a missing or empty Flag entry, or
    // another value, leaves it on.
    const bool touchFlag = !(flag && !flag->empty() && flag->front() == 1);
    zadova->ZadovaOption(gc, *enemyKey, std::move(serif), ZadovaSequenceNo, *areaSequenceNo, gimmick.FloorId,
                         touchFlag);
    ZadovaList[ZadovaSequenceNo] = zadova;
}

// Null before the first follower is made and also once the newest has left the list; an older one
// is not given in its place.
Zadova* ZadovaManager::GetNewZadova() {
    auto it = ZadovaList.find(ZadovaSequenceNo);
    return it == ZadovaList.end() ? nullptr : it->second.Get();
}

void ZadovaManager::RescueNewZadova() {
    if (Zadova* z = GetNewZadova()) z->Rescue();
}

std::vector<eng::Transform*> ZadovaManager::ZadovaBodyAreaList() const {
    std::vector<eng::Transform*> out;
    for (const auto& [seq, handle] : ZadovaList)
        if (const Zadova* z = handle.Get())
            if (eng::RectTransform* body = z->BodyAreaRect()) out.push_back(body);
    return out;
}

void ZadovaManager::CreatedRescue(int areaSequenceNo) {
    // Matches are gathered first, so the walk over the map does not depend on what Rescue does to
    // it. Several followers may share an area number, and then all of them join.
    std::vector<Zadova*> joining;
    for (auto& [seq, handle] : ZadovaList)
        if (Zadova* z = handle.Get(); z && z->AreaSequenceNo == areaSequenceNo) joining.push_back(z);
    for (Zadova* z : joining) z->Rescue();
}

void ZadovaManager::AddCaravan(Zadova& zadova) { RescueCaravanList.emplace_back(&zadova); }

void ZadovaManager::RemoveCaravan(const Zadova& zadova) {
    std::erase_if(RescueCaravanList, [&](const eng::Handle<Zadova>& h) { return h.Get() == &zadova; });
}

// ---- counts and score
// -----------------------------------------------------------------------------------------

int ZadovaManager::RescueCount() const {
    // On a boss stage the carried list alone gives the count, so a follower added to the caravan
    // there leaves it unchanged.
    return rescueSequenceNoList ? static_cast<int>(rescueSequenceNoList->size())
                                : static_cast<int>(RescueCaravanList.size());
}

std::vector<int> ZadovaManager::RescueSequenceNoList() const {
    if (rescueSequenceNoList) return *rescueSequenceNoList;
    std::vector<int> out;
    for (const auto& h : RescueCaravanList)
        if (const Zadova* z = h.Get()) out.push_back(z->AreaSequenceNo);
    return out;
}

// The dead term is added, so deaths lower the score only while ZADOVA_DEAD_SCORE is negative. At
// 100 points lost per death, 3 rescued at 500 each and 2 dead give 1500 - 200 = 1300.
int ZadovaManager::ScoreOf(int areaId, int rescued, int zadovaScore, int dead) {
    if (areaId > 7) return 0;
    return rescued * zadovaScore + dead * ConstValue::ZADOVA_DEAD_SCORE;
}

int ZadovaManager::AddScore() {
    AppData* app = AppData::Instance();
    if (!app || app->AreaId > 7) return 0;
    const AreaEntity* area = app->Db().AreaList().Find(app->AreaId);
    // An area without a row gives nothing per rescue, while the deaths still count.
    const int perFollower = area ? area->ZadovaScore : 0;
    const int score = ScoreOf(app->AreaId, RescueCount(), perFollower, deadCount);
    eng::LogDebug(
        Format("ピクミンスコア = {0} : 助けた数 = {1} : 1人あたり = {2} : 死んだ数 = {3} : 1人あたり = {4}",
               score, RescueCount(), perFollower, deadCount, ConstValue::ZADOVA_DEAD_SCORE));
    return score;
}

// ---- per frame and events
// -------------------------------------------------------------------------------------

void ZadovaManager::SetMoveTargetPos() {
    eng::RectTransform* rect = gameController ? gameController->PlayerRect.Get() : nullptr;
    if (!rect) return;
    const eng::Vec3 pos = rect->localPosition();
    // A point is recorded only after a move of more than 15 from the last recorded one, so a
    // resting player adds none. From (0, 0), a step to (9, 12) is exactly 15 and is ignored; (10,
    // 12) is about 15.6 and is kept.
    if (eng::Vec2::Distance(eng::Vec2(pos), eng::Vec2(beforeMoveTargetPos)) <= TRAIL_STEP) return;
    beforeMoveTargetPos = pos;
    // The points are local positions, the same space in which moveByTrail compares them; a
    // follower without a trail list gets none.
    for (auto& [seq, handle] : ZadovaList)
        if (Zadova* z = handle.Get(); z && z->MoveTargetPosList)
            z->MoveTargetPosList->push_back(eng::Vec2(pos));
}

void ZadovaManager::Pause() {
    for (auto& [seq, handle] : ZadovaList)
        if (Zadova* z = handle.Get()) z->Pause();
}

void ZadovaManager::DissolutionZadova() {
    if (!DissolutionFlag) return;
    // Drawn once before the loop, so the whole group gets the same value.
    const bool right = eng::Random::Range(0, 2) == 0;
    // The number Dissolution returns is the key to erase from ZadovaList. The caravan is not
    // shortened here, so those who disband still count as rescued.
    for (auto& handle : RescueCaravanList)
        if (Zadova* z = handle.Get()) ZadovaList.erase(z->Dissolution(right));
}

// ---- sprites
// ----------------------------------------------------------------------------------------------------

std::shared_ptr<eng::Sprite> ZadovaManager::load(const std::string& path) {
    // A missing file gives null, which the getters cache like a sprite, so the path is not looked
    // up again.
    if (!eng::Resources::Exists(path)) return nullptr;
    return eng::Resources::Load<eng::Sprite>(path);
}

std::shared_ptr<eng::Sprite> ZadovaManager::GetDefaultImage(ImagePattern pattern, int bodyId,
                                                            int directionTenKey) {
    const Key key{static_cast<int>(pattern), bodyId};
    auto it = zadovaImageList.find(key);
    if (it == zadovaImageList.end()) {
        std::array<std::shared_ptr<eng::Sprite>, 5> sprites;
        // One request loads all five directions of the layer, so later turns of the same figure
        // need no loading.
        for (int i = 0; i < 5; ++i)
            sprites[static_cast<size_t>(i)] =
                load(Format(imagePathFormat, bodyId, PatternName(pattern), kDirections[i]));
        it = zadovaImageList.emplace(key, std::move(sprites)).first;
    }
    // For the Body layer of body 3, direction 6 gives slot 2, the sprite loaded from
    // Sprites/S5/Zadovas/3/Body/4.
    return it->second[static_cast<size_t>(directionSlot(directionTenKey))];
}

std::shared_ptr<eng::Sprite> ZadovaManager::GetDodgeImage(ImagePattern pattern, int bodyId) {
    const Key key{static_cast<int>(pattern), bodyId};
    auto it = dodgeImageDict.find(key);
    if (it == dodgeImageDict.end())
        it = dodgeImageDict.emplace(key, load(Format(imagePathFormat, bodyId, PatternName(pattern), "dodge")))
                 .first;
    return it->second;
}

std::shared_ptr<eng::Sprite> ZadovaManager::GetFaceImage(ImagePattern pattern, int bodyId) {
    const Key key{static_cast<int>(pattern), bodyId};
    auto it = faceImageDict.find(key);
    if (it == faceImageDict.end())
        it = faceImageDict.emplace(key, load(Format(imagePathFormat, bodyId, "Face", PatternName(pattern))))
                 .first;
    return it->second;
}

eng::Color ZadovaManager::GetDefaultHairColor(int imageId) { return tintOf(kHair, imageId); }
eng::Color ZadovaManager::GetDefaultClothesColor(int imageId) { return tintOf(kClothes, imageId); }
