// Stage coordinates, the per-floor drawing lists, the stage's layout at start, and the creation of the rows
// of gimmicks and items one section ahead of the player (and of dropped items).
#include <algorithm>
#include <cmath>

#include "core/AppData.h"
#include "core/GameFormat.h"
#include "core/MyLibrary.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/physics/Physics2D.h"
#include "gimmicks/PopItemManager.h"
#include "play/GameController.h"
#include "player/Player.h"
#include "screens/Guage.h"

// ---- coordinates ------------------------------------------------------------------------------------------

float GameController::CanvasWidth() const {
    // The live width of the canvas, or the default while there is none. Positions and stretched
    // widths are both derived from it, so they agree with each other.
    auto* rect = CanvasRect.Get();
    return rect ? rect->rect().width : ConstValue::DEFAULT_CANVAS_X;
}

float GameController::CanvasHeight() const {
    auto* rect = CanvasRect.Get();
    return rect ? rect->rect().height : ConstValue::DEFAULT_CANVAS_Y;
}

// The height of one stage section: the canvas without its top and bottom strips. All conversions
// between sections and coordinates rest on this value, so a change here moves every row of the
// stage.
float GameController::SceneSizeY() const {
    return CanvasHeight() - ConstValue::TOP_SPACE_SIZE - ConstValue::BOTTOM_SPACE_SIZE;
}

// Turns a row's fractions into a local stage position. Sections count from 1 and are stacked
// upwards: section 3 with y = 0.25 lies 2.25 section heights above SCENE_OFFSET_Y, and section 1
// with y = 0 lies exactly on it.
eng::Vec3 GameController::GetPos(float x, float y, int sceneId) const {
    return {CanvasWidth() * x, (static_cast<float>(sceneId) + y - 1) * SceneSizeY() + SCENE_OFFSET_Y, 0};
}

// The inverse of GetPos for the section: 2.25 heights above the offset gives floor(2.25) + 1 = 3.
// Rounding down instead of cutting off matters below the offset, where -0.5 must give section 0
// and not 1.
int GameController::GetNowPosSceneId(eng::Vec3 pos) const {
    return static_cast<int>(std::floor((pos.y - SCENE_OFFSET_Y) / SceneSizeY())) + 1;
}

// The player's height within the current section as a fraction: at 2.25 section heights with
// NowScene 3 the result is 0.25. It is measured against NowScene, so it leaves the range 0 to 1
// when the player has crossed the border and NowScene has not yet followed.
float GameController::GetPlayerYByScenePos() const {
    return (PlayerLocalY() - SCENE_OFFSET_Y) / SceneSizeY() + 1 - static_cast<float>(NowScene);
}

// ---- per-floor lists --------------------------------------------------------------------------------------

bool GameController::CheckFloorId(int floorId, const char* where) const {
    // Floors count from 1 to UseFloor(). A bad floor is logged with the caller's name and the
    // caller skips its work, so one wrong row does not stop the stage.
    if (floorId >= 1 && floorId <= UseFloor()) return true;
    eng::LogError("GameController.", where, ": floor ", floorId, " is not a floor of this stage (1 to ",
                  UseFloor(), "); skipped");
    return false;
}

namespace {
template <class T>
eng::Transform* floorElement(const std::vector<eng::Handle<T>>& list, int floorId) {
    // Floor 1 is element 0. An unknown floor gives null without a log entry; callers that want the
    // message go through CheckFloorId or containerOf. Null also comes back when the handle's
    // object is gone.
    if (floorId < 1 || floorId > static_cast<int>(list.size())) return nullptr;
    return list[floorId - 1].Get();
}
}  // namespace

