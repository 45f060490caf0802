// The gimmick factory of the play controller: a row of m_gimmick becomes a stage object, placed, sized and
// mirrored from its anchors, set up by its kind (gimmicks/GimmickFactory), its colliders fitted to the
// placed size and put on the row's floor. Also what the gimmicks ask of the controller: the section-0
// pools, the extinguishing of a fire and the flash of a Tesla coil.
#include <cmath>
#include <limits>

#include "core/AppData.h"
#include "core/MyMath.h"
#include "core/SoundManager.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/EdgeCollider2D.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/tween/Tween.h"
#include "gimmicks/GimmickFactory.h"
#include "gimmicks/GimmickManager.h"
#include "play/GameController.h"
#include "play/GetItemEffects.h"
#include "player/Player.h"

namespace {
// The comparison is relative: the tolerance is a millionth of the larger magnitude, so 0.5 and
// 0.5000002 count as equal (difference 0.0000002, limit 0.0000005). The second term is a tiny
// lower bound for values around zero; without it 0 and 0 would fail, since a difference of 0 is
// not less than a tolerance of 0.
bool nearlyEqual(float a, float b) {
    float scale = std::max(std::fabs(a), std::fabs(b));
    return std::fabs(a - b) < std::max(0.000001f * scale, 8 * std::numeric_limits<float>::min());
}

// Names a row by its key columns, so that a log message leads straight to the entry in m_gimmick.
std::string rowKey(const GimmickEntity& g) {
    return "area_id=" + std::to_string(g.AreaId) + ", stage_id=" + std::to_string(g.StageId) +
           ", scene_id=" + std::to_string(g.SceneId) + ", pattern_id=" + std::to_string(g.PatternId) +
           ", sequence_no=" + std::to_string(g.SequenceNo);
}

/// The real size of a rectangle even when its anchors stretch it.
eng::Vec2 sizeOf(eng::RectTransform* rt) {
    if (!rt) return {0, 0};
    eng::Rect r = rt->rect();
    return {r.width, r.height};
}

// Axis 0 is the width and axis 1 the height. A null rectangle is ignored here and measured as zero
// by sizeOf, so createGimmick can pass on the result of a failed lookup without testing it.
void sizeRect(eng::RectTransform* rt, eng::Vec2 size) {
    if (!rt) return;
    rt->SetSizeWithCurrentAnchors(0, size.x);
    rt->SetSizeWithCurrentAnchors(1, size.y);
}
}  // namespace

// Rejects a row whose target list lacks a key its kind needs or holds a value the kind cannot use.
// Either finding is logged with the row's key and costs only this one row; createGimmick then
// returns before anything is instantiated.
bool GameController::CheckGimmickRow(const GimmickEntity& gimmick) const {
    if (auto missing = gimmick_factory::MissingTarget(gimmick)) {
        eng::LogError("m_gimmick [", rowKey(gimmick), "] target_pattern_and_id_list: the kind ",
                      gimmick.GimmickId, " needs the key ", static_cast<int>(*missing), " (",
                      ConstValue::Name(*missing), "); the gimmick is skipped");
        return false;
    }
    if (auto bad = gimmick_factory::BadValue(gimmick)) {
        eng::LogError("m_gimmick [", rowKey(gimmick), "] target_pattern_and_id_list: the kind ",
                      gimmick.GimmickId, " ", *bad, "; the gimmick is skipped");
        return false;
    }
    return true;
}

