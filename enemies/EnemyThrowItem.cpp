/*
 * Launches, steers and removes one projectile. Init or HomingInit stores the flight data, places
 * the node and starts the timers; Update then rewrites the body's velocity from moveVector each
 * unpaused frame and checks the reasons for removal. Trigger events go through contact, which
 * calls the thrower's handler and applies the status. Removals made here go through destroyValue,
 * whose destroyFlag makes the later callbacks return early. A pause zeroes only the body's
 * velocity, so moveVector still holds the course when restart runs.
 */
#include "enemies/EnemyThrowItem.h"

#include <algorithm>
#include <cmath>

#include "core/ConstValue.h"
#include "engine/scene/GameObject.h"
#include "stage/IStage.h"

ENG_REGISTER_COMPONENT(EnemyThrowItem);

using GS = ConstValue::GameStatus;

namespace {
eng::Vec2 absolute(eng::Vec2 v) { return {std::fabs(v.x), std::fabs(v.y)}; }
}  // namespace

void EnemyThrowItem::Init(IStage& gc, TriggerAction action, float destroyTime, eng::Transform* parent,
                          eng::Vec2 velocity, eng::Vec3 rotation, eng::Vec3 fullScale, eng::Vec3 pos,
                          bool isLocalPos, TriggerActionStatus status, std::optional<std::string> sprite) {
    moveVector = velocity;
    rotate = rotation;
    gameController = eng::Handle<IStage>(&gc);
    triggerAction = std::move(action);
    scale = fullScale;
    triggerActionStatus = status;
    initialized = true;

    eng::RectTransform* node = parentObj.Get();
    if (!node) {
        // A template without its moving node flies as the behaviour's own object.
        node = gameObject().rectTransform();
        parentObj = eng::Handle<eng::RectTransform>(node);
    }
    if (node) {
        // The parent comes first: the local position and angles below are relative to it.
        node->SetParent(parent, true);
        if (isLocalPos) {
            node->SetLocalPosition(pos);
            node->SetLocalEulerAngles(rotate);
        } else {
            node->SetPosition(pos);
            node->SetEulerAngles(rotate);
        }
    }
    // A template without a Rigid is still placed, but nothing here moves it.
    if (auto* body = Rigid.Get()) body->SetVelocity(moveVector);
    // With a destroyTime of 0 the timer stays empty, and Update skips the lifetime check.
    if (destroyTime > 0) destroyTimer.emplace(destroyTime);

    // Milliseconds per growth step: the default 500 over 50 steps gives 10.
    const float step = growingMaxTime / growingCount;
    switch (_ItemType) {
        case ItemType::Growing:
            // The item starts at zero size and gets its first visible scale from grow().
            if (node) node->SetLocalScale({});
            typeTimer.emplace(step);
            break;
        case ItemType::Extend: {
            if (node) {
                node->SetLocalScale({});
                // The pivot sits on the edge the item flies toward, so it grows backward from it. An item
                // without velocity has no such edge: it grows from its centre on both axes.
                eng::Vec2 n = moveVector.normalized();
                float m = std::max(std::fabs(n.x), std::fabs(n.y));
                // Dividing by the larger component stretches the direction to the border of the
                // unit square, and the rest maps -1..1 to 0..1. A velocity of (3, -4) gives (0.6,
                // -0.8), then (0.75, -1), then the pivot (0.875, 0). Straight up gives (0.5, 1).
                node->pivot =
                    m > 0 ? (eng::Vec2{n.x / m, n.y / m} + eng::Vec2{1, 1}) * 0.5f : eng::Vec2{0.5f, 0.5f};
            }
            typeTimer.emplace(step);
            break;
        }
        case ItemType::Normal:
        case ItemType::Homing:
            if (node) node->SetLocalScale(scale);
            break;
    }

    if (auto* c = canvas.Get()) {
        if (auto* rect = c->gameObject().rectTransform()) {
            rect->SetLocalScale({1, 1, 1});
            rect->pivot = {0, 0};
            rect->anchoredPosition = {0, 0};
            // The canvas takes the node's unscaled rect size, as its own scale is fixed at 1.
            if (node) rect->sizeDelta = node->rect().size();
        }
        if (node) {
            gc.AddCanvasList(1, node, c);
            // Kept as a plain address so that OnRemoved can take the entry out of the list even
            // when the parentObj handle no longer resolves.
            listedNode = node;
        }
    }
    if (sprite)
        if (auto* i = image.Get()) i->SetSpriteByPath(*sprite);
}

