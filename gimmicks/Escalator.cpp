/*
 * Carries bodies along a conveyor, and scales them on a slope between two floors. Both components
 * work alike: trigger callbacks keep a list of handles to the bodies on them, and Update walks
 * that list, so Init has to supply the stage first. The conveyor shifts each body by a timed step
 * and then compares floors; the slope derives scale and floor from the body's position alone.
 * Entries whose object has gone are dropped in Update.
 */
#include "gimmicks/Escalator.h"

#include <algorithm>
#include <cmath>

#include "core/MyLibrary.h"
#include "engine/scene/GameObject.h"
#include "gimmicks/StandingArea.h"
#include "player/Player.h"
#include "player/Zadova.h"
#include "stage/IStage.h"

ENG_REGISTER_COMPONENT(Escalator);
ENG_REGISTER_COMPONENT(ChangeScale);

namespace {
bool contains(const std::vector<eng::Handle<eng::Transform>>& list, const eng::Transform* t) {
    return std::any_of(list.begin(), list.end(), [t](const auto& h) { return h.Get() == t; });
}
void removeFrom(std::vector<eng::Handle<eng::Transform>>& list, const eng::Transform* t) {
    std::erase_if(list, [t](const auto& h) { return h.Get() == t; });
}
}  // namespace

// ---- the escalator -------------------------------------------------------------------------------------

void Escalator::Init(IStage& stage, float speedValue) {
    gameController = &stage;
    speed = speedValue;
    movingTimer.emplace(1.0f);
    moveTargetList.clear();
}

// The object's local y is taken as its bottom edge: at y 100 and height 200, a localY of 199 gives
// floor 1 and 200 gives floor 2. Without a rect the height is 0 and the object's own y is the
// border.
int Escalator::FloorAt(float localY) const {
    const eng::RectTransform* rect = eng::AsRect(&transform());
    const float h = rect ? rect->rect().height : 0;
    return localY >= transform().localPosition().y + h * 0.5f ? 2 : 1;
}

void Escalator::OnTriggerStay2D(eng::Collider2D& other) {
    IStage* gc = gameController.Get();
    eng::GameObject* obj = standing_area::ParentOf(other.gameObject());
    // Stay callbacks repeat while a body is on the area, so the list is checked first; a body
    // entered twice would be moved twice per update.
    if (!gc || !obj || contains(moveTargetList, &obj->transform())) return;
    if (eng::GameObject* script = MyLibrary::SelectChildByTag(obj, "Script"))
        if (script->GetComponent<Zadova>()) return;  // followers walk on their own
    eng::RectTransform* rect = other.gameObject().rectTransform();
    eng::BoxCollider2D* area = floorCollider.Get();
    if (!rect || !area) return;
    if (standing_area::WhollyOn(
            transform().position(), area->size(), obj->transform().position(), MyLibrary::GetSizeDelta(*rect),
            standing_area::CanvasScale(gc->CanvasRect.Get()), obj->transform().localScale().x))
        moveTargetList.emplace_back(&obj->transform());
}

void Escalator::OnTriggerExit2D(eng::Collider2D& other) {
    if (eng::GameObject* obj = standing_area::ParentOf(other.gameObject()))
        removeFrom(moveTargetList, &obj->transform());
}

void Escalator::Update() {
    const int64_t n = movingTimer ? movingTimer->ResetCount() : 0;
    if (n <= 0) return;
    const float len = std::sqrt(vector.x * vector.x + vector.y * vector.y);
    if (len <= 0) return;
    // Dividing by the length leaves only the direction of vector: (3, 4, 0) with speed 0.1 and n
    // of 10 gives a step of (0.6, 0.8, 0).
    const eng::Vec3 step = vector * (speed * static_cast<float>(n) / len);
    // Runs from the back, so that erasing entry i leaves the indices still to be visited
    // unchanged.
    for (int i = static_cast<int>(moveTargetList.size()) - 1; i >= 0; --i) {
        eng::Transform* t = moveTargetList[i].Get();
        if (!t) {
            moveTargetList.erase(moveTargetList.begin() + i);
            continue;
        }
        eng::GameObject* floorObj = MyLibrary::SelectParentByTag(&t->gameObject(), "Floor");
        // Any other name, or no tagged parent at all, counts as floor 2.
        const int c = floorObj && (floorObj->name == "1F" || floorObj->name == "Floor1") ? 1 : 2;
        t->SetLocalPosition(t->localPosition() + step);
        const int d = FloorAt(t->localPosition().y);
        if (d != c) standing_area::SetFloorByLayer(t->gameObject(), d, gameController.Get());
    }
}

