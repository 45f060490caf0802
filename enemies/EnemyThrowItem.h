#pragma once
// Every projectile that enemies and bosses send at the player's side: thrown objects, pumped gusts, boss
// shots and volleys. The thrower instantiates a projectile template, finds this behaviour on its
// "Script"-tagged object and calls Init (or HomingInit); from then on the item flies by itself: it keeps its
// velocity, grows or stretches, or homes in on a target, reports each contact with the player or a follower
// to the thrower's callback and is removed on a hit (by its status), at the end of its lifetime, or (homing
// items) when play stops. It freezes with the game's pause.
//
// Template: the root (parentObj, a RectTransform) carries the kinematic Rigid; below it the trigger Collider
// on layer HitToHumanOnly with this behaviour, and optionally a canvas and an image.
#include <functional>
#include <optional>
#include <string>

#include "core/Timer.h"
#include "engine/core/Math.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Canvas.h"
#include "engine/render/Image.h"
#include "engine/scene/Handle.h"
#include "engine/scene/Transform.h"
#include "stage/GamePause.h"

class EnemyThrowItem : public GamePause {
public:
    enum class ItemType { Normal = 0, Growing = 1, Extend = 2, Homing = 3 };
    /// What a contact does to the item after the callback.
    enum class TriggerActionStatus {
        Continuation = 0,  ///< nothing: the item stays and can hit again
        Destroy = 1,       ///< the item is removed
        TriggerOff = 2,    ///< the collider goes off; the item flies on harmlessly
    };
    /// The thrower's hit handler: the collider touched (a player's or follower's) and this item. Called only
    /// while the game is playing; the item may be removed right after it returns.
    using TriggerAction = std::function<void(eng::Collider2D& collider, EnemyThrowItem& item)>;

    /// Number of growth steps of Growing and Extend items.
    static constexpr int growingCount = 50;

    // ---- template ----
    eng::Handle<eng::Collider2D> Collider;
    eng::Handle<eng::Rigidbody2D> Rigid;
    ItemType _ItemType = ItemType::Normal;
    /// Total growth time in ms.
    float growingMaxTime = 500;
    /// The node that moves, scales and is removed (the behaviour sits below it).
    eng::Handle<eng::RectTransform> parentObj;
    /// Optional canvas of the item, entered in the play controller's drawing list of floor 1.
    eng::Handle<eng::Canvas> canvas;
    /// Optional image that shows the sprite given to Init.
    eng::Handle<eng::Image> image;

    static void Fields(eng::Schema<EnemyThrowItem>& s) {
        s("Collider", &EnemyThrowItem::Collider);
        s("Rigid", &EnemyThrowItem::Rigid);
        s("_ItemType", &EnemyThrowItem::_ItemType);
        s("growingMaxTime", &EnemyThrowItem::growingMaxTime);
        s("parentObj", &EnemyThrowItem::parentObj);
        s("canvas", &EnemyThrowItem::canvas);
        s("image", &EnemyThrowItem::image);
    }

    EnemyThrowItem() { pausableTimers.Add(typeTimer, destroyTimer); }

    /// Launches the item: destroyTime ms of life (0: until a hit); an item culled for being far from the
    /// player, or a canvas width beyond either side of the stage, goes at once, whatever its lifetime.
    /// parentObj goes under parent and is placed at pos with rotation rotate (local or world values);
    /// moveVector is the velocity in world units per second; scale the full scale; a sprite for the image.
    void Init(IStage& gameController, TriggerAction triggerAction, float destroyTime, eng::Transform* parent,
              eng::Vec2 moveVector, eng::Vec3 rotate, eng::Vec3 scale, eng::Vec3 pos, bool isLocalPos,
              TriggerActionStatus triggerActionStatus, std::optional<std::string> sprite = std::nullopt);
    /// Launches a homing item toward homingTarget at speed (world units per second): with moveVector it
    /// starts with that velocity, else straight at the target; it flies straight for holdTime ms (0: it
    /// steers at once) and then turns a tenth of the way toward the direct course every frame.
    void HomingInit(IStage& gameController, TriggerAction triggerAction, float destroyTime,
                    eng::Transform* parent, eng::Vec3 rotate, eng::Vec3 scale, eng::Vec3 pos,
                    eng::Transform* homingTarget, float speed, bool isLocalPos,
                    TriggerActionStatus triggerActionStatus, std::optional<eng::Vec2> moveVector,
                    float holdTime);

    eng::Vec2 MoveVector() const { return moveVector; }
    bool DestroyFlag() const { return destroyFlag; }
    bool ExecuteFlag() const { return executeFlag; }
    bool PauseFlag() const { return pauseFlag; }
    /// The moving node (null once removed).
    eng::RectTransform* ParentObj() const { return parentObj.Get(); }

    /// Removes the item: behaviour and collider off, parentObj and everything under it destroyed.
    void destroyValue();

    void Update() override;
    void OnTriggerEnter2D(eng::Collider2D& other) override { contact(other); }
    void OnTriggerStay2D(eng::Collider2D& other) override { contact(other); }
    /// An item the play controller culls (too far from the player) is removed.
    void OnDisable() override;

protected:
    void OnGamePause(bool pause) override;
    void OnRemoved() override;

private:
    void contact(eng::Collider2D& other);
    void restart();
    /// A whole canvas width beyond either side of the stage.
    static bool outSideways(const IStage& gc, const eng::Transform& node);
    /// The growth of one frame (Growing, Extend).
    void grow();

    TriggerAction triggerAction;
    eng::Vec2 moveVector{};
    std::optional<Timer> typeTimer;
    std::optional<Timer> destroyTimer;
    bool destroyFlag = false;
    bool executeFlag = false;
    eng::Vec3 scale{1, 1, 1};
    eng::Vec3 rotate{};
    TriggerActionStatus triggerActionStatus = TriggerActionStatus::Destroy;
    eng::Handle<eng::Transform> homingTarget;
    float speed = 0;
    bool pauseFlag = false;
    bool initialized = false;
    /// The node entered in the drawing list (compared by address only).
    eng::Transform* listedNode = nullptr;
};
