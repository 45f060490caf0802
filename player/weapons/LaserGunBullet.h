#pragma once
// The player's one laser beam (the play's RealLaserGun): a beam that grows from the muzzle to its full
// length in 500 ms, ends early at a wall of the player's floor, and shrinks away from the muzzle in 500 ms
// after the release. Whatever stands in its hit box takes baseDamage every `interval` ms, on its own clock
// per target; the laser takes neither the damage magnification nor the target's hardness into account.
//
// Object tree: the root (tagged "Script", layer Weapon, with this behaviour, a kinematic body and the
// trigger hit box) turns the beam (rotateTarget); its child parentRect is as high as the full beam; the
// child effectRect of that is the lit part, its vertical anchors running from 0 (muzzle) to 1 (tip).
#include <map>
#include <optional>

#include "core/Timer.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/Canvas.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/scene/Transform.h"
#include "player/weapons/IWeaponHit.h"

class IStage;

class LaserGunBullet : public eng::Component, public IWeaponHit {
public:
    static constexpr int MAX_PENETRATION = 1000;
    /// Milliseconds for the full length (the clocks tick every 5 ms, 100 ticks).
    static constexpr float shotingSpeed = 500;
    static constexpr float TICK = 5;
    /// Where Init lays the beam on the player: the template anchors it to the player's bottom centre, so
    /// this is the player's middle, 60 above its feet (the centre of the body every aim starts from).
    static constexpr eng::Vec2 HOLDER_POSITION{0, 60};

    eng::Handle<eng::Canvas> LaserCanvas;
    eng::Handle<eng::BoxCollider2D> thisCollider;
    eng::Handle<eng::Transform> rotateTarget;
    eng::Handle<eng::RectTransform> parentRect;
    int penetration = 0;
    /// Per-target hit interval (ms).
    float interval = 0;
    float baseDamage = 0;
    int attackChara = 0;
    eng::Handle<eng::RectTransform> effectRect;
    std::map<const eng::Transform*, Timer> hitTimerDict;
    std::optional<Timer> shotStartingTiemr;
    std::optional<Timer> shotEndingTimer;
    eng::Handle<IStage> gameController;

    // IWeaponHit
    WeaponType Type() const override { return WeaponType::LaserGun; }
    HitWeaponType HitType() const override { return HitWeaponType::Laser; }
    int AttackChara() const override { return attackChara; }
    int UseCount() const override { return 0; }
    int Hit(float enemyHp, int hardness, std::optional<eng::Vec3> dropPos, std::optional<float> hight,
            eng::Transform* targetParent) override;

    /// Height of the lit part.
    float effectSizeY() const;
    /// The lit part is not empty.
    bool IsActive() const;
    /// false resets the beam (both anchors 0, per-target clocks and both clocks dropped); true does nothing.
    void SetIsActive(bool value);
    /// Width of the hit box, and 1.
    eng::Vec2 ColliderSize() const;

    /// Once per play: lays the beam at HOLDER_POSITION, stores the attacker and divides the full length by
    /// the stage scale.
    virtual void Init(int attackChara, float stageScale);
    /// Starts a beam along weaponRotate (degrees).
    void Use(float baseDamage, float weaponRotate, float interval);
    /// The release: the shrink starts unless it runs.
    void PointerUp();
    /// Every frame, with the player canvas's sorting order.
    void UpdateValue(int baseSortingOrder);
    void ChangeRotate(float rotation);
    /// The lit part's anchors (0 muzzle .. 1 tip).
    float LowerAnchor() const;
    float UpperAnchor() const;

    static void Fields(eng::Schema<LaserGunBullet>& s) {
        s("LaserCanvas", &LaserGunBullet::LaserCanvas);
        s("thisCollider", &LaserGunBullet::thisCollider);
        s("rotateTarget", &LaserGunBullet::rotateTarget);
        s("parentRect", &LaserGunBullet::parentRect);
        s("effectRect", &LaserGunBullet::effectRect);
    }

private:
    void setAnchors(float lower, float upper);
    void fitHitBox();
    float rotation() const;
};
