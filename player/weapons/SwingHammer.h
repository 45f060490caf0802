#pragma once
// The striking object of a swing: the weapon picture turned about the holder through an arc in a set time,
// with a trail that fills behind it and a trigger box that strikes while the sweep runs. A swing has a
// penetration budget of MAX_PENETRATION that the hardness of the targets uses up: the first target takes
// the full damage, each further one of the same sweep less. The saw (type Chainsaw) instead stays out while
// held and strikes each target on its own 300 ms clock.
//
// Object tree: the root (tagged "Script", layer Weapon, with this behaviour, a kinematic body and the
// trigger box thisCollider) holds hammerCanvas; parentRect turns the whole swing (0 up, counter-clockwise);
// under it imageRect (the weapon picture) and trajectory (the trail, a radial fill).
//
// Times are play milliseconds: the sweep, the wind-up and the put-away clocks stop while paused.
#include <map>
#include <optional>

#include "core/PausableTimers.h"
#include "core/Timer.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/Canvas.h"
#include "engine/render/Image.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/scene/Transform.h"
#include "player/weapons/IWeaponHit.h"

class SwingHammer : public eng::Component, public IWeaponHit {
public:
    static constexpr int MAX_PENETRATION = 5;
    /// The saw's per-target strike period (ms).
    static constexpr float CHAINSAW_HIT_INTERVAL = 300;
    /// Where Init lays the swing on its holder: the templates anchor it to the holder's bottom centre, so
    /// this is the holder's middle, 60 above its feet (the centre of the body every aim starts from).
    static constexpr eng::Vec2 HOLDER_POSITION{0, 60};

    eng::Handle<eng::Canvas> hammerCanvas;
    eng::Handle<eng::Image> trajectory;
    eng::Handle<eng::BoxCollider2D> thisCollider;
    eng::Handle<eng::RectTransform> parentRect;
    eng::Handle<eng::RectTransform> imageRect;
    int penetration = 0;
    float startRotate = 0;
    float rotate = 0;
    float swingTime = 0;
    eng::Vec2 hammerDefaultPos{};
    WeaponType type = WeaponType::Wood;
    int attackChara = 0;
    int useCount = 0;
    std::map<const eng::Transform*, Timer> hitTimerDict;
    std::optional<Timer> beforeSwingTimer;
    std::optional<Timer> activeTimer;

    SwingHammer();

    // IWeaponHit
    WeaponType Type() const override { return type; }
    HitWeaponType HitType() const override {
        return type == WeaponType::Chainsaw ? HitWeaponType::Chainsow : HitWeaponType::Hammer;
    }
    int AttackChara() const override { return attackChara; }
    int UseCount() const override { return useCount; }
    int Hit(float enemyHp, int hardness, std::optional<eng::Vec3> dropPos, std::optional<float> hight,
            eng::Transform* targetParent) override;

    /// The swing is out (its picture sits at hammerDefaultPos).
    bool IsHammerDefaultPos() const;
    /// true shows the picture; false empties the trail and hides the picture.
    void SetIsHammerDefaultPos(bool value);

    /// Once per play: lays the canvas at HOLDER_POSITION, remembers where the picture shows, hides the swing.
    virtual void Init(int attackChara);
    /// Starts a swing along the aim (a direction); beforeSwingTime and activeTime in ms, startRotate in
    /// degrees back from the aim. The saw (type Chainsaw) only comes out and strikes until PointerUp.
    void use(WeaponType type, float baseDamage, eng::Vec3 weaponRotate, float rotate, float swingTime,
             float beforeSwingTime, float activeTime, float startRotate);
    /// Every frame, with the holder's sorting order.
    void UpdateValue(int baseSortingOrder);
    void Pause();
    void Restrart();
    /// Disables the striking box and hides the swing.
    void PointerUp();
    /// Turns a held saw (only while the type is Chainsaw).
    void ChangeRotate(float rotation);
    /// The sweep runs now (the striking box may strike).
    bool IsSweeping() const { return sweepTimer.has_value(); }
    /// The turn of parentRect now (degrees, 0..360).
    float NowRotation() const;

    template <class T>
    static void AddSwingFields(eng::Schema<T>& s) {
        s("hammerCanvas", &SwingHammer::hammerCanvas);
        s("trajectory", &SwingHammer::trajectory);
        s("thisCollider", &SwingHammer::thisCollider);
        s("parentRect", &SwingHammer::parentRect);
        s("imageRect", &SwingHammer::imageRect);
    }

protected:
    /// The damage at full penetration.
    virtual float baseDamage() const { return storedBaseDamage; }
    /// The hit sound.
    virtual void playHammerSE() = 0;
    virtual void updateTrajectory(float fraction);
    float storedBaseDamage = 0;

private:
    void swing();
    void setColliderEnabled(bool value);
    void turnTo(float angle);
    /// Fraction 0..1 of a running timer's period.
    static float progress(const Timer& timer);
    std::optional<Timer> sweepTimer;
    std::optional<Timer> fadeTimer;
    /// Every timer above and the saw's per-target clocks: they stop with play.
    PausableTimers pausableTimers;
};
