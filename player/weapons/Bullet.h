#pragma once
// A flying projectile of the shooting weapons (and of the monkey companion's gun): the behaviour on the
// root of a bullet template, which is tagged "Script" and carries a 2D rigid body and a trigger box on the
// Weapon layer; its children tagged "Canvas" (the picture's canvas) and "Image". Launched by
// ShotProcess::Shot; it flies straight until it is out of range, stopped by a target, out of penetration
// or at a wall, and is then removed. A target asks it for damage through IWeaponHit::Hit; the damage
// shrinks with the penetration left. Bullets take no part in the pause protocol.
#include <optional>

#include "engine/core/Math.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "player/weapons/IWeaponHit.h"

class IStage;

class Bullet : public eng::Component, public IWeaponHit {
public:
    eng::Handle<eng::Rigidbody2D> parentRigid;
    eng::Handle<IStage> gameController;
    float baseDamage = 0;
    /// The penetration budget (set on the template).
    int maxPenetration = 1;
    int penetration = 0;
    int attackChara = 0;
    WeaponType type = WeaponType::Slingshot;
    /// The floor (1 or 2) on which it was fired.
    int floorId = 1;
    /// Finished: no further hits, no range check.
    bool destroyFlag = false;
    eng::Handle<eng::BoxCollider2D> thisCollider;
    eng::Vec3 firingLocalPos{};
    /// Flight distance in the stage container's local units; empty = unlimited.
    std::optional<float> range;

    // IWeaponHit
    WeaponType Type() const override { return type; }
    HitWeaponType HitType() const override { return HitWeaponType::Bullet; }
    int AttackChara() const override { return attackChara; }
    int UseCount() const override { return 0; }
    int Hit(float enemyHp, int hardness, std::optional<eng::Vec3> dropPos, std::optional<float> hight,
            eng::Transform* targetParent) override;

    /// baseDamage x penetration / maxPenetration x the weapons' damage magnification.
    virtual float damage() const;

    /// Launches: speed in stage units per second before the canvas scale, rotateZ in degrees (0 up,
    /// counter-clockwise), range in stage units before the stage scale (empty = unlimited).
    void Shot(IStage* gameController, int attackChara, float speed, eng::Vec3 firingPos, float rotateZ,
              float baseDamage, WeaponType type, std::optional<float> range);

    /// The range check of one frame (also run by Update).
    void FlightStep();

    static void Fields(eng::Schema<Bullet>& s) { AddBulletFields(s); }
    template <class T>
    static void AddBulletFields(eng::Schema<T>& s) {
        s("maxPenetration", &Bullet::maxPenetration);
    }

    void Update() override { FlightStep(); }
    void OnTriggerEnter2D(eng::Collider2D& other) override { wallContact(other); }
    void OnTriggerStay2D(eng::Collider2D& other) override { wallContact(other); }
    void OnDestroy() override;

protected:
    virtual void hitDestroyProcess(std::optional<eng::Vec3> dropPos, std::optional<float> hight);
    virtual void hitWall();
    /// The root's transform.
    eng::Transform& parent() { return transform(); }
    /// Stops, disables the collider, finishes and removes.
    void finish();

private:
    void wallContact(eng::Collider2D& other);
    bool removed = false;
};
