/*
 * Turns the enemy to its human before each move and, on attack, sends an item level in the faced
 * direction to push the player. The facing is kept in the base image's x scale, which attackValue
 * reads back for the gust's direction. The spray plays from the blast until endAttackTimer is
 * gone.
 */
#include "enemies/PumpEnemy.h"

#include "player/Player.h"
#include "stage/IStage.h"

ENG_REGISTER_COMPONENT(PumpEnemy);

float PumpEnemy::Facing() const { return ThisImageBase ? ThisImageBase->transform().localScale().x : 1; }

bool PumpEnemy::func_999_Move() {
    // Face the human before each move: the picture faces left at scale 1.
    eng::Transform* root = parent();
    eng::Transform* target = targetHuman();
    if (root && target) faceImages(root->position().x - target->position().x >= 0 ? 1.0f : -1.0f);
    return ThrowEnemy::func_999_Move();
}

void PumpEnemy::attackValue() {
    // Started before the item is asked for, so the wait runs even when none can be had.
    endAttackTimer.emplace(END_ATTACK_TIME);
    IStage* gc = gameController.Get();
    EnemyThrowItem* item = gc ? newItem() : nullptr;
    if (!item) return;
    float canvasScale = gc->CanvasRect ? gc->CanvasRect->localScale().x : 1;
    // Facing 1 gives (-1, 0), leftwards; 1500 a second over 300 ms carries the gust 450 canvas
    // units.
    const eng::Vec2 way{-Facing(), 0};
    // The callback may run after the enemy is gone; the handle then yields null.
    eng::Handle<PumpEnemy> self(this);
    item->Init(
        *gc,
        [self, way](eng::Collider2D&, EnemyThrowItem&) {
            // The gust pushes the player, whoever it met.
            PumpEnemy* e = self.Get();
            IStage* c = e ? e->gameController.Get() : nullptr;
            if (c && c->PlayerData) c->PlayerData->KnockBack(way * e->speed, KNOCK_BACK_TIME);
        },
        GUST_LIFETIME, gc->OverLayObjContainer.Get(), way * GUST_SPEED * canvasScale, {}, {1, 1, 1},
        throwStart(), false, EnemyThrowItem::TriggerActionStatus::Continuation);
    if (auto* p = pumpParticleValue.Get()) p->Play();
}

void PumpEnemy::action_7_WaitEndAttack() {
    ThrowEnemy::action_7_WaitEndAttack();
    if (!endAttackTimer)
        if (auto* p = pumpParticleValue.Get()) p->Stop();
}

void PumpEnemy::pauseValue() {
    ThrowEnemy::pauseValue();
    if (auto* p = pumpParticleValue.Get(); p && p->isPlaying()) p->Pause();
}

void PumpEnemy::pauseRestart() {
    ThrowEnemy::pauseRestart();
    if (auto* p = pumpParticleValue.Get(); p && p->isPaused()) p->Play();
}