void EnemyThrowItem::HomingInit(IStage& gc, TriggerAction action, float destroyTime, eng::Transform* parent,
                                eng::Vec3 rotation, eng::Vec3 fullScale, eng::Vec3 pos,
                                eng::Transform* target, float homingSpeed, bool isLocalPos,
                                TriggerActionStatus status, std::optional<eng::Vec2> velocity,
                                float holdTime) {
    // Init has to run before the aiming below, since it moves the node to its start position.
    // Without a given velocity the item starts at rest and gets its course afterwards.
    Init(gc, std::move(action), destroyTime, parent, velocity.value_or(eng::Vec2{}), rotation, fullScale, pos,
         isLocalPos, status);
    if (!velocity && target && parentObj) {
        moveVector =
            (eng::Vec2(target->position()) - eng::Vec2(parentObj->position())).normalized() * homingSpeed;
        if (auto* body = Rigid.Get()) body->SetVelocity(moveVector);
    }
    speed = homingSpeed;
    homingTarget = eng::Handle<eng::Transform>(target);
    // typeTimer serves both growth and holding. Init may have started it for growth, so it is
    // cleared before the hold time is set; an empty timer lets Update steer at once.
    typeTimer.reset();
    if (holdTime > 0) typeTimer.emplace(holdTime);
}

void EnemyThrowItem::Update() {
    if (!initialized || destroyFlag) return;
    eng::RectTransform* node = parentObj.Get();
    if (!node) return;
    node->SetLocalEulerAngles(rotate);  // the item never turns
    if (!pauseFlag) {
        switch (_ItemType) {
            case ItemType::Homing:
                if (typeTimer) {
                    // The frame in which the hold ends only clears the timer; steering begins with
                    // the next one.
                    if (typeTimer->CheckElapd()) typeTimer.reset();
                } else if (eng::Transform* target = homingTarget.Get()) {
                    eng::Vec2 direct =
                        (eng::Vec2(target->position()) - eng::Vec2(node->position())).normalized();
                    // One tenth new course, nine tenths old. At speed 10, flying (10, 0) with the
                    // target straight above, the result is (9, 1). Its length is about 9.06, so a
                    // sharp turn slows the item for a while. If the target is gone, the last
                    // course is kept.
                    moveVector = (direct * speed + moveVector * 9.0f) / 10.0f;
                }
                break;
            case ItemType::Growing:
            case ItemType::Extend:
                grow();
                break;
            case ItemType::Normal:
                break;
        }
        if (auto* body = Rigid.Get()) body->SetVelocity(moveVector);
    }

    // The removal checks from here on also run while the item is paused; the lifetime does not run
    // out then because its timer is paused too.
    if (destroyTimer && destroyTimer->CheckElapd()) {
        destroyValue();
        return;
    }
    IStage* gc = gameController.Get();
    if (gc && outSideways(*gc, *node)) {
        destroyValue();
        return;
    }
    if (_ItemType == ItemType::Homing && gc) {
        GS s = gc->NowGameStatus();
        if (s == GS::GameClear || s == GS::Hp0 || s == GS::TimeOver || s == GS::Retire ||
            s == GS::BossAnime) {
            destroyValue();
            return;
        }
    }
}

void EnemyThrowItem::grow() {
    eng::RectTransform* node = parentObj.Get();
    // Returns when no new step has elapsed, and also once growth has finished and the timer is
    // empty.
    if (!typeTimer || !node || typeTimer->ResetCount() <= 0) return;
    // Several steps may pass in one frame: the last step still lands on the full size.
    const int64_t count = std::min<int64_t>(typeTimer->Count(), growingCount);
    const float k = static_cast<float>(count) / growingCount;
    if (_ItemType == ItemType::Growing) {
        node->SetLocalScale(scale * k);
    } else {
        // Recovers the flight axis from the pivot. Flying straight up, pivot (0.5, 1) gives m =
        // (0, 1): x has its full scale from the first step and y grows with k. A diagonal gives
        // about 0.71 on both axes, so both run from 0.71 to 1 of the full scale. A centred pivot
        // gives m = (0, 0), and both grow with k.
        eng::Vec2 m = absolute(node->pivot * 2.0f - eng::Vec2{1, 1}).normalized();
        node->SetLocalScale({scale.x * (m.y + (1 - m.y) * k), scale.y * (m.x + (1 - m.x) * k), 1});
    }
    if (count >= growingCount) typeTimer.reset();
}