std::optional<eng::Transform*> GameController::RowContainer(ConstValue::CanvasPattern pattern,
                                                            int floorId) const {
    using P = ConstValue::CanvasPattern;
    // The overlay and BgBeforeItemBefore containers exist once and ignore the floor. The result
    // separates two cases that createGimmick treats differently: a null pointer for a missing
    // container, and an empty optional for a pattern not listed here.
    switch (pattern) {
        case P::BackGround:
            return floorElement(BgPartsContainerList, floorId);
        case P::World:
            return floorElement(StageRectWorldList, floorId);
        case P::WorldOverLay:
            return OverLayObjContainer.Get();
        case P::BgBeforeItem:
            return floorElement(BgBeforeItemContainerList, floorId);
        case P::BgBeforeShadow:
            return floorElement(BgBeforeShadowContainerList, floorId);
        case P::BgBeforeItemBefore:
            return BgBeforeItemBeforeContainer.Get();
    }
    return std::nullopt;
}

// Moves the object's tagged shadow into the shadow container of its floor, so that it is no longer
// a child of the object. Both the stage and the row must want shadows; if either does not, the
// object stays as it is.
void GameController::PlaceRowShadow(eng::GameObject& obj, bool rowShadow, int floorId) const {
    if (!ShadowFlag() || !rowShadow) return;
    eng::GameObject* shadow = MyLibrary::SelectChildByTag(obj, "Shadow");
    eng::Transform* container = floorElement(ShadowContainerList, floorId);
    // If the tag is found on the object itself, moving it would put the whole object among the
    // shadows, hence the comparison with obj.
    if (!shadow || shadow == &obj || !container) return;
    shadow->transform().SetParent(container, true);
    if (auto* image = shadow->GetComponent<eng::Image>()) image->SetEnabled(true);
}

// Registers an object on a floor in two lists at once: canvasList with its canvas, and
// stageSortList for the drawing order. RemoveCanvasList undoes both, so the two calls belong
// together. A null canvas is allowed; the object is then sorted without a layer being set.
void GameController::AddCanvasList(int floorId, eng::Transform* key, eng::Canvas* value) {
    if (!key || !CheckFloorId(floorId, "AddCanvasList")) return;
    if (value) {
        value->overrideSorting = true;
        value->sortingLayerName =
            std::string(ConstValue::Name(static_cast<ConstValue::SortingLayerFloor>(floorId)));
    }
    // Each floor holds a key at most once. A second entry would also double the one in
    // stageSortList, so a repeated call is logged and adds nothing.
    auto& canvases = canvasList[floorId];
    bool present = std::any_of(canvases.begin(), canvases.end(),
                               [&](const CanvasEntry& e) { return e.key.Get() == key; });
    if (present) {
        eng::LogError("GameController.AddCanvasList: ", key->gameObject().name, " is already on floor ",
                      floorId);
        return;
    }
    canvases.push_back({key, value});
    stageSortList[floorId].push_back(key);
}

// Also clears out entries whose object no longer exists, on this floor only. A floor or key that
// is not listed is no error, so the call can be repeated.
void GameController::RemoveCanvasList(int floorId, eng::Transform* key) {
    if (auto it = canvasList.find(floorId); it != canvasList.end())
        std::erase_if(it->second, [&](const CanvasEntry& e) { return e.key.Get() == key || !e.key; });
    RemoveStageSortList(floorId, key);
}

void GameController::MoveFloorCanvasList(int beforeFloor, int afterFloor, eng::Transform* key) {
    // Floor 0 stands for an object that is on no floor, so there is nothing to move. A bad target
    // floor returns before anything is touched, and the object keeps its old entries.
    if (beforeFloor == 0 || !key) return;
    if (!CheckFloorId(afterFloor, "MoveFloorCanvasList")) return;
    // The canvas is stored only in the old floor's list, so it has to be looked up before that
    // entry is removed at the end.
    eng::Canvas* canvas = nullptr;
    if (auto it = canvasList.find(beforeFloor); it != canvasList.end())
        for (auto& e : it->second)
            if (e.key.Get() == key) canvas = e.canvas.Get();
    if (canvas)
        canvas->sortingLayerName =
            std::string(ConstValue::Name(static_cast<ConstValue::SortingLayerFloor>(afterFloor)));
    // The object goes under the target floor's world rectangle if there is one; otherwise it keeps
    // its parent, and only the lists and the layer change.
    if (afterFloor - 1 < static_cast<int>(StageRectWorldList.size()))
        if (auto* world = StageRectWorldList[afterFloor - 1].Get()) key->SetParent(world, true);
    AddCanvasList(afterFloor, key, canvas);
    RemoveCanvasList(beforeFloor, key);
}

