/*
 * Runs a boss whose throw is a chain of three timers. When the interval timer elapses,
 * action_8_StartThrowingAttack queues a priority action that holds the boss still and turned to
 * the player; once the wait timer ends, that action throws and replaces itself with the after-wait
 * action, which restarts the interval and removes itself. Each step clears its own timer before or
 * as it starts the next. Around this cycle, the entrance and death coroutines play their animators
 * to the end, and a flag on the player is set at the start and cleared at death.
 */
#include "enemies/Boss2.h"

#include "core/AnimatorUtil.h"
#include "core/SoundManager.h"
#include "enemies/Boss2ExtrudedShot.h"
#include "enemies/EnemyThrowItem.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider2D.h"
#include "engine/tween/Tween.h"
#include "player/Player.h"
#include "stage/IStage.h"

ENG_REGISTER_COMPONENT(Boss2);

void Boss2::beforeAwakeInit() {
    Boss::beforeAwakeInit();
    // Picture 0 is the throwing pose, which is why the after-wait step turns a walking direction
    // of 0 into 2 before it shows a picture.
    imageList[0] = IMAGE_PATH + imagePath + "/shot";
    IStage* gc = gameController.Get();
    if (Player* player = gc ? gc->PlayerData : nullptr) player->SetDanjoFlag(true);
}

void Boss2::deadValue_Must() {
    Boss::deadValue_Must();
    IStage* gc = gameController.Get();
    if (Player* player = gc ? gc->PlayerData : nullptr) player->SetDanjoFlag(false);
}

eng::Routine Boss2::playStartAnime() {
    co_await presentName();
    // The stage and the animator are held by handles and tested again after the waits, because
    // either can be gone when the coroutine resumes.
    eng::Handle<IStage> gc(gameController.Get());
    if (!gc) co_return;
    addBossAnimeAction();
    eng::Handle<eng::Animator> anime(keptStartAnimation());
    if (anime) anime->gameObject().SetActive(true);
    // Gives the animator that was just activated one frame before its end is tested.
    co_await eng::Wait::NextFrame();
    while (anime && !AnimatorUtil::IsEnd(*anime)) co_await eng::Wait::NextFrame();
    endStartAnime();
    if (gc) gc->BossAnimeEnd();
}

// The first throw also waits a full interval, 10 s by default.
void Boss2::initStartTimer() { throwingAttackIntervalTimer.emplace(ThrowingAttackInterval); }

void Boss2::setUpdateFlagAndActionList() {
    Boss::setUpdateFlagAndActionList();
    // The interval timer is empty from the start of an attack until its after-wait ends, so the
    // condition stays false and no second attack begins during the first.
    updateFlagAndActionList.emplace_back(
        [this] { return throwingAttackIntervalTimer && throwingAttackIntervalTimer->CheckElapd(); },
        [this] { action_8_StartThrowingAttack(); });
}

float Boss2::playerDx() const {
    // Without a stage, a body area or a parent the result is 0, which FacesRight treats like a
    // player on the left.
    IStage* gc = gameController.Get();
    eng::Transform* body = gc ? gc->PlayerBodyAreaRect() : nullptr;
    return body && parent() ? body->position().x - parent()->position().x : 0;
}

void Boss2::action_8_StartThrowingAttack() {
    throwingAttackIntervalTimer.reset();
    throwingAttackWaitTimer.emplace(ThrowingAttackWait);
    showImage(4);
    if (ThisImage && FacesRight(playerDx())) ThisImage->transform().SetLocalScale({-1, 1, 1});
    ChangeAttackCollider(AttackColliderState::Wait);
    addPriorityAction([this] { action_Priority_WaitThrowingAttack(); });
}

void Boss2::action_Priority_WaitThrowingAttack() {
    enemyStop();
    if (eng::Image* image = ThisImage.Get()) {
        // The side is checked on each run of the wait, so the boss keeps turning with the player;
        // the scale is written only when its sign is wrong.
        const bool right = FacesRight(playerDx());
        const float sx = image->transform().localScale().x;
        if (right && sx > 0)
            image->transform().SetLocalScale({-1, 1, 1});
        else if (!right && sx < 0)
            image->transform().SetLocalScale({1, 1, 1});
    }
    if (!throwingAttackWaitTimer || !throwingAttackWaitTimer->CheckElapd()) return;
    throwingAttackWaitTimer.reset();
    throwingAttackAfterWaitTimer.emplace(ThrowingAttackAfterWait);
    Throw(eng::Random::Range(0, 2) == 1);
    showImage(0);
    replacePriorityAction([this] { action_Priority_AfterWaitThrowingAttack(); });
}

