/*
 * Lets the boss slip away from weapon hits and throws frames at the player on a timer.
 * HitTriggerAction decides whether a touch becomes a dodge; warp(false) then picks the target,
 * starts warpTimer and switches the colliders off. The inserted update action plays the squeeze
 * step by step and closes it with warp(true), which switches the colliders on again. warpTimer and
 * warpPos are set and cleared together, and both must be present for the warp action to run. The
 * frame shots run on their own timer and share no state with the dodge.
 */
#include "enemies/Boss6.h"

#include <cmath>

#include "core/ConstValue.h"
#include "enemies/EnemyManager.h"
#include "enemies/EnemyThrowItem.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PolygonCollider2D.h"
#include "stage/IStage.h"

ENG_REGISTER_COMPONENT(Boss6);

using GS = ConstValue::GameStatus;
using L = ConstValue::GameLayer;

// ---- the rules ----

Boss6::Frame Boss6::NextFrame(int& bigFrameCount) {
    // The counter goes 0, 1, 2, 3, 4: four calls return the normal frame, the fifth finds 4,
    // returns the big one and starts again at 0.
    if (bigFrameCount >= 4) {
        bigFrameCount = 0;
        return {1.5f, 60};
    }
    ++bigFrameCount;
    return {1, 40};
}

// With maxTries at zero or below nothing is drawn and the fallback is returned. The fallback
// itself is not tested with blocked.
eng::Vec3 Boss6::FindFreePoint(const std::function<eng::Vec3()>& draw,
                               const std::function<bool(eng::Vec3)>& blocked, eng::Vec3 fallback,
                               int maxTries) {
    for (int i = 0; i < maxTries; ++i) {
        const eng::Vec3 p = draw();
        if (!blocked(p)) return p;
    }
    return fallback;
}

// ---- set-up ----

void Boss6::beforeAwakeInit() {
    // The warp scales from this size and returns to it, so it is read before any warp can squeeze
    // the root.
    if (eng::Transform* root = parent()) defaultScale = root->localScale();
    Boss::beforeAwakeInit();
}

void Boss6::initStartTimer() {
    // The first dodge is ready at once.
    avoidIntervalTimer.emplace(Timer::Now() - static_cast<int64_t>(avoidInterval), avoidInterval);
    shotFrameIntervalTimer.emplace(shotFrameInterval);
}

void Boss6::setUpdateFlagAndActionList() {
    Boss::setUpdateFlagAndActionList();
    // The warp goes in at the second place, ahead of the later base actions, so the base list must
    // already hold at least one entry. The frame shot is appended at the end.
    updateFlagAndActionList.insert(
        updateFlagAndActionList.begin() + 1,
        ::VariableElseIf([this] { return warpTimer && warpPos; }, [this] { action_1_5_Warp(); }));
    updateFlagAndActionList.emplace_back(
        [this] { return shotFrameIntervalTimer && shotFrameIntervalTimer->CheckElapd(); },
        [this] { action_8_ShotFrame(); });
}

// ---- the dodge ----

bool Boss6::busy() const {
    // Dancing, trapped, winding up, leaping or finishing an attack: the hit is taken as it comes.
    return beforeDance || pitfallsTimer || beforeJumpTimer || jumpingTimer || endAttackTimer;
}

// While the boss is not busy, a weapon's touch starts a warp if the interval has run out, and is
// dropped if a warp is already running. Everything else goes on to the base class as an ordinary
// hit: touches by other layers, touches while busy, and touches during the cool-down.
void Boss6::HitTriggerAction(eng::GameObject& obj) {
    IStage* gc = gameController.Get();
    if (!gc || gc->NowGameStatus() != GS::Playing) return;
    if (!busy() && obj.layer() == static_cast<int>(L::Weapon)) {
        if (avoidIntervalTimer && avoidIntervalTimer->CheckElapd()) {
            warp(false);
            return;
        }
        if (warpTimer) return;
    }
    Boss::HitTriggerAction(obj);
}

void Boss6::warp(bool endFlag) {
    const bool enable = endFlag;
    if (!endFlag) {
        ChangeAttackCollider(AttackColliderState::Preparation, AttackColliderState::Wait);
        warpTimer.emplace(WARP_TICK);
        // The target is chosen before the colliders are switched off below, because IsWarpBlocked
        // measures the bounds of bodyCollider.
        warpPos = nextWarpPos();
        // The interval counts from the start of the warp, so the 200 ms out of reach are part of
        // it.
        if (avoidIntervalTimer) avoidIntervalTimer->Reset(Timer::Now());
        if (IStage* gc = gameController.Get(); gc && gc->Weapons()) gc->Weapons()->StopAutoAttack();
    } else {
        ChangeAttackCollider(AttackColliderState::Wait, AttackColliderState::Preparation);
        warpTimer.reset();
        warpPos.reset();
        moveFlag = true;
    }
    for (auto& a : AttackColliderList)
        if (auto* c = a.Get()) c->SetEnabled(enable);
    if (auto* body = bodyCollider.Get()) body->SetEnabled(enable);
    for (auto& h : HitColliderList)
        if (auto* c = h.Get()) c->SetEnabled(enable);
}