void GameController::AddStageSortList(int floorId, eng::Transform* value) {
    if (!value || !CheckFloorId(floorId, "AddStageSortList")) return;
    stageSortList[floorId].push_back(value);
}

void GameController::RemoveStageSortList(int floorId, eng::Transform* value) {
    if (auto it = stageSortList.find(floorId); it != stageSortList.end())
        std::erase_if(it->second,
                      [&](const eng::Handle<eng::Transform>& h) { return h.Get() == value || !h; });
}

void GameController::MoveFloorStageSortList(int beforeFloor, int afterFloor, eng::Transform* key) {
    AddStageSortList(afterFloor, key);
    RemoveStageSortList(beforeFloor, key);
}

// The logging version of floorElement, used for item containers. It still gives null when the
// floor is valid but its container is missing, so callers have to test the result.
eng::Transform* GameController::containerOf(const std::vector<eng::Handle<eng::Transform>>& list,
                                            int floorId) const {
    return CheckFloorId(floorId, "container") ? floorElement(list, floorId) : nullptr;
}

// ---- layout -----------------------------------------------------------------------------------------------

namespace {
/// Moves the top edge of a stretched rectangle to v above its parent's top, keeping its bottom edge.
void setOffsetMaxY(eng::RectTransform& rt, float v) {
    // The bottom edge is worked out first and then held. With position 0, height 100 and pivot 0.5
    // it lies at -50; for v = 150 the height becomes 200 and the position 50, so the bottom is
    // still 50 - 100 = -50. The position must be computed after the new height.
    float offsetMinY = rt.anchoredPosition.y - rt.sizeDelta.y * rt.pivot.y;
    rt.sizeDelta.y = v - offsetMinY;
    rt.anchoredPosition.y = offsetMinY + rt.sizeDelta.y * rt.pivot.y;
}

void setSizeKeepingAnchors(eng::RectTransform& rt, eng::Vec2 size) {
    rt.SetSizeWithCurrentAnchors(0, size.x);
    rt.SetSizeWithCurrentAnchors(1, size.y);
}
}  // namespace

// Lays the stage out once its data is there: the stage height depends on the number of entries in
// sceneDataList and would be 0 if that were still empty. The player is placed here as well, which
// GetPlayerYByScenePos builds on.
void GameController::setSize() {
    auto* player = PlayerRect.Get();
    if (player) player->SetLocalScale(StageScale);
    if (auto* canvas = PlayerCanvas.Get(); canvas && player)
        if (auto* rt = canvas->gameObject().rectTransform()) {
            // The canvas takes the player's unscaled size with a scale of 1, while the player
            // itself carries StageScale.
            setSizeKeepingAnchors(*rt, {player->rect().width, player->rect().height});
            rt->SetLocalScale({1, 1, 1});
        }
    if (auto* star = StarItemEffect.Get())
        if (auto* parent = star->parent()) parent->SetLocalScale(StageScale);

    float width = ConstValue::DEFAULT_CANVAS_X;
    if (!StageRectWorldList.empty() && StageRectWorldList[0]) width = StageRectWorldList[0]->rect().width;
    // All sections lie on top of each other in one rectangle, so the height is the section height
    // times their number: 5 sections of 1000 give 5000. World, background and overlay rectangles
    // get the same size so that equal local coordinates meet.
    eng::Vec2 stageSize{width, SceneSizeY() * static_cast<float>(sceneDataList.size())};
    for (auto& h : StageRectWorldList)
        if (auto* rt = h.Get()) setSizeKeepingAnchors(*rt, stageSize);
    for (auto& h : stageRectBackGroundList)
        if (auto* rt = h.Get()) setSizeKeepingAnchors(*rt, stageSize);
    if (auto* rt = stageRectWorldOverLay.Get()) setSizeKeepingAnchors(*rt, stageSize);

    if (auto* bg = backGroundImage.Get())
        if (auto* rt = bg->gameObject().rectTransform()) setOffsetMaxY(*rt, 150);

    // The start height is given in section heights above the offset: 0.5 puts the player halfway
    // up section 1, the same height as GetPos with section 1 and y = 0.5.
    if (player && stageData)
        player->SetLocalPosition(
            {stageData->StartPostionX * 750.0f, SceneSizeY() * stageData->StartPostionY + SCENE_OFFSET_Y, 0});
    if (auto* gauge = PlayerHpGuage.Get()) hpGuagePos = gauge->transform().position();
    // The stick and the weapon HUD are laid out for the saved stick side and mode with the touch input.
    for (int i = 0; i < static_cast<int>(StageRectWorldList.size()); ++i) {
        if (i + 1 <= UseFloor()) continue;
        auto* world = StageRectWorldList[i].Get();
        if (!world || !world->parent() || !world->parent()->parent()) continue;
        world->parent()->parent()->gameObject().SetActive(false);
    }
    restController();
}

