// The hand-over of a held automatic attack when its target dies: the registry takes the nearest enemy within
// 45 degrees of the dead target's direction, and nothing beyond that cone, however near.
#include <gtest/gtest.h>

#include <cmath>

#include "play/PlaySeams.h"
#include "player/weapons/Weapon.h"
#include "player/weapons/WeaponFactory.h"
#include "tests/enemies/EnemyTestSupport.h"

namespace {
using enemy_test::Stage;

/// An automatic machine-gun attack that is being held, with every fire line clear.
struct HeldMachineGun : StandInWeaponManager {
    std::unique_ptr<Weapon> gun;
    Weapon* AutoWeapon() const override { return gun.get(); }
    bool AutoAttackingFlag() const override { return true; }
    float AutoFireLengh() const override { return 2000; }
    bool fireLineCheck(WeaponType, int, eng::Vec3, const eng::Transform*, std::optional<float>) override {
        return true;
    }
};

TEST(AutoRetarget, AHeldAttackGoesOnOnlyWithAnEnemyWithin45DegreesOfTheDeadTarget) {
    struct Case {
        float degrees;  // the other enemy's direction from the player, against the dead target's
        bool handedOver;
    };
    for (const Case c : {Case{30, true}, Case{60, false}}) {
        Stage s;
        GameController& gc = s.controller();
        s.app().Stamina = 100;
        s.app().SaveData().SetPossessionBullet(static_cast<int>(WeaponType::MachineGun), 50);
        HeldMachineGun& weapons = s.useWeapons<HeldMachineGun>();
        weapons.gun = WeaponFactory::Create(static_cast<int>(WeaponType::MachineGun), 1, &gc);
        ASSERT_TRUE(weapons.gun->Interactable());
        gc.AutoAttackButton->SetIsOn(true);
        EnemyManager& reg = s.registry();
        const eng::Vec2 player(gc.PlayerBodyAreaRect()->position());
        auto place = [&](float degrees, float distance) {
            const int seq = reg.CreateEnemyByKeyAndPos(1, {375, 400, 0});
            AbstractEnemy* e = reg.Find(1, seq);
            const float rad = degrees * 3.14159265f / 180;
            const eng::Vec2 at = player + eng::Vec2{std::sin(rad) * distance, std::cos(rad) * distance};
            const eng::Vec2 delta = at - eng::Vec2(e->BodyAreaPos());
            e->parent()->SetPosition(e->parent()->position() + eng::Vec3(delta.x, delta.y, 0));
            return seq;
        };
        // The stage's own zombies stay out of it (on the other floor).
        for (auto& [section, table] : reg.EnemyList)
            for (auto& [seq, e] : table)
                if (e) e->SetNowFloor(2);
        const int target = place(0, 300);
        const int other = place(c.degrees, 200);
        ASSERT_TRUE(reg.CheckAutoAttackValue(std::nullopt));
        ASSERT_TRUE(reg.IsEqualKey(1, other)) << "the nearer one is aimed at first";
        reg.ChangeTargetKey(1, target);
        ASSERT_TRUE(reg.IsEqualKey(1, target));
        reg.Find(1, target)->SetNowFloor(2);  // the dead target is out of the choice
        reg.enemyDeadAction({1, target}, 0, 10, false, false);
        EXPECT_EQ(reg.IsTargetEnemy(), c.handedOver) << c.degrees;
        EXPECT_EQ(reg.IsEqualKey(1, other), c.handedOver) << c.degrees;
    }
}

}  // namespace