void GameController::createGimmick(const GimmickEntity& gimmick) {
    // A row without a target list is dropped silently; only rows that have one reach the check and
    // its log messages.
    if (!gimmick.TargetPatternAndIdList || !CheckGimmickRow(gimmick)) return;
    AppData* app = AppData::Instance();
    int rank = app ? app->SaveData().CirclingRank() : 1;
    // The optional rank entry is an inclusive range: the first number is the lowest rank, the
    // second, if present, the highest. {2, 4} admits ranks 2 to 4, {3} admits 3 and above, and an
    // empty list restricts nothing. Without AppData the rank counts as 1.
    if (const auto* ranks =
            gimmick.TargetPatternAndIdList->Find(static_cast<int>(ConstValue::GimmickTarget::CirclingRank))) {
        if (!ranks->empty() && (*ranks)[0] > static_cast<float>(rank)) return;
        if (ranks->size() > 1 && (*ranks)[1] < static_cast<float>(rank)) return;
    }
    if (!GimmickMgr) return;
    auto tpl = GimmickMgr->GetTemplate(gimmick.TemplateIndex);
    if (!tpl) return;

    // There are two kinds of "no container". An empty optional means the pattern has no container
    // at all, and the template is still instantiated, without a parent. A null pointer inside the
    // optional means the container of this floor does not exist, and nothing is created.
    std::optional<eng::Transform*> container = RowContainer(gimmick.CanvasPattern, gimmick.FloorId);
    if (!container) {
        eng::LogWarning("m_gimmick [", rowKey(gimmick),
                        "] canvas_pattern: ", static_cast<int>(gimmick.CanvasPattern),
                        " places nothing; the object stays as instantiated");
        tpl->Instantiate(nullptr);
        return;
    }
    eng::Transform* parent = *container;
    // The floor is checked even for patterns whose container is shared by all floors, because the
    // floor id is used again below for lists and layers.
    if (!parent || !CheckFloorId(gimmick.FloorId, "createGimmick")) return;
    // Made inside its container at once: a template whose root carries a canvas would otherwise start as
    // a screen-sized canvas of its own.
    eng::GameObject* obj = tpl->Instantiate(parent);
    if (!obj) return;
    eng::Transform& root = obj->transform();
    eng::RectTransform* sized = obj->rectTransform();
    // A row anchored to a single point keeps its template size and so takes the stage scale: 0.5
    // in the template with a stage scale of 1.2 gives 0.6 on all three axes. A stretched row gets
    // its size from the anchors instead and would be enlarged twice if it were scaled here too.
    if (gimmick.SceneAnchorMinX == gimmick.SceneAnchorMaxX &&
        gimmick.SceneAnchorMinY == gimmick.SceneAnchorMaxY) {
        float s = root.localScale().x * StageScale.x;
        root.SetLocalScale({s, s, s});
    }
    using P = ConstValue::CanvasPattern;
    eng::RectTransform* holder = nullptr;
    if (gimmick.CanvasPattern == P::World) {
        // A World template is nested: the root's first child is the holder, which may carry the
        // canvas, and the holder's first child is the rectangle that gets sized. If a level is
        // missing, the pointers stay null and the sizing steps below do nothing.
        holder = root.childCount() > 0 ? dynamic_cast<eng::RectTransform*>(root.GetChild(0)) : nullptr;
        sized = holder && holder->childCount() > 0 ? dynamic_cast<eng::RectTransform*>(holder->GetChild(0))
                                                   : nullptr;
        if (holder) {
            holder->SetLocalPosition({0, 0, 0});
            // With the pivot at the bottom edge the holder grows upwards from its position, which
            // matches the placement below, where the root is put at the lower anchor.
            holder->pivot = {holder->pivot.x, 0};
            eng::Canvas* canvas = holder->gameObject().GetComponent<eng::Canvas>();
            AddCanvasList(gimmick.FloorId, &root, canvas);
            // This has to follow AddCanvasList, which writes the floor's own sorting layer into
            // the canvas and would overwrite ObjTop.
            if (canvas && gimmick.FloorId > 1)
                canvas->sortingLayerName =
                    std::string(ConstValue::Name(ConstValue::SortingLayerFloor::ObjTop));
        }
    } else if (gimmick.FloorId > 1 && gimmick.CanvasPattern != P::WorldOverLay) {
        bool below = PlayerView() && PlayerView()->nowFloor() == 1;
        // Objects on upper floors that bring no world canvas are tracked by their images, inactive
        // ones included. If the player is on floor 1 at this moment, they start half transparent.
        auto& list = ImageinFloor[gimmick.FloorId];
        for (eng::Image* image : obj->GetComponentsInChildren<eng::Image>(true)) {
            list.emplace_back(image);
            if (below) image->color.a = 0.5f;
        }
    }

    // The template size must be read before sizeRect changes it: it is the default for an axis
    // that is not stretched, and the divisor for the collider factors further down.
    eng::Vec2 size0 = sizeOf(sized);
    float w = size0.x, h = size0.y;
    bool nearX = nearlyEqual(gimmick.SceneAnchorMinX, gimmick.SceneAnchorMaxX);
    bool nearY = nearlyEqual(gimmick.SceneAnchorMinY, gimmick.SceneAnchorMaxY);
    if (nearX) {
        root.SetLocalPosition(GetPos(gimmick.SceneAnchorMinX, gimmick.SceneAnchorMinY, gimmick.SceneId));
    } else {
        // Anchors 0.2 and 0.6 on a canvas 1000 wide give a width of 400, centred at x = 400. The
        // absolute value and std::min make swapped anchors give the same rectangle; the swap
        // itself only matters for the mirroring later.
        w = std::fabs(gimmick.SceneAnchorMaxX - gimmick.SceneAnchorMinX) * CanvasWidth();
        root.SetLocalPosition(GetPos((gimmick.SceneAnchorMinX + gimmick.SceneAnchorMaxX) / 2,
                                     std::min(gimmick.SceneAnchorMinY, gimmick.SceneAnchorMaxY),
                                     gimmick.SceneId));
    }
    // Each axis is handled by itself, so a row can be stretched in height and keep the template's
    // width.
    if (!nearY) h = std::fabs(gimmick.SceneAnchorMaxY - gimmick.SceneAnchorMinY) * SceneSizeY();
    sizeRect(sized, {w, h});
    if (holder) sizeRect(holder, {w, h});
    root.SetLocalEulerAngles({0, 0, 0});

    // The kind's set-up runs once the object is placed, sized and unrotated, but before mirroring
    // and collider fitting. It can therefore set its own rotation, and box, edge or polygon
    // colliders it adds under the object are scaled with the rest. A kind that is unknown or has
    // no set-up function is still placed.
    if (const gimmick_factory::Kind* kind = gimmick_factory::Find(gimmick.GimmickId);
        kind && kind->init.run) {
        if (eng::GameObject* host = gimmick_factory::HostOf(*obj, kind->init.host))
            kind->init.run({*this, *obj, *host, gimmick});
        else
            eng::LogError("m_gimmick [", rowKey(gimmick), "]: the template of kind ", gimmick.GimmickId,
                          " has no object for its component; not set up");
    }

    // The scale is read again here so that a change made by the set-up survives. Anchors given in
    // reverse order mirror the axis: a minimum of 0.6 and a maximum of 0.2 turn a scale of 1 into
    // -1.
    eng::Vec3 scale = root.localScale();
    if (gimmick.SceneAnchorMaxX < gimmick.SceneAnchorMinX) scale.x = -scale.x;
    if (gimmick.SceneAnchorMaxY < gimmick.SceneAnchorMinY) scale.y = -scale.y;
    root.SetLocalScale(scale);

    if (!(nearX && nearY)) {
        // The factor is the placed size over the template size: a template 100 wide stretched to
        // 400 gives 4, so a collider offset of 10 becomes 40. A template size of 0, also the
        // result for a missing rectangle, gives 1 and leaves the colliders as they are.
        float kx = size0.x != 0 ? w / size0.x : 1, ky = size0.y != 0 ? h / size0.y : 1;
        auto floorLayer = [&](eng::GameObject& o) {
            o.SetLayer(ConstValue::GetFloorLayer(o.layer(), gimmick.FloorId));
        };
        for (auto* box : obj->GetComponentsInChildren<eng::BoxCollider2D>(true)) {
            box->SetSize({box->size().x * kx, box->size().y * ky});
            box->SetOffset({box->offset().x * kx, box->offset().y * ky});
            floorLayer(box->gameObject());
        }
        for (auto* edge : obj->GetComponentsInChildren<eng::EdgeCollider2D>(true)) {
            auto points = edge->points();
            for (auto& p : points) p = {p.x * kx, p.y * ky};
            edge->SetPoints(points);
            edge->SetOffset({edge->offset().x * kx, edge->offset().y * ky});
            floorLayer(edge->gameObject());
        }
        for (auto* poly : obj->GetComponentsInChildren<eng::PolygonCollider2D>(true)) {
            if (poly->pathCount() > 0) {
                auto points = poly->GetPath(0);
                for (auto& p : points) p = {p.x * kx, p.y * ky};
                poly->SetPath(0, points);
            }
            floorLayer(poly->gameObject());
        }
    }

    // Comes last because it may move the shadow out of the object; by then position, size and
    // mirroring are settled while the shadow was still a child.
    PlaceRowShadow(*obj, gimmick.ShadowFlag, gimmick.FloorId);
}