// ---- gimmick and item rows --------------------------------------------------------------------------------

eng::Routine GameController::setGimmick(int sceneId) {
    // The work starts a frame later, and the rows are looked up only after the wait. Rows that
    // setGimmick() took in the meantime are therefore not created twice.
    co_await eng::Wait::NextFrame();
    if (AppData* app = AppData::Instance()) app->GCColect(false);
    auto it = GimmickList.find(sceneId);
    if (it == GimmickList.end()) co_return;
    // The rows are moved out and the entry erased before the first object is made. The loop thus
    // works on its own list, even if a set-up function changes GimmickList.
    auto rows = std::move(it->second);
    GimmickList.erase(it);
    for (auto& row : rows) createGimmick(row);
}

// Creates the rows of the next section as the player climbs the current one: at 0.4 of this
// section, rows of the next with a lower anchor up to 0.4 appear, one section height ahead.
void GameController::setGimmick() {
    float f = GetPlayerYByScenePos();
    auto it = GimmickList.find(NowScene + 1);
    if (it == GimmickList.end()) return;
    auto& rows = it->second;
    // Only the front row is tested, so the rows must be sorted by rising SceneAnchorMinY; a high
    // row at the front would hold back lower ones behind it. The row is copied before erase, which
    // would otherwise invalidate it.
    while (!rows.empty() && rows.front().SceneAnchorMinY <= f) {
        GimmickEntity row = rows.front();
        rows.erase(rows.begin());
        createGimmick(row);
    }
    // An emptied section loses its entry, so later calls end at the lookup.
    if (rows.empty()) GimmickList.erase(NowScene + 1);
}

// The item counterpart of setGimmick(int): one frame of delay, then the whole section at once. The
// entry is erased before the items are made, so a second call finds nothing.
eng::Routine GameController::setPopItem(int sceneId) {
    co_await eng::Wait::NextFrame();
    if (AppData* app = AppData::Instance()) app->GCColect(false);
    auto it = PopItemList.find(sceneId);
    if (it == PopItemList.end()) co_return;
    auto rows = std::move(it->second);
    PopItemList.erase(it);
    for (auto& row : rows) createPopItem(row);
}

// Works like setGimmick(), with PopPositionY as the sort key. The rows must rise in that value for
// the test of the front row to release all that are due.
void GameController::setPopItem() {
    float f = GetPlayerYByScenePos();
    auto it = PopItemList.find(NowScene + 1);
    if (it == PopItemList.end()) return;
    auto& rows = it->second;
    while (!rows.empty() && rows.front().PopPositionY <= f) {
        PopItemEntity row = rows.front();
        rows.erase(rows.begin());
        createPopItem(row);
    }
    if (rows.empty()) PopItemList.erase(NowScene + 1);
}