void Boss6::action_1_5_Warp() {
    enemyStop();
    eng::Transform* root = parent();
    // No new tick since the last frame means nothing to redraw.
    if (!root || !warpTimer || warpTimer->ResetCount() <= 0) return;
    // The cap makes a long frame land on step 100, where width, height and alpha are back at
    // exactly their full values.
    const int m = static_cast<int>(std::min<int64_t>(warpTimer->Count(), WARP_STEPS));
    const float a = m / 50.0f;
    float alpha = 1;
    // First half: the boss gets thin, tall and transparent. At m = 25, a is 0.5, so the width is
    // 0.5, the height 1.25 and alpha 0.5; at m = 50 the width and alpha are 0.
    if (m <= 50) {
        root->SetLocalScale({(1 - a) * defaultScale.x, (1 + 0.5f * a) * defaultScale.y, 1});
        alpha = 1 - a;
    } else {
        // Second half, the mirror image: at m = 75 the width is 0.5, the height 1.25 and alpha
        // 0.5. The position is set on each of these steps, so a frame that jumps over the middle
        // still moves the boss.
        root->SetLocalPosition(*warpPos);
        root->SetLocalScale({(a - 1) * defaultScale.x, (1 + 0.5f * (100 - m) / 50.0f) * defaultScale.y, 1});
        alpha = a - 1;
    }
    if (eng::Image* image = ThisImage.Get()) {
        eng::Color c = image->color;
        c.a = alpha;
        image->color = c;
    }
    if (m >= WARP_STEPS) warp(true);
}

bool Boss6::IsWarpBlocked(eng::Vec3 local) const {
    IStage* gc = gameController.Get();
    const eng::Transform* stage =
        gc && !gc->StageRectWorldList.empty() ? gc->StageRectWorldList[0].Get() : nullptr;
    // Without a stage rectangle nothing can be tested, and the point counts as free.
    if (!stage) return false;
    const eng::Vec3 world = stage->TransformPoint(local);
    // The box is 5 % larger than the body, which keeps a small gap to walls. Without a body
    // collider it has no size.
    const eng::Vec2 size = bodyCollider ? bodyCollider->bounds().size * 1.05f : eng::Vec2{};
    // The registry's placing mask holds the walls but not the player; the player is added as the layer
    // matrix lets the boss's body meet it, so a target on the player is refused too.
    const int bodyLayer = bodyCollider ? bodyCollider->gameObject().layer() : static_cast<int>(L::Enemy1F);
    const int mask = EnemyManager::GetCreatelayer(popData.FloorId) |
                     (eng::Physics2D::GetLayerCollisionMask(bodyLayer) & ConstValue::LayerBit(L::Player1F));
    // The mask may let other layers through, so only walls and the player are counted as blocking.
    for (eng::Collider2D* c : eng::Physics2D::OverlapBoxAll({world.x, world.y}, size, 0, mask)) {
        const int layer = c->gameObject().layer();
        if (layer == static_cast<int>(L::Wall1F) || layer == static_cast<int>(L::Player1F)) return true;
    }
    return false;
}

eng::Vec3 Boss6::nextWarpPos() {
    IStage* gc = gameController.Get();
    eng::Transform* root = parent();
    const eng::Vec3 here = root ? root->localPosition() : eng::Vec3{};
    if (!gc) return here;
    eng::Vec2 body{};
    if (eng::Transform* b = bodyAreaRect())
        if (auto* rect = b->gameObject().rectTransform()) body = rect->rect().size();
    // The body size is scaled by defaultScale, not by the current scale, which a warp changes.
    const float w = body.x * defaultScale.x, h = body.y * defaultScale.y;
    // x keeps half a width free on both sides: a body 200 wide on a canvas of 1000 gets 100 to
    // 900. y keeps the whole height free above the point. std::max stops the range from turning
    // round when the body is larger than the stage.
    const float right = std::max(w / 2, gc->CanvasWidth() - w / 2);
    const float top = std::max(IStage::SCENE_OFFSET_Y, gc->SceneSizeY() + IStage::SCENE_OFFSET_Y - h);
    auto draw = [&] {
        return eng::Vec3{eng::Random::Range(w / 2, right), eng::Random::Range(IStage::SCENE_OFFSET_Y, top),
                         here.z};
    };
    return FindFreePoint(
        draw, [this](eng::Vec3 p) { return IsWarpBlocked(p); }, here, MAX_WARP_TRIES);
}

// ---- the frames ----

void Boss6::action_8_ShotFrame() {
    // Reset comes first, so a return further down waits a full interval instead of trying again on
    // the next frame.
    shotFrameIntervalTimer->Reset(Timer::Now());
    IStage* gc = gameController.Get();
    if (!gc) return;
    // The count moves on even if createShot then yields nothing.
    const Frame frame = NextFrame(bigFrameCount);
    EnemyThrowItem* item = createShot(FrameTemplate);
    if (!item) return;
    const eng::Vec3 from =
        ShotFramePos ? ShotFramePos->position() : (parent() ? parent()->position() : eng::Vec3{});
    const eng::Transform* player = gc->PlayerBodyAreaRect();
    // Without a player the frame flies straight down.
    const eng::Vec2 aim =
        player ? (eng::Vec2(player->position()) - eng::Vec2(from)).normalized() : eng::Vec2{0, -1};
    const float canvasScale = gc->CanvasRect ? gc->CanvasRect->localScale().x : 1;
    item->Init(*gc, shotDamage(frame.damage), FRAME_LIFETIME, gc->OverLayObjContainer.Get(),
               aim * FrameSpeed * canvasScale, {0, 0, 0}, {frame.scale, frame.scale, frame.scale}, from,
               false, EnemyThrowItem::TriggerActionStatus::Destroy);
}
