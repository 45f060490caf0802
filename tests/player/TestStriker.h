#pragma once
// A striking object for tests: carries the weapon-hit contract, deals `damage` at every hit and counts them.
#include <optional>

#include "engine/scene/Component.h"
#include "player/weapons/IWeaponHit.h"

namespace weapon_test {

class TestStriker : public eng::Component, public IWeaponHit {
public:
    WeaponType type = WeaponType::Slingshot;
    HitWeaponType hitType = HitWeaponType::Bullet;
    int attackChara = 0;
    int useCount = 1;  ///< the current swing
    int damage = 10;
    int hits = 0;

    WeaponType Type() const override { return type; }
    HitWeaponType HitType() const override { return hitType; }
    int AttackChara() const override { return attackChara; }
    int UseCount() const override { return useCount; }
    int Hit(float, int, std::optional<eng::Vec3>, std::optional<float>, eng::Transform*) override {
        ++hits;
        return damage;
    }
};

}  // namespace weapon_test
