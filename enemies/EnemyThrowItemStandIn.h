#pragma once
// The least thrown item that the bosses' shots need until the enemies' own thrown item comes: it flies
// straight, or holds its course and then homes in (a tenth of the way toward the direct course each frame);
// a contact with the player or a follower calls the thrower's handler while the status is Playing and then
// continues, destroys the item or switches its collider off. It dies at the end of its life, and a homing one
// also when play stops (clear, game over, a boss presentation). It freezes with the game's pause.
//
// On the "Script"-tagged child of a shot template; parentObj is the node that moves and is destroyed.
#include <optional>

#include "core/Timer.h"
#include "enemies/IEnemyThrowItem.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Image.h"
#include "play/GamePause.h"

class EnemyThrowItemStandIn : public GamePause, public IEnemyThrowItem {
public:
    enum class ItemType { Normal = 0, Growing = 1, Extend = 2, Homing = 3 };

    eng::Handle<eng::Collider2D> Collider;
    eng::Handle<eng::Rigidbody2D> Rigid;
    eng::Handle<eng::Transform> parentObj;
    eng::Handle<eng::Image> image;
    int _ItemType = 0;

    static void Fields(eng::Schema<EnemyThrowItemStandIn>& s) {
        s("Collider", &EnemyThrowItemStandIn::Collider);
        s("Rigid", &EnemyThrowItemStandIn::Rigid);
        s("parentObj", &EnemyThrowItemStandIn::parentObj);
        s("image", &EnemyThrowItemStandIn::image);
        s("_ItemType", &EnemyThrowItemStandIn::_ItemType);
    }

    void Init(GameController& gameController, TriggerAction triggerAction, float destroyTime, eng::Transform* parent,
              eng::Vec2 moveVector, eng::Vec3 rotate, eng::Vec3 scale, eng::Vec3 pos, bool isLocalPos,
              TriggerActionStatus status, std::optional<std::string> sprite) override;
    void HomingInit(GameController& gameController, TriggerAction triggerAction, float destroyTime,
                    eng::Transform* parent, eng::Vec3 rotate, eng::Vec3 scale, eng::Vec3 pos,
                    eng::Transform* homingTarget, float speed, bool isLocalPos, TriggerActionStatus status,
                    std::optional<eng::Vec2> moveVector, float holdTime) override;
    eng::Vec2 Velocity() const override { return moveVector; }
    eng::Vec3 Position() const override;
    bool IsHolding() const { return typeTimer.has_value(); }

    void Update() override;
    void OnTriggerEnter2D(eng::Collider2D& other) override { touch(other); }
    void OnTriggerStay2D(eng::Collider2D& other) override { touch(other); }

protected:
    void OnGamePause(bool pause) override;

private:
    void touch(eng::Collider2D& other);
    void destroyValue();
    void restart();
    eng::Transform* node() const;

    TriggerAction triggerAction;
    TriggerActionStatus triggerActionStatus = TriggerActionStatus::Destroy;
    eng::Vec2 moveVector{};
    eng::Vec3 rotate{};
    std::optional<Timer> typeTimer;
    std::optional<Timer> destroyTimer;
    eng::Handle<eng::Transform> homingTarget;
    float speed = 0;
    bool destroyFlag = false;
    bool executeFlag = false;
    bool pauseFlag = false;
};