namespace {
// Gives null if the manager, the container or the template is missing, so the callers need only
// one test before they place the item.
eng::GameObject* instantiateItem(PopItemManager* mgr, int templateIndex, eng::Transform* parent) {
    if (!mgr || !parent) return nullptr;
    auto tpl = mgr->GetTemplate(templateIndex);
    return tpl ? tpl->Instantiate(parent) : nullptr;
}
}  // namespace

void GameController::createPopItem(const PopItemEntity& popItem) {
    bool rare = false;
    int id = ChoosePopItem(popItem, rare);
    // A random draw may give -1, which means that this row has no item this time.
    if (id == -1) return;
    eng::Transform* parent = containerOf(BgItemContainerList, popItem.FloorId);
    // A masked item uses template 0 for its looks but passes its real id to Init, so what it holds
    // shows only in its effect and text. That is also why masking switches the text on regardless
    // of the row's own flag.
    eng::GameObject* obj = instantiateItem(PopItemMgr.get(), popItem.MaskFlag ? 0 : id, parent);
    if (!obj) return;
    obj->transform().SetLocalScale(StageScale);
    obj->transform().SetLocalPosition(GetPos(popItem.PopPositionX, popItem.PopPositionY, popItem.SceneId));
    if (auto* item = obj->GetComponent<IPopItem>())
        item->Init(
            [this](bool t, ConstValue::PopItem p, eng::Transform* e) { PopItemTriggerAction(t, p, e); },
            popItem.MaskFlag || popItem.DisplayTextFlag, id, popItem.EffectFlag, *this, rare, false);
}

// For items with a known id and position: no draw takes place, createPos is already a local stage
// position and not a pair of fractions, and the item always lands on floor 1.
void GameController::createPopItem(bool maskFlag, int popItemId, eng::Vec3 createPos, bool displayTextFlag,
                                   bool effectFlag) {
    eng::Transform* parent = containerOf(BgItemContainerList, 1);
    eng::GameObject* obj = instantiateItem(PopItemMgr.get(), maskFlag ? 0 : popItemId, parent);
    if (!obj) return;
    obj->transform().SetLocalEulerAngles({0, 0, 0});
    obj->transform().SetLocalScale(StageScale);
    obj->transform().SetLocalPosition(createPos);
    if (auto* item = obj->GetComponent<IPopItem>())
        item->Init(
            [this](bool t, ConstValue::PopItem p, eng::Transform* e) { PopItemTriggerAction(t, p, e); },
            displayTextFlag || maskFlag, popItemId, effectFlag, *this, false, false);
}

// An id of -1 means "drops nothing", so the result of a failed draw can be passed in directly. The
// fall itself runs in a coroutine over 5 frames.
void GameController::DropAction(bool maskFlag, int popItemId, eng::Vec3 popPos, bool displayTextFlag,
                                float hight, int floorId, float rotation) {
    if (popItemId == -1) return;
    StartCoroutine(waitDrop(maskFlag, popItemId, popPos, displayTextFlag, hight, floorId, rotation, 5));
}