bool EnemyThrowItem::outSideways(const IStage& gc, const eng::Transform& node) {
    // Culling looks at heights only: an item that left the stage sideways would fly on unseen.
    eng::Transform* floor = gc.StageRectWorldList.empty() ? nullptr : gc.StageRectWorldList[0].Get();
    if (!floor) return false;
    const float x = floor->InverseTransformPoint(node.position()).x;
    const float w = gc.CanvasWidth();
    // The stage spans 0 to w in the floor's local x. With w = 1000 the item lives from -1000 to
    // 2000.
    return x < -w || x > 2 * w;
}

void EnemyThrowItem::OnDisable() {
    // Culled: it flew out of the player's reach, where nothing of the stage runs; it would never come back
    // nor end its lifetime there.
    IStage* gc = gameController.Get();
    if (initialized && !destroyFlag && gc && parentObj && gc->IsCulled(parentObj.Get())) destroyValue();
}

// Enter and stay events both arrive here, so a Continuation item can call the handler repeatedly
// during one overlap.
void EnemyThrowItem::contact(eng::Collider2D& other) {
    if (!initialized || destroyFlag || executeFlag || !ConstValue::IsHumanLayer(other.gameObject().layer()))
        return;
    IStage* gc = gameController.Get();
    // Only the handler depends on the Playing status. The switch below runs in other statuses too,
    // so a Destroy item vanishes on contact without reporting a hit.
    if (gc && gc->NowGameStatus() == GS::Playing && triggerAction) triggerAction(other, *this);
    if (destroyFlag) return;  // the handler removed it
    switch (triggerActionStatus) {
        case TriggerActionStatus::TriggerOff:
            // The flag also stops contacts that still arrive after the collider is switched off.
            executeFlag = true;
            if (auto* c = Collider.Get()) c->SetEnabled(false);
            break;
        case TriggerActionStatus::Destroy:
            destroyValue();
            break;
        case TriggerActionStatus::Continuation:
            break;
    }
}

void EnemyThrowItem::destroyValue() {
    if (destroyFlag) return;
    // Set before the switching off below, so that an OnDisable it causes does not start a second
    // removal.
    destroyFlag = true;
    SetEnabled(false);
    if (auto* c = Collider.Get()) c->SetEnabled(false);
    if (eng::RectTransform* node = parentObj.Get())
        eng::GameObject::Destroy(&node->gameObject());
    else
        eng::GameObject::Destroy(&gameObject());
}

void EnemyThrowItem::OnGamePause(bool pause) {
    GamePause::OnGamePause(pause);
    IStage* gc = gameController.Get();
    // Only the start of a pause is handled here; the way back is the action added to
    // PauseRestartAction. An item that has not been launched has nothing to freeze.
    if (!pause || !gc || !initialized || gc->NowGameStatus() == GS::GameClear) return;
    pauseFlag = true;
    if (auto* body = Rigid.Get()) body->SetVelocity({});
    pausableTimers.Pause();
    // The action holds a handle instead of this, because the item may be destroyed before play
    // resumes.
    eng::Handle<EnemyThrowItem> self(this);
    gc->PauseRestartAction.Add([self] {
        if (EnemyThrowItem* item = self.Get()) item->restart();
    });
}

void EnemyThrowItem::restart() {
    // The pauseFlag test makes a second call harmless when several pauses have each added an
    // action.
    if (destroyFlag || !Rigid || !pauseFlag) return;
    pauseFlag = false;
    Rigid->SetVelocity(moveVector);
    pausableTimers.Resume();
}

void EnemyThrowItem::OnRemoved() {
    GamePause::OnRemoved();
    // The node may already be going with this item: its entry is found by its address.
    eng::Transform* node = listedNode;
    // Cleared first, so a repeated call does not remove the entry twice.
    listedNode = nullptr;
    if (IStage* gc = gameController.Get(); gc && node) gc->RemoveCanvasList(1, node);
}
