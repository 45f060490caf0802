// Scrolling (the view follows the player and the sections ahead are created), culling of objects far from
// the player, and the drawing order of every floor's objects by height.
#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "engine/core/Log.h"
#include "gimmicks/PartsManager.h"
#include "play/GameController.h"

// Outside the ranges below nothing scrolls, and then no section is created and NowScene does not
// move either. With 10 sections of height 1000 and no offset, Scroll ends at y = 9400 and
// ScrollCar at 9000.
void GameController::changeSceneCheck() {
    float y = PlayerLocalY();
    float S = SceneSizeY();
    float N = static_cast<float>(sceneDataList.size());
    switch (StageScrollType()) {
        case ConstValue::ScrollType::Scroll:
            if (ConstValue::SCROLL_START * S + SCENE_OFFSET_Y <= y && y <= (N - 0.6f) * S + SCENE_OFFSET_Y)
                scrollStage(ConstValue::SCROLL_START);
            break;
        case ConstValue::ScrollType::ScrollCar:
            if (SCENE_OFFSET_Y <= y && y <= (N - 1) * S + SCENE_OFFSET_Y) scrollStage(0);
            break;
        case ConstValue::ScrollType::Switching:
            eng::LogDebug("古いの残ってんぞ！");
            break;
        default:
            break;
    }
}

void GameController::scrollStage(float scrollStart) {
    float y = PlayerLocalY();
    float S = SceneSizeY();
    // The sum of y and worldY stays constant, which holds the player at one height on the screen.
    // With a canvas and section height of 1000, a start of 0.25 and no offset, y = 2000 gives
    // -2250 and y = 2100 gives -2350.
    float worldY = -CanvasHeight() / 2 - y + S * scrollStart + SCENE_OFFSET_Y;
    eng::RectTransform* world1 = StageRectWorldList.empty() ? nullptr : StageRectWorldList[0].Get();
    float x = world1 ? world1->localPosition().x : 0;
    eng::Vec3 local{x, worldY, 0};
    for (auto& h : StageRectWorldList)
        if (auto* rt = h.Get()) rt->SetLocalPosition(local);
    for (auto& h : stageRectBackGroundList)
        if (auto* rt = h.Get()) rt->SetLocalPosition(local);
    // The worlds have moved by now and the overlay has not, so their difference is the shift that
    // the stored target needs. Moving the overlay earlier would lose it.
    auto* overlay = stageRectWorldOverLay.Get();
    if (AutoLastTargetPos && world1 && overlay)
        *AutoLastTargetPos += world1->position() - overlay->position();
    if (overlay) overlay->SetLocalPosition(local);

    // Creation runs with the NowScene of the previous call; a section entered now is served from
    // the next scroll on.
    float f = GetPlayerYByScenePos();
    setGimmick();
    if (PartsMgr) PartsMgr->SetParts();
    if (EnemyMgr) EnemyMgr->SetEnemy(NowScene, f);
    setPopItem();
    if (EnemyMgr) EnemyMgr->CreateCirclingEnemy(NowScene, f);

    int sceneCount = static_cast<int>(sceneDataList.size());
    // Sections count from 1: with a height of 1000, 2500 above the offset is section 3, and a
    // height below the offset is raised to 1.
    int g = std::max(1, static_cast<int>(std::floor((y - SCENE_OFFSET_Y) / S)) + 1);
    auto pauseTimer = [this](int scene) {
        if (!EnemyMgr) return;
        if (auto it = EnemyMgr->PopTimerList.find(scene); it != EnemyMgr->PopTimerList.end())
            it->second.Pause();
    };
    // NowScene moves by one section per call, so a jump from section 3 to 5 takes two scrolls. The
    // timer of the section being left is paused before the number changes.
    if (g < NowScene && NowScene > 1) {
        pauseTimer(NowScene);
        NowScene -= 1;
    } else if (NowScene < g && NowScene < sceneCount) {
        pauseTimer(NowScene);
        if (EnemyMgr) EnemyMgr->PenaltyEnemyCheck(sceneCount);
        NowScene += 1;
        // Waypoints are prepared one section ahead; waitStart() has already done sections 1 and 2.
        setDetouringPos(NowScene + 1);
    } else {
        return;
    }
    if (!EnemyMgr) return;
    auto& timers = EnemyMgr->PopTimerList;
    // A section visited before resumes its remaining interval, while a first visit creates the
    // timer from the section's row.
    if (auto it = timers.find(NowScene); it != timers.end()) {
        it->second.Restart();
    } else if (const SceneEntity* scene = sceneDataList.Find(NowScene)) {
        timers.emplace(NowScene, Timer(static_cast<float>(scene->EnemyPopInterval)));
    }
}

void GameController::controlObjActiveSelf() {
    float py = PlayerLocalY();
    float limit = StopObjLength();
    // Culled objects that were destroyed meanwhile are dropped.
    std::erase_if(notDrawingObjList, [](auto& kv) { return kv.second.obj.Get() != kv.first; });
    for (auto& [floor, list] : stageSortList) {
        // Dead handles must go first, because the loop below dereferences each one unchecked.
        std::erase_if(list, [](const eng::Handle<eng::Transform>& h) { return !h; });
        for (auto& h : list) {
            eng::Transform* obj = h.Get();
            auto it = notDrawingObjList.find(obj);
            if (std::fabs(py - obj->localPosition().y) <= limit) {
                if (it != notDrawingObjList.end()) {
                    // An object that was already inactive when it was culled stays inactive on its
                    // return.
                    if (it->second.wasActive) obj->gameObject().SetActive(true);
                    notDrawingObjList.erase(it);
                }
            } else if (it == notDrawingObjList.end() &&
                       obj->gameObject().name != ConstValue::BULLET_OBJ_NAME) {
                // The active state has to be recorded before SetActive(false) overwrites it.
                // Objects already listed are skipped for the same reason.
                notDrawingObjList.emplace(obj, CulledEntry{h, obj->gameObject().activeSelf()});
                obj->gameObject().SetActive(false);
            }
        }
    }
}