eng::Routine GameController::waitDrop(bool maskFlag, int popItemId, eng::Vec3 popPos, bool displayTextFlag,
                                      float hight, int floorId, float rotation, int frameCount) {
    popPos.y += hight * StageScale.x;
    eng::Transform* parent = containerOf(BgItemContainerList, floorId);
    eng::GameObject* created = instantiateItem(PopItemMgr.get(), popItemId, parent);
    if (!created) co_return;
    // The item can disappear during any of the waits below, so it is held by a handle and fetched
    // again after each one; a gone object ends the coroutine without sound.
    eng::Handle<eng::GameObject> obj(created);
    created->transform().SetLocalEulerAngles({0, 0, rotation});
    created->transform().SetLocalScale(StageScale);
    created->transform().SetLocalPosition(popPos);
    if (auto* item = created->GetComponent<IPopItem>())
        item->Init(
            [this](bool t, ConstValue::PopItem p, eng::Transform* e) { PopItemTriggerAction(t, p, e); },
            displayTextFlag || maskFlag, popItemId, false, *this, false, true);
    co_await eng::Wait::NextFrame();
    // At least one step is made, which also keeps the division below from dividing by zero. With
    // hight 50 and 5 frames the item sinks by 10 a frame.
    int frames = std::max(1, frameCount);
    for (int i = 0; i < frames; ++i) {
        eng::GameObject* o = obj.Get();
        if (!o) co_return;
        eng::Vec3 p = o->transform().localPosition();
        p.y -= hight / static_cast<float>(frames);
        o->transform().SetLocalPosition(p);
        co_await eng::Wait::NextFrame();
    }
    eng::GameObject* o = obj.Get();
    if (!o) co_return;
    // Only now is the item told that it has landed, so work that depends on its resting place
    // belongs in DropComplete and not in Init, which ran at the top of the fall.
    if (auto* item = o->GetComponent<IPopItem>()) {
        bool checkParent = stageData && stageData->AreaId < 7;
        item->DropComplete(IsCreateSwamp, checkParent, OverLayEffectContainer.Get(), hight, frameCount);
    }
    if (AppData* app = AppData::Instance()) app->PlaySe(ConstValue::SeIndex::DropItem);
}

// Fills the slingshot stock up to the starting amount by laying the missing bullets out near the
// start. Nothing is placed without AppData, for a stage id of 0 or less, or when the stock is
// already full.
eng::Routine GameController::setPopSlingshotBullet() {
    AppData* app = AppData::Instance();
    if (!app || app->StageId <= 0) co_return;
    int n = ConstValue::START_POP_MAX_SLINGSHOT_BULLET - app->SaveData().GetPossessionBullet(1);
    if (n <= 0) co_return;
    // The shortage is split into packs of five and single bullets: 13 missing give 2 packs and 3
    // singles, which all lie on the same spot.
    int fives = n / 5, ones = n % 5;
    using L = ConstValue::GameLayer;
    int mask = 0;
    for (L layer : {L::Wall1F, L::HitToCharacterOnly, L::HitToPlayerOnly, L::HitToHumanOnly, L::HardGimmick1F,
                    L::BGWall1F})
        mask |= ConstValue::LayerBit(layer);
    // The overlap tests below ask the physics, so objects placed earlier in the frame must first
    // be brought up to date there.
    eng::Physics2D::SyncTransforms();
    // Looks for a free spot at random, at most 50 times, and pauses for a frame at every tenth try
    // to spread the load. If none is free, the stage starts without these bullets.
    for (int tries = 1; tries <= 50; ++tries) {
        if (tries % 10 == 0) co_await eng::Wait::NextFrame();
        eng::Vec3 p = GetPos(eng::Random::Range(0.1f, 0.5f), eng::Random::Range(0.1f, 0.5f), 1);
        // Looked up anew in each round because the stage may have been torn down during a pause.
        eng::Transform* world = StageRectWorldList.empty() ? nullptr : StageRectWorldList[0].Get();
        if (!world) co_return;
        // The spot is in stage coordinates, which the items need, while the overlap test works in
        // world coordinates; both forms are therefore kept.
        eng::Vec3 w = world->TransformPoint(p);
        if (eng::Physics2D::OverlapBox({w.x, w.y}, {35, 35}, 0, eng::QueryFilter(mask))) continue;
        for (int i = 0; i < fives; ++i)
            createPopItem(false, static_cast<int>(ConstValue::PopItem::SlingshotBullet5), p, false, false);
        for (int i = 0; i < ones; ++i)
            createPopItem(false, static_cast<int>(ConstValue::PopItem::SlingshotBullet), p, false, false);
        co_return;
    }
}