void Escalator::OnGamePause(bool pause) {
    GamePause::OnGamePause(pause);
    if (pause) pauseTimersUntilResume();
}

// ---- the slope -------------------------------------------------------------------------------------------

void ChangeScale::Init(IStage& stage, int directionValue, bool changeFloorValue) {
    gameController = &stage;
    direction = directionValue;
    changeFloor = changeFloorValue;
}

// Measures y from the bottom edge but x from the left edge, half a width before the local x. With
// p.x 100 and W 200, a local x of 50 gives 0.25 for direction 3 and 0.75 for direction 4. A rect
// without size gives 0 for all four directions.
std::optional<float> ChangeScale::Ratio(eng::Vec3 local) const {
    const eng::RectTransform* rect = eng::AsRect(&transform());
    const eng::Vec3 p = transform().localPosition();
    const float W = rect ? rect->rect().width : 0, H = rect ? rect->rect().height : 0;
    float b = 0;
    switch (direction) {
        case 1:
            b = H > 0 ? (local.y - p.y) / H : 0;
            break;
        case 2:
            b = H > 0 ? 1 - (local.y - p.y) / H : 0;
            break;
        case 3:
            b = W > 0 ? (local.x - (p.x - W / 2)) / W : 0;
            break;
        case 4:
            b = W > 0 ? 1 - (local.x - (p.x - W / 2)) / W : 0;
            break;
        default:
            return std::nullopt;
    }
    return std::clamp(b, 0.0f, 1.0f);
}

void ChangeScale::OnTriggerStay2D(eng::Collider2D& other) {
    eng::GameObject* obj = standing_area::ParentOf(other.gameObject());
    if (obj && !contains(targetList, &obj->transform())) targetList.emplace_back(&obj->transform());
}

void ChangeScale::OnTriggerExit2D(eng::Collider2D& other) {
    eng::GameObject* obj = standing_area::ParentOf(other.gameObject());
    if (!obj) return;
    IStage* gc = gameController.Get();
    const bool isPlayer = gc && gc->PlayerRect && &gc->PlayerRect->gameObject() == obj;
    // A player who leaves outside of play stays listed, so Update goes on scaling it; other bodies
    // are removed at once.
    if (isPlayer && gc->NowGameStatus() != ConstValue::GameStatus::Playing) return;
    removeFrom(targetList, &obj->transform());
}

void ChangeScale::Update() {
    IStage* gc = gameController.Get();
    if (!gc) return;
    for (int i = static_cast<int>(targetList.size()) - 1; i >= 0; --i) {
        eng::Transform* t = targetList[i].Get();
        if (!t) {
            targetList.erase(targetList.begin() + i);
            continue;
        }
        const bool isPlayer = gc->PlayerRect && &gc->PlayerRect->gameObject() == &t->gameObject();
        if (isPlayer && gc->PlayerData && gc->PlayerData->ExtrudingFlag()) continue;
        auto b = Ratio(t->localPosition());
        // The direction is the same for all entries, so if one has no ratio none has, and the loop
        // can end.
        if (!b) return;
        if (changeFloor) standing_area::SetFloorByLayer(t->gameObject(), *b < 0.5f ? 1 : 2, gc);
        // With StageScale.x 1 and DansitaScale 0.6, a ratio of 0 gives 0.6, 0.5 gives 0.8 and 1
        // gives 1.
        const float s = gc->StageScale.x * (gc->DansitaScale + *b * (1 - gc->DansitaScale));
        t->SetLocalScale({s, s, 1});
    }
}
