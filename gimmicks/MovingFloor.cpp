/*
 * Carries the player along a route of points and back. OnTriggerStay2D starts a ride when the
 * player stands wholly on the floor, and the moving routine then shifts the floor, the player and
 * the registered items by the same step. riding blocks a second start during the trip, and
 * executedFlag blocks one after arrival until the player has left the trigger. If the player's
 * NoOperationFlag is set on the way, returnToStart sends the floor back without the player.
 * IsInsideMovingFloor registers other objects to be carried.
 */
#include "gimmicks/MovingFloor.h"

#include <algorithm>
#include <cmath>

#include "core/MyLibrary.h"
#include "engine/physics/Physics2D.h"
#include "engine/scene/GameObject.h"
#include "gimmicks/StandingArea.h"
#include "player/Player.h"
#include "player/PlayerParts.h"
#include "stage/IStage.h"

ENG_REGISTER_COMPONENT(MovingFloor);

namespace {
float length(eng::Vec3 v) { return std::sqrt(v.x * v.x + v.y * v.y); }
}  // namespace

// The highest of the four bits is wall 0: value 10 is binary 1010 and gives {true, false, true,
// false}. Higher bits are ignored.
std::array<bool, 4> MovingFloor::WallRow(int value) {
    std::array<bool, 4> row{};
    for (int i = 0; i < 4; ++i) row[i] = (value >> (3 - i)) & 1;
    return row;
}

void MovingFloor::Init(IStage& stage, const std::vector<float>& route, int wallsAtStart, int wallsAtEnd,
                       float speedValue) {
    gameController = &stage;
    const int section = stage.GetNowPosSceneId(transform().localPosition());
    targetPosList.clear();
    // The route is a flat list of pairs, so five values give two points and the odd one is
    // dropped. With fewer than two points boarding is refused.
    for (size_t i = 0; i + 1 < route.size(); i += 2)
        targetPosList.push_back(stage.GetPos(route[i], route[i + 1], section));
    isWallArray = {WallRow(wallsAtStart), WallRow(wallsAtEnd)};
    setWalls(0, false);
    speed = speedValue;
    clampPos = {};
    // Measured once, with the absolute scale so that a mirrored floor keeps a positive size.
    if (eng::BoxCollider2D* c = floorCollider.Get()) {
        const eng::Vec3 s = transform().lossyScale();
        floorSize = {c->size().x * std::fabs(s.x), c->size().y * std::fabs(s.y)};
    }
}

void MovingFloor::setWalls(int row, bool trigger) {
    for (size_t i = 0; i < wallColliderArray.size() && i < 4; ++i)
        if (eng::Collider2D* wall = wallColliderArray[i].Get()) {
            // A negative row switches the walls on without reading isWallArray.
            wall->SetEnabled(row < 0 || isWallArray[row][i]);
            wall->SetIsTrigger(trigger);
        }
}

bool MovingFloor::playerHeld() const {
    IStage* gc = gameController.Get();
    return gc && gc->PlayerData && gc->PlayerData->NoOperationFlag();
}

void MovingFloor::OnTriggerStay2D(eng::Collider2D& other) {
    IStage* gc = gameController.Get();
    if (executedFlag || riding || !gc || targetPosList.size() < 2) return;
    eng::GameObject* parent = standing_area::ParentOf(other.gameObject());
    if (!parent || !standing_area::IsPlayerLayer(parent->layer())) return;
    eng::RectTransform* rect = other.gameObject().rectTransform();
    eng::BoxCollider2D* area = floorCollider.Get();
    if (!rect || !area) return;
    if (!standing_area::WhollyOn(transform().position(), area->size(), parent->transform().position(),
                                 MyLibrary::GetSizeDelta(*rect),
                                 standing_area::CanvasScale(gc->CanvasRect.Get()),
                                 parent->transform().localScale().x))
        return;
    // The trigger is off during the ride, so both ways of ending it must enable it again, or the
    // floor could not be boarded any more.
    area->SetEnabled(false);
    setWalls(-1, true);
    movingTimer.emplace(1.0f);
    riding = true;
    // From the start the ride runs up the list; from the far end, say index 3 of four points, it
    // heads for 2 and on down to 0.
    if (nowPosIndex == 0)
        StartCoroutine(moving(1, +1));
    else
        StartCoroutine(moving(nowPosIndex - 1, -1));
}

void MovingFloor::OnTriggerExit2D(eng::Collider2D& other) {
    eng::GameObject* parent = standing_area::ParentOf(other.gameObject());
    if (parent && standing_area::IsPlayerLayer(parent->layer())) executedFlag = false;
}

void MovingFloor::moveBy(eng::Vec3 step, bool withPlayer) {
    transform().SetLocalPosition(transform().localPosition() + step);
    IStage* gc = gameController.Get();
    if (withPlayer && gc)
        if (eng::RectTransform* player = gc->PlayerRect.Get())
            player->SetLocalPosition(player->localPosition() + step);
    // Destroyed items are dropped first, because the loop below dereferences each handle
    // unchecked.
    std::erase_if(MoveItemList, [](const eng::Handle<eng::Transform>& h) { return !h; });
    for (auto& h : MoveItemList) h->SetLocalPosition(h->localPosition() + step);
}