void Boss2::action_Priority_AfterWaitThrowingAttack() {
    enemyStop();
    if (!throwingAttackAfterWaitTimer || !throwingAttackAfterWaitTimer->CheckElapd()) return;
    throwingAttackAfterWaitTimer.reset();
    // The interval starts again only here, so with the default values two throws lie at least 500
    // + 10000 + 750 = 11250 ms apart.
    throwingAttackIntervalTimer.emplace(ThrowingAttackInterval);
    if (ThisImage) ThisImage->transform().SetLocalScale({1, 1, 1});
    // The direction picture of the walk comes back (the throwing one was shown in its place).
    const int key = beforeDirection == 0 ? 2 : beforeDirection;
    showImage(key);
    removePriorityAction();
}

EnemyThrowItem* Boss2::Throw(bool damage) {
    IStage* gc = gameController.Get();
    eng::RectTransform* at = ShotPosRect.Get();
    // Tested before createShot, so a missing stage or shot position leaves no half-prepared shot
    // behind.
    if (!gc || !at) return nullptr;
    eng::GameObject* shot = nullptr;
    EnemyThrowItem* item = createShot(damage ? ShotTemplateDamage : ShotTemplateExtruded, &shot);
    if (!item) return nullptr;
    // The push shot's child 1 (its trigger) lets the player through the boss's wall while it touches the
    // player.
    if (eng::Transform* child =
            !damage && shot->transform().childCount() > 1 ? shot->transform().GetChild(1) : nullptr)
        if (auto* push = child->GetComponent<Boss2ExtrudedShot>()) push->Init(*gc);
    eng::Transform* target = gc->PlayerBodyAreaRect();
    const eng::Vec3 from = at->position();
    const eng::Vec2 to = target ? eng::Vec2(target->position()) : eng::Vec2(from);
    const float canvasScale = gc->CanvasRect ? gc->CanvasRect->localScale().x : 1;
    const float speedNow = damage ? ThrowItemSpeedDamage : ThrowItemSpeed;
    // The distance to the player does not change the speed: a target 300 right and 400 up gives
    // the direction (0.6, 0.8), and at speed 450 with a canvas scale of 1 the velocity (270, 360).
    const eng::Vec2 velocity = (to - eng::Vec2(from)).normalized() * speedNow * canvasScale;
    const eng::Vec3 scale = parent() ? parent()->localScale() : eng::Vec3{1, 1, 1};
    // The shot may outlive the boss, so the push callback keeps a handle and does nothing once the
    // boss is gone.
    eng::Handle<Boss2> self(this);
    EnemyThrowItem::TriggerAction hit;
    if (damage) {
        hit = shotDamage(static_cast<float>(ThrowItemDamage));
    } else {
        hit = [self](eng::Collider2D&, EnemyThrowItem& shot) {
            Boss2* b = self.Get();
            IStage* g = b ? b->SceneController() : nullptr;
            Player* player = g ? g->PlayerData : nullptr;
            const int fps =
                eng::Application::targetFrameRate() > 0 ? eng::Application::targetFrameRate() : 30;
            // The shot's own motion sets the push, and the factor shrinks as the frame rate rises:
            // 2000 / 60 is about 33 and 2000 / 30 about 67. A target rate of 0 or less counts as
            // 30.
            const eng::Vec2 force = shot.Rigid ? shot.Rigid->velocity() : shot.MoveVector();
            if (player) player->KnockBack(force, 2000.0f / static_cast<float>(fps));
        };
    }
    item->Init(*gc, std::move(hit), 3000, gc->OverLayObjContainer.Get(), velocity, {}, scale, from, false,
               damage ? EnemyThrowItem::TriggerActionStatus::Destroy
                      : EnemyThrowItem::TriggerActionStatus::Continuation,
               std::nullopt);
    return item;
}

void Boss2::attackValue() {
    // No leap: it stands and its attack areas hurt for the 500 ms of the "leap".
    enemyStop();
    jumpingTimer.emplace(500.0f);
}

void Boss2::changeImage() {
    eng::Rigidbody2D* body = ParentRigidBody.Get();
    // A body at rest gives no direction to choose by, so picture 2 is used until it moves again.
    if (body && body->velocity() == eng::Vec2(0, 0)) {
        if (beforeDirection != 2) showImage(2);
        return;
    }
    Boss::changeImage();
}

void Boss2::pauseValue() {
    Boss::pauseValue();
    eng::Tween::Pause(&gameObject());
}

void Boss2::pauseRestart() {
    Boss::pauseRestart();
    eng::Tween::Resume(&gameObject());
}

eng::Routine Boss2::deadBossAnime(bool) {
    if (SoundManager* sound = SoundManager::Instance()) sound->StopBGM(true);
    co_await eng::Wait::Seconds(0.5f);
    eng::Handle<eng::Animator> serif(deadSerif.Get());
    if (serif) {
        serif->gameObject().SetActive(true);
        AnimatorUtil::Play(*serif, "Dead");
        co_await eng::Wait::NextFrame();
        while (serif && !AnimatorUtil::IsEnd(*serif)) co_await eng::Wait::NextFrame();
    }
    // The music was already stopped before the last line, so the base gets false whatever the
    // caller passed.
    co_await Boss::deadBossAnime(false);
}
