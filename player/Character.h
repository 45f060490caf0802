#pragma once
// Base of every character on the stage that is not the player: the rescued followers and the animal
// companions. A pause-aware component on the character's script object (tagged "Script"), which sits below
// the moving parent object that carries the rigid body. It owns the hit points and their bar, the floor
// (physics layers, drawing canvas, shadow container), the facing, its own sound sources, the shadow and
// water images, and the rule by which a blow is weighted by the direction it comes from.
//
// Called by: the follower registry and the gimmick factory (init), enemies (Damage, NowFloor to aim),
// swamps (ChangeSwampImage), stairs and escalators (SetNowFloor), the play controller (Pause, Restart).
// Find a character from a collider with Character::Of.
//
// Directions are ten-key numbers (8 up, 2 down, 4 left, 6 right); angles are degrees, 0 up,
// counter-clockwise (MyMath). A right-hand facing is stored as its left-hand twin (1, 4, 7) with the body
// image mirrored by a negative x scale.
#include <vector>

#include "core/ConstValue.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Image.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/scene/Handle.h"
#include "engine/scene/Transform.h"
#include "screens/Guage.h"
#include "stage/GamePause.h"

class Character : public GamePause {
public:
    // ---- set on the object template (hpGuage may be absent) ----
    /// The body image; its local x scale carries the left/right mirroring.
    eng::Handle<eng::Image> thisImage;
    /// The rigid body of the moving parent object; its transform is parent().
    eng::Handle<eng::Rigidbody2D> parentRigid;
    eng::Handle<Guage> hpGuage;
    /// The body collider; its rectangle transform is bodyAreaRect().
    eng::Handle<eng::Collider2D> bodyCollider;
    std::vector<eng::Handle<eng::AudioSource>> seList;
    /// Drawn under the character when the stage shows shadows.
    eng::Handle<eng::Image> shadowImage;
    /// Water overlay while standing in a swamp.
    eng::Handle<eng::Image> swampImage;
    eng::Handle<eng::RectTransform> swampImageRect;

    // ---- state ----
    /// 0..maxHp().
    float nowHp = 0;
    ConstValue::SwampPattern swampPattern = ConstValue::SwampPattern::None;
    /// Facing; 2 (down) after init.
    int directionTenKey = 2;

    /// The number under which the owner registered the character.
    int sequanceNo() const { return sequanceNo_; }
    eng::RectTransform* bodyAreaRect() const;
    /// The moving parent object (nullptr without a rigid body).
    eng::Transform* parent() const;
    virtual float maxHp() const = 0;
    /// 1 or 2; 0 until init.
    int NowFloor() const { return nowFloor; }
    /// Moves the character to floor 1 or 2: layers of the body and the parent, drawing list, shadow.
    virtual void SetNowFloor(int value);
    /// The direction the character really faces: the stored key, turned to its right-hand twin while the
    /// body image is mirrored.
    int FacingTenKey() const;

    /// Called once by the owner right after the object is made, before its first frame. scale is the
    /// stage's character scale.
    virtual void init(IStage& gameController, int sequanceNo, float scale, float hp, int floorId);
    /// Starts the bar at (nowHp, maxHp) and moves it into the play controller's bar container.
    virtual void initHpGuage();
    /// A blow of strength impactDamage travelling along rotate (degrees: the direction from the attacker to
    /// the character): 2 x impact from behind, 1 x from the front, linear in between.
    virtual void Damage(float impactDamage, float rotate);
    /// The factor of Damage for a blow travelling along rotate.
    float DamageFactor(float rotate) const;
    /// Heals (positive) or hurts (negative), clamped to 0..maxHp, updates the bar; dead at 0.
    virtual void ChangeHp(float addValue);
    /// Swamps call it on entering and leaving water.
    void ChangeSwampImage(ConstValue::SwampPattern nextSwampPattern, bool exitFlag, eng::Color swampColor);
    /// Pause and resume the bar and the registered timers; kinds extend them with what is not a timer.
    virtual void Pause();
    virtual void Restart();

    /// The character whose script object (the nearest ancestor tagged "Script") holds the collider.
    static Character* Of(eng::Collider2D& collider);

    template <class T>
    static void AddFields(eng::Schema<T>& s) {
        s("thisImage", &Character::thisImage);
        s("parentRigid", &Character::parentRigid);
        s("hpGuage", &Character::hpGuage);
        s("bodyCollider", &Character::bodyCollider);
        s("seList", &Character::seList);
        s("shadowImage", &Character::shadowImage);
        s("swampImage", &Character::swampImage);
        s("swampImageRect", &Character::swampImageRect);
    }

    void Update() override { OnFrame(); }

protected:
    /// At 0 hit points; runs once (repeated blows at 0 are ignored).
    virtual void dead() = 0;
    /// Each frame: the shadow follows the parent.
    virtual void OnFrame();
    /// Per-frame hook of the kinds; empty here.
    virtual void updateValue() {}

    int sequanceNo_ = 0;
    int nowFloor = 0;

private:
    void followShadow();
};