// ---- what gimmicks ask of the controller ------------------------------------------------------------------

int GameController::ChoosePopItem(const PopItemEntity& row, bool& rare) const {
    // Only decides and records nothing, so the caller must deal with the rare flag. The first id
    // of a row is the rare item; it is given if the row has at least two ids and the stage's rare
    // item is not yet taken. Otherwise the row draws at random. Without AppData the rare item
    // counts as taken.
    AppData* app = AppData::Instance();
    rare = false;
    bool rareTaken = !app || app->SaveData().IsGetRareItem(app->AreaId, app->StageId);
    if (row.PopItemId.size() >= 2 && !rareTaken) {
        rare = true;
        return row.PopItemId.front();
    }
    return row.GetItemIdAtRandom(
        [app] { return app ? app->SaveData().GetBonusProbability(app->AreaId, app->StageId) : 0.0f; });
}

// The index counts from 1, and the row stays in the pool, so it can be drawn again. A bad index is
// logged and gives -1, the same value createPopItem and DropAction treat as "no item".
int GameController::DrawPoolItem(int index) {
    auto it = PopItemList.find(0);
    if (it == PopItemList.end() || index < 1 || index > static_cast<int>(it->second.size())) {
        eng::LogError("m_pop_item: the stage has no item row ", index, " in section 0; nothing released");
        return -1;
    }
    bool rare = false;
    int id = ChoosePopItem(it->second[index - 1], rare);
    // A rare item is reported to the save data at the draw itself, because the caller gets just
    // the id and cannot tell that it was rare.
    if (rare)
        if (AppData* app = AppData::Instance()) app->SaveData().ChangeRareItem(app->AreaId, app->StageId);
    return id;
}

