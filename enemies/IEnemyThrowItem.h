#pragma once
// What a throwing boss asks of the projectile it sends: set it flying straight (Init) or homing after a
// straight hold (HomingInit), with a hit handler called on each contact with the player or a follower while
// the status is Playing. Implemented by the thrown item on the "Script"-tagged child of a shot template
// (enemies/EnemyThrowItemStandIn.h until the enemies' own thrown item takes this interface).
#include <functional>
#include <optional>
#include <string>

#include "engine/core/Math.h"

class GameController;
namespace eng {
class Collider2D;
class Transform;
}  // namespace eng

class IEnemyThrowItem {
public:
    /// What a contact does to the item after the handler: nothing, destroy it, or switch its collider off.
    enum class TriggerActionStatus { Continuation = 0, Destroy = 1, TriggerOff = 2 };
    using TriggerAction = std::function<void(eng::Collider2D& touched, IEnemyThrowItem& item)>;

    virtual ~IEnemyThrowItem() = default;

    /// destroyTime ms of life (0 or less: until it hits); the moving node goes under parent at pos (local
    /// or world) with rotation and scale; moveVector in canvas units per second.
    virtual void Init(GameController& gameController, TriggerAction triggerAction, float destroyTime,
                      eng::Transform* parent, eng::Vec2 moveVector, eng::Vec3 rotate, eng::Vec3 scale, eng::Vec3 pos,
                      bool isLocalPos, TriggerActionStatus status, std::optional<std::string> sprite) = 0;
    /// As Init, then the item flies by moveVector (or straight at the target when none) for holdTime ms and
    /// afterwards bends toward homingTarget at speed.
    virtual void HomingInit(GameController& gameController, TriggerAction triggerAction, float destroyTime,
                            eng::Transform* parent, eng::Vec3 rotate, eng::Vec3 scale, eng::Vec3 pos,
                            eng::Transform* homingTarget, float speed, bool isLocalPos, TriggerActionStatus status,
                            std::optional<eng::Vec2> moveVector, float holdTime) = 0;
    /// The item's velocity now (canvas units per second).
    virtual eng::Vec2 Velocity() const = 0;
    /// The item's world position.
    virtual eng::Vec3 Position() const = 0;
};
