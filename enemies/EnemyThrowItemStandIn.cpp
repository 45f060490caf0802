/*
 * Flies one shot, straight or homing, on the node returned by node(). HomingInit builds on Init
 * and then adds the target, speed and hold time. Update steers moveVector, writes it to the body
 * and ends the item by lifetime or, for homing ones, by game status. Contacts go through touch,
 * and both paths of removal meet in destroyValue. During a pause moveVector is kept while the body
 * stands still, and restart puts it back.
 */
#include "enemies/EnemyThrowItemStandIn.h"

#include "play/GameController.h"

ENG_REGISTER_COMPONENT(EnemyThrowItemStandIn);

using GS = ConstValue::GameStatus;

// Falls back to the item's own transform, so callers can use the result without a null check.
eng::Transform* EnemyThrowItemStandIn::node() const { return parentObj ? parentObj.Get() : &transform(); }

eng::Vec3 EnemyThrowItemStandIn::Position() const { return node()->position(); }

void EnemyThrowItemStandIn::Init(GameController& gc, TriggerAction action, float destroyTime, eng::Transform* parent,
                                 eng::Vec2 velocity, eng::Vec3 rotation, eng::Vec3 scale, eng::Vec3 pos,
                                 bool isLocalPos, TriggerActionStatus status, std::optional<std::string> sprite) {
    gameController = eng::Handle<GameController>(&gc);
    triggerAction = std::move(action);
    triggerActionStatus = status;
    moveVector = velocity;
    rotate = rotation;
    eng::Transform* n = node();
    // Without a parent the node stays where it is in the hierarchy, and a local pos then refers to
    // its current parent.
    if (parent) n->SetParent(parent, true);
    if (isLocalPos) {
        n->SetLocalPosition(pos);
        n->SetLocalEulerAngles(rotation);
    } else {
        n->SetPosition(pos);
        n->SetEulerAngles(rotation);
    }
    // The full scale applies at once for each _ItemType; Growing and Extend get no growth here.
    n->SetLocalScale(scale);
    if (auto* rb = Rigid.Get()) rb->SetVelocity(moveVector);
    if (destroyTime > 0) destroyTimer.emplace(destroyTime);
    if (auto* i = image.Get(); i && sprite) i->SetSpriteByPath(*sprite);
}

void EnemyThrowItemStandIn::HomingInit(GameController& gc, TriggerAction action, float destroyTime,
                                       eng::Transform* parent, eng::Vec3 rotation, eng::Vec3 scale, eng::Vec3 pos,
                                       eng::Transform* target, float homingSpeed, bool isLocalPos,
                                       TriggerActionStatus status, std::optional<eng::Vec2> velocity, float holdTime) {
    // Overrides the template's type, since Update steers and checks the game status only for
    // Homing.
    _ItemType = static_cast<int>(ItemType::Homing);
    Init(gc, std::move(action), destroyTime, parent, velocity.value_or(eng::Vec2{}), rotation, scale, pos, isLocalPos,
         status, std::nullopt);
    homingTarget = eng::Handle<eng::Transform>(target);
    speed = homingSpeed;
    if (!velocity && target) {
        // Aimed from the node's position after Init has placed it. A given velocity skips this and
        // is kept as the starting course.
        moveVector = (eng::Vec2(target->position()) - eng::Vec2(node()->position())).normalized() * speed;
        if (auto* rb = Rigid.Get()) rb->SetVelocity(moveVector);
    }
    // Without a hold time the timer stays empty, and the first unpaused Update already steers.
    if (holdTime > 0) typeTimer.emplace(holdTime);
}

void EnemyThrowItemStandIn::Update() {
    if (destroyFlag) return;
    // Sets world angles each frame, even for an item that was placed with local ones.
    node()->SetEulerAngles(rotate);
    if (_ItemType == static_cast<int>(ItemType::Homing) && !pauseFlag) {
        if (typeTimer) {
            if (typeTimer->CheckElapd()) typeTimer.reset();
        } else if (eng::Transform* target = homingTarget.Get()) {
            eng::Vec2 course = (eng::Vec2(target->position()) - eng::Vec2(node()->position())).normalized() * speed;
            // Blends one tenth of the direct course into the old one. At speed 20, flying (20, 0)
            // toward a target straight below, the next course is (18, -2).
            moveVector = (course + moveVector * 9.0f) * 0.1f;
        }
    }
    if (!pauseFlag)
        if (auto* rb = Rigid.Get()) rb->SetVelocity(moveVector);
    if (destroyTimer && destroyTimer->CheckElapd()) {
        destroyValue();
        return;
    }
    if (_ItemType == static_cast<int>(ItemType::Homing))
        if (GameController* gc = gameController.Get()) {
            GS s = gc->NowGameStatus();
            if (s == GS::GameClear || s == GS::Hp0 || s == GS::TimeOver || s == GS::Retire || s == GS::BossAnime)
                destroyValue();
        }
}

void EnemyThrowItemStandIn::touch(eng::Collider2D& other) {
    const int layer = other.gameObject().layer();
    if (layer != 8 && layer != 11 && layer != 13 && layer != 20) return;
    // destroyFlag and executeFlag drop contacts that arrive after the item has been used up, for
    // instance a second collider touched in the same step.
    if (destroyFlag || executeFlag) return;
    GameController* gc = gameController.Get();
    // Outside Playing the handler is skipped, yet the status below still takes effect.
    if (gc && gc->NowGameStatus() == GS::Playing && triggerAction) triggerAction(other, *this);
    switch (triggerActionStatus) {
        case TriggerActionStatus::TriggerOff:
            executeFlag = true;
            if (auto* c = Collider.Get()) c->SetEnabled(false);
            break;
        case TriggerActionStatus::Destroy: destroyValue(); break;
        case TriggerActionStatus::Continuation: break;
    }
}

void EnemyThrowItemStandIn::destroyValue() {
    if (destroyFlag) return;
    // Set first, so later calls return at once and the node is destroyed just once.
    destroyFlag = true;
    if (auto* c = Collider.Get()) c->SetEnabled(false);
    eng::GameObject::Destroy(&node()->gameObject());
}

void EnemyThrowItemStandIn::OnGamePause(bool pause) {
    GamePause::OnGamePause(pause);
    GameController* gc = gameController.Get();
    // Nothing is frozen when a pause ends or after GameClear. Resuming depends on the action added
    // below.
    if (!pause || !gc || gc->NowGameStatus() == GS::GameClear) return;
    pauseFlag = true;
    if (auto* rb = Rigid.Get()) rb->SetVelocity({});
    if (destroyTimer) destroyTimer->Pause();
    if (typeTimer) typeTimer->Pause();
    // A handle, as the item may be gone by the time the action runs.
    eng::Handle<EnemyThrowItemStandIn> self(this);
    gc->PauseRestartAction.Add([self] {
        if (EnemyThrowItemStandIn* item = self.Get()) item->restart();
    });
}

void EnemyThrowItemStandIn::restart() {
    // Clears the flag on the first call, so further queued actions do nothing.
    if (destroyFlag || !pauseFlag) return;
    pauseFlag = false;
    if (auto* rb = Rigid.Get()) rb->SetVelocity(moveVector);
    if (destroyTimer) destroyTimer->Restart();
    if (typeTimer) typeTimer->Restart();
}