// Hands out a copy of a section-0 row, counted from 1. The pool keeps its entry, so one row can
// serve several requests.
std::optional<GimmickEntity> GameController::PoolGimmickRow(int index) const {
    auto it = GimmickList.find(0);
    if (it == GimmickList.end() || index < 1 || index > static_cast<int>(it->second.size())) {
        eng::LogError("m_gimmick: the stage has no row ", index, " in section 0; nothing created");
        return std::nullopt;
    }
    return it->second[index - 1];
}

// Unlike DrawPoolItem this returns the whole row with the choice of item still open, and leaves
// the save data alone.
std::optional<PopItemEntity> GameController::PoolItemRow(int index) const {
    auto it = PopItemList.find(0);
    if (it == PopItemList.end() || index < 1 || index > static_cast<int>(it->second.size())) {
        eng::LogError("m_pop_item: the stage has no item row ", index, " in section 0; nothing given");
        return std::nullopt;
    }
    return it->second[index - 1];
}

void GameController::SetKibidangoCount() {
    GetItemEffects* display = GetItemEffects::Of(*this);
    eng::Text* counter = display ? display->kibidangoCount.Get() : nullptr;
    if (!counter) return;
    counter->gameObject().SetActive(true);
    GetItemEffects::SetCount(counter, KeyCount);
}

// Ends the stop that Extinction begins; EndExtinction only ends spray and sound. The flag is
// cleared before restart(), so what restart() runs no longer sees a stopped game.
void GameController::ResumeAfterStop() {
    StopFlag = false;
    restart();
}

// Stops the play, spends one key item and starts spray and sound. The new count is shown only
// after the decrement. Without a player rectangle the angle is 0.
void GameController::Extinction(eng::Vec3 firePos) {
    StopFlag = true;
    pause(false);
    --KeyCount;
    GetItemEffects* display = GetItemEffects::Of(*this);
    if (display) GetItemEffects::SetCount(display->extinguisherCount.Get(), KeyCount);
    // The player turns to the fire and sprays it.
    const eng::RectTransform* player = PlayerRect.Get();
    const float angle = player ? MyMath::GetRotateZ(player->localPosition(), firePos) : 0;
    if (PlayerData) PlayerData->ChangeImage(angle);
    if (display) {
        // For keys 1 to 3 the spray is drawn one order above the player, otherwise on the player's
        // own order: with a player order of 10, key 2 gives 11 and key 8 gives 10.
        const int key = MyMath::AngleToTenKey(angle);
        const int order = PlayerCanvas ? PlayerCanvas->sortingOrder : 0;
        display->StartSpray(angle + 82.5f, order + (key >= 1 && key <= 3 ? 1 : 0));
    }
    if (AppData* app = AppData::Instance()) app->PlaySe(ConstValue::SeIndex::Extinguisher, true);
}

void GameController::EndExtinction() {
    if (GetItemEffects* display = GetItemEffects::Of(*this)) display->StopSpray();
    if (SoundManager* sound = SoundManager::Instance())
        sound->StopSe(std::string(ConstValue::Name(ConstValue::SeIndex::Extinguisher)));
}

// Keeps repeated hits from stacking. With a flash object, a call is ignored while its tween still
// runs; without one, a timer takes that role, so the sound is limited in both cases. The first
// call without a timer always goes through.
void GameController::TeslaAnime() {
    eng::GameObject* flash = teslaEffect.Get();
    if (flash ? eng::Tween::IsRunning(flash) : teslaShakeTimer && !teslaShakeTimer->CheckElapd()) return;
    if (AppData* app = AppData::Instance()) app->PlaySe(ConstValue::SeIndex::DamageTesla);
    if (!flash) {
        teslaShakeTimer.emplace(1000.0f);
        return;
    }
    flash->transform().SetLocalScale(eng::Vec3::one());
    eng::TweenArgs shake;
    shake.amount = eng::Vec3{30, 30, 0};
    shake.time = 1;
    shake.islocal = true;
    // The callback runs after the shake, when the object may be gone, so it holds a handle and
    // asks it again instead of keeping the raw pointer.
    eng::Handle<eng::GameObject> target(flash);
    shake.onCompleteAction = [target] {
        eng::GameObject* f = target.Get();
        if (!f) return;
        // Scale zero hides the flash until the next call sets it back to one. The position is
        // reset as well, so that an offset left by the shake cannot add up over several flashes.
        f->transform().SetLocalScale(eng::Vec3::zero());
        if (eng::RectTransform* rect = f->rectTransform()) rect->anchoredPosition = {0, 0};
    };
    eng::Tween::ShakePosition(flash, shake);
}