bool GameController::IsCulled(const eng::Transform* obj) const {
    // The handle is compared as well as the key, since a new object may occupy the address of a
    // destroyed one.
    auto it = notDrawingObjList.find(obj);
    return it != notDrawingObjList.end() && it->second.obj.Get() == obj;
}

namespace {
int compareHeights(float ax, float ay, float bx, float by) {
    // Greater heights come first and so are drawn behind: y = 300 precedes y = 100. Equal heights
    // go by ascending x.
    if (ay == by) return ax < bx ? -1 : (ax > bx ? 1 : 0);
    return by < ay ? -1 : 1;
}

/// Puts t at index i among its siblings (cheap when it is there already); returns its sibling index.
int placeAt(eng::Transform& t, int i) {
    eng::GameObject* parent = t.gameObject().parent();
    if (parent) {
        auto& ch = parent->children();
        if (i < static_cast<int>(ch.size()) && ch[i].get() == &t.gameObject()) return i;
    }
    // The index can lie beyond the parent's children, so the result is checked again and the real
    // position is returned if it differs.
    t.SetSiblingIndex(i);
    if (parent) {
        auto& ch = parent->children();
        if (i < static_cast<int>(ch.size()) && ch[i].get() == &t.gameObject()) return i;
    }
    return t.GetSiblingIndex();
}
}  // namespace

int GameController::StageSort(const eng::Transform& a, const eng::Transform& b) const {
    const eng::Transform* player = PlayerRect.Get();
    // A dying player sorts last, in front of everything on the floor.
    if ((&a == player || &b == player) && NowGameStatus() == ConstValue::GameStatus::Hp0)
        return &a == player ? 1 : -1;
    return hpBarSort(a, b);
}

int GameController::hpBarSort(const eng::Transform& a, const eng::Transform& b) {
    eng::Vec3 pa = a.localPosition(), pb = b.localPosition();
    return compareHeights(pa.x, pa.y, pb.x, pb.y);
}

void GameController::controlDrawingOrder() {
    const eng::Transform* player = PlayerRect.Get();
    bool dying = player && NowGameStatus() == ConstValue::GameStatus::Hp0;
    // This is the order of StageSort() applied to copied positions, with the status read once so
    // that it cannot change during a sort.
    auto less = [dying](const SortItem& a, const SortItem& b) {
        if (dying && (a.player || b.player)) return !a.player && b.player;
        return compareHeights(a.x, a.y, b.x, b.y) < 0;
    };
    std::unordered_map<const eng::Transform*, int> siblingIndex;
    for (auto& [floor, list] : stageSortList) {
        sortScratch.clear();
        for (auto& h : list)
            if (eng::Transform* t = h.Get()) {
                eng::Vec3 p = t->localPosition();
                sortScratch.push_back({t, p.x, p.y, t == player});
            }
        std::stable_sort(sortScratch.begin(), sortScratch.end(), less);
        list.clear();
        siblingIndex.clear();
        for (int i = 0; i < static_cast<int>(sortScratch.size()); ++i) {
            eng::Transform* t = sortScratch[i].t;
            list.emplace_back(t);
            // Going upwards from 0 keeps the siblings already placed undisturbed by later moves.
            siblingIndex[t] = placeAt(*t, i);
        }
        auto it = canvasList.find(floor);
        if (it == canvasList.end()) continue;
        std::string layer(ConstValue::Name(static_cast<ConstValue::SortingLayerFloor>(floor)));
        std::erase_if(it->second, [](const CanvasEntry& e) { return !e.key; });
        for (auto& e : it->second) {
            eng::Transform* key = e.key.Get();
            eng::Canvas* canvas = e.canvas.Get();
            if (!canvas || !key->gameObject().activeInHierarchy()) continue;
            auto idx = siblingIndex.find(key);
            // Doubling leaves an odd order free between neighbours: indices 3 and 4 become 6 and
            // 8. A key outside the sorted list uses its own sibling index.
            canvas->sortingOrder = 2 * (idx != siblingIndex.end() ? idx->second : key->GetSiblingIndex());
            canvas->sortingLayerName = layer;
        }
    }
    std::erase_if(HpBarSortList, [](const eng::Handle<eng::Transform>& h) { return !h; });
    sortScratch.clear();
    for (auto& h : HpBarSortList) {
        eng::Vec3 p = h->localPosition();
        // No bar is marked as the player, so the dying rule does not affect this sort.
        sortScratch.push_back({h.Get(), p.x, p.y, false});
    }
    std::stable_sort(sortScratch.begin(), sortScratch.end(), less);
    HpBarSortList.clear();
    for (int i = 0; i < static_cast<int>(sortScratch.size()); ++i) {
        HpBarSortList.emplace_back(sortScratch[i].t);
        placeAt(*sortScratch[i].t, i);
    }
    // The player's swing and laser take the player canvas's sorting order once the weapons exist.
}