eng::Routine MovingFloor::moving(int next, int dir) {
    for (;;) {
        bool legRunning = true;
        for (bool firstPass = true;; firstPass = false) {
            // The first pass of a leg skips the wait for Playing; later passes hold here in any
            // other status, still keeping the player within the floor.
            if (!firstPass) {
                for (;;) {
                    IStage* gc = gameController.Get();
                    if (!gc || gc->NowGameStatus() == ConstValue::GameStatus::Playing) break;
                    clampPlayerPos();
                    co_await eng::Wait::NextFrame();
                }
            }
            if (!legRunning || playerHeld()) break;
            const int64_t n = movingTimer ? movingTimer->ResetCount() : 0;
            if (n > 0) {
                eng::Vec3 way = targetPosList[next] - targetPosList[nowPosIndex];
                const float len = length(way);
                // The step has length speed x n along the leg: way {30, 40} is 50 long, so speed 2
                // and n 5 give {6, 8}.
                eng::Vec3 step = len > 0 ? way * (speed * static_cast<float>(n) / len) : eng::Vec3{};
                const eng::Vec3 rest = targetPosList[next] - transform().localPosition();
                // A step longer than what is left is cut to the rest, so the floor lands on the
                // point; two equal points (len 0) end the leg at once.
                if (length(rest) < length(step) || len == 0) {
                    step = rest;
                    legRunning = false;
                }
                step.z = 0;
                moveBy(step, true);
                clampPlayerPos();
            }
            co_await eng::Wait::NextFrame();
        }
        nowPosIndex += dir;
        if (playerHeld()) {
            co_await eng::Wait::Seconds(1);
            returnToStart();
            co_return;
        }
        if (next + dir >= 0 && next + dir < static_cast<int>(targetPosList.size())) {
            if (movingTimer) movingTimer->Reset(Timer::Now());
            next += dir;
            continue;
        }
        // On arrival next + dir is -1 at the start and the list's size at the far end, which picks
        // the wall row.
        setWalls(next + dir < 0 ? 0 : 1, false);
        executedFlag = true;
        if (eng::BoxCollider2D* c = floorCollider.Get()) c->SetEnabled(true);
        movingTimer.reset();
        riding = false;
        co_return;
    }
}

void MovingFloor::returnToStart() {
    setWalls(0, false);
    nowPosIndex = 0;
    executedFlag = false;
    movingTimer.reset();
    riding = false;
    if (!targetPosList.empty()) {
        eng::Vec3 offset = targetPosList[0] - transform().localPosition();
        offset.z = 0;
        // Items in MoveItemList still shift with the floor here; only the player stays behind.
        moveBy(offset, false);
    }
    // Boarding is seen through this trigger: back at the start the floor can be boarded again.
    if (eng::BoxCollider2D* c = floorCollider.Get()) c->SetEnabled(true);
}

void MovingFloor::clampPlayerPos() {
    IStage* gc = gameController.Get();
    Player* player = gc ? gc->PlayerData : nullptr;
    eng::RectTransform* rect = gc ? gc->PlayerRect.Get() : nullptr;
    if (!player || !rect) return;
    eng::Vec2 body{0, 0};
    if (PlayerParts* parts = player->Parts())
        if (eng::Collider2D* c = parts->PlayerBodyCollider.Get()) body = c->bounds().size;
    const eng::Vec3 floor = transform().position();
    // Half the body plus 5 %: a floor 200 wide at x 0 and a body 40 wide give a = 21 and a range
    // of -79 to 79.
    const float a = body.x * 0.5f * 1.05f;
    // Half the floor's width on each side of its middle.
    const float W = floorSize.x / 2, H = floorSize.y;
    eng::Vec3 pos = rect->position();
    eng::Vec3 clamped = pos;
    // The max keeps the upper bound from falling under the lower one when the body is wider than
    // the floor, which std::clamp doesn't allow.
    clamped.x = std::clamp(pos.x, floor.x - W + a, std::max(floor.x - W + a, floor.x + W - a));
    clamped.y =
        std::clamp(pos.y, floor.y + 0.05f * H, std::max(floor.y + 0.05f * H, floor.y + 0.95f * H - body.y));
    clampPos = clamped;
    if (clamped.x != pos.x || clamped.y != pos.y) rect->SetPosition(clamped);
}

void MovingFloor::OnGamePause(bool pause) {
    GamePause::OnGamePause(pause);
    if (pause) pauseTimersUntilResume();
}

std::function<void()> MovingFloor::IsInsideMovingFloor(eng::Transform& target) {
    const eng::Vec3 p = target.position();
    const float reach = 200 * target.lossyScale().x;
    const eng::QueryFilter filter(ConstValue::LayerBit(ConstValue::GameLayer::HitToPlayerOnly), true);
    auto floorOf = [](const eng::RaycastHit2D& hit) -> MovingFloor* {
        if (!hit.collider) return nullptr;
        eng::GameObject* script = MyLibrary::SelectParentByTag(&hit.collider->gameObject(), "Script");
        if (!script || script->name.rfind(NAME_PREFIX, 0) != 0) return nullptr;
        return script->GetComponent<MovingFloor>();
    };
    MovingFloor* above = nullptr;
    for (const auto& hit : eng::Physics2D::RaycastAll({p.x, p.y}, {0, 1}, reach, filter))
        if ((above = floorOf(hit))) break;
    // The first moving floor found upwards and downwards must be the same; a point under one floor
    // and over another belongs to neither.
    if (!above) return {};
    for (const auto& hit : eng::Physics2D::RaycastAll({p.x, p.y}, {0, -1}, reach, filter)) {
        MovingFloor* below = floorOf(hit);
        if (!below) continue;
        if (below != above) return {};
        below->MoveItemList.emplace_back(&target);
        eng::Handle<MovingFloor> floor(below);
        eng::Transform* t = &target;
        // The floor is held by handle because it may be gone when this runs; t is only compared,
        // never dereferenced.
        return [floor, t] {
            if (MovingFloor* f = floor.Get())
                std::erase_if(f->MoveItemList,
                              [t](const eng::Handle<eng::Transform>& h) { return !h || h.Get() == t; });
        };
    }
    return {};
}
