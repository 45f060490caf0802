/*
 * Ties a small enemy to the shared boss gauge and to the registry's call for a regathering. A
 * fragment subscribes as it awakes and then leaves in one of two ways: killed, it takes its share
 * off the gauge and asks the registry for a gathering check; called, it runs to the given point
 * and hands itself over. The gathered flag keeps the second way from being booked as a kill.
 */
#include "enemies/Boss3Small.h"

#include "enemies/Boss.h"
#include "enemies/EnemyManager.h"
#include "screens/Guage.h"
#include "stage/IStage.h"

ENG_REGISTER_COMPONENT(Boss3Small);

void Boss3Small::initHpGuage() {
    IStage* gc = gameController.Get();
    // In the summon area the handle stays empty, and the registry's SummonBoss3Hp takes the losses
    // instead.
    if (!Boss::IsSummonArea() && gc) bossHpGuage = eng::Handle<Guage>(gc->InitBossHpGuage(hp));
    Enemy::initHpGuage();
}

void Boss3Small::beforeAwakeInit() {
    Enemy::beforeAwakeInit();
    if (EnemyManager* registry = EnemyManager::Of(gameController.Get())) {
        eng::Handle<Boss3Small> self(this);
        subscription = registry->GatheringTriigerAction.Add([self](eng::Vec3 p) {
            if (Boss3Small* s = self.Get()) s->gatheringTriigerAction(p);
        });
    }
}

void Boss3Small::unsubscribe() {
    if (!subscription) return;
    if (EnemyManager* registry = EnemyManager::Of(gameController.Get()))
        registry->GatheringTriigerAction.Remove(subscription);
    subscription = 0;
}

void Boss3Small::OnRemoved() {
    unsubscribe();
    Enemy::OnRemoved();
}

void Boss3Small::setUpdateFlagAndActionList() {
    Enemy::setUpdateFlagAndActionList();
    // Index 3 puts the run ahead of the base entries from there on; the min keeps the iterator
    // valid when the base list is shorter.
    auto at = updateFlagAndActionList.begin() + std::min<size_t>(3, updateFlagAndActionList.size());
    updateFlagAndActionList.insert(at, ::VariableElseIf([this] { return gatheringTimer.has_value(); },
                                                        [this] { action_4_5_Gathering(); }));
}

void Boss3Small::attackValue() {
    Enemy::attackValue();
    if (auto* body = ParentRigidBody.Get()) body->SetVelocity(body->velocity() * 0.5f);
}

void Boss3Small::hpCheck(float damage, int attackChara) {
    if (gatheringTimer) return;
    Enemy::hpCheck(damage, attackChara);
}

void Boss3Small::deadValue_Must() {
    Enemy::deadValue_Must();
    unsubscribe();
    // A gathered fragment carries its share back, so the gauge stays as it is and no new check is
    // asked for.
    if (gathered) return;
    EnemyManager* registry = EnemyManager::Of(gameController.Get());
    if (hp <= 0) {
        // Twelve fragments share half the maximum: of a gauge of 2400 each kill takes 100, and all
        // twelve take the 1200 of that half.
        if (Guage* g = bossHpGuage.Get()) g->AddValue(-g->GuageMaxValue * 0.5f / 12);
        if (Boss::IsSummonArea() && registry)
            registry->SummonBoss3Hp -= registry->SummonBoss3MaxHp * 0.5f / 12;
    }
    if (registry) registry->GatheringCheck();
}

void Boss3Small::deadValue_Action(int killedChara) {
    EnemyManager* registry = EnemyManager::Of(gameController.Get());
    const bool last = registry && registry->CountInSection(1) < 2;
    if (deadAction) deadAction({sceneId, sequenceNo}, killedChara, enemyData.ScorePoint, last, true);
}

void Boss3Small::gatheringTriigerAction(eng::Vec3 p) {
    gatheringTimer.emplace(GATHERING_TIME);
    if (auto* body = bodyCollider.Get()) body->SetEnabled(false);
    if (auto* touch = TouchArea.Get()) {
        // The touch area is destroyed, not just switched off, so a run once begun cannot be called
        // back.
        touch->SetEnabled(false);
        eng::GameObject::Destroy(&touch->gameObject());
    }
    ChangeAttackCollider(AttackColliderState::Wait);
    gatheringPos = p;
}

void Boss3Small::action_4_5_Gathering() {
    eng::Transform* root = parent();
    if (root && gatheringPos)
        if (auto* body = ParentRigidBody.Get()) {
            // The direction is taken anew at each call, and the run ends by its timer, not by
            // arrival.
            eng::Vec2 to = eng::Vec2(*gatheringPos) - eng::Vec2(root->localPosition());
            body->SetVelocity(to.normalized() * speed * 3.0f);
        }
    shakeBody(1);
    if (!gatheringTimer || !gatheringTimer->CheckElapd()) return;
    gatheringTimer.reset();
    // Must be set before deadValue_Must, which reads it.
    gathered = true;
    if (deadAction) deadAction({sceneId, sequenceNo}, -1, 0, false, false);
    deadValue_Must();
    deadValue_Stop();
    deadValue_DelayAction1();
    if (EnemyManager* registry = EnemyManager::Of(gameController.Get()); registry && gatheringPos)
        registry->Gathering(*gatheringPos, popData.SequenceNo, hp >= static_cast<float>(enemyData.Hp));
    deadValue_Destroy();
}
