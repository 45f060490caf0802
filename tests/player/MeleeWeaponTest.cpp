// The rules of the swung weapons on a bound play: the swing's penetration through hard targets, the saw's
// per-target clocks, the hammer's cool-down and the lock it puts on the other hammers, and the hit that
// breaks a worn weapon into its broken form.
#include <gtest/gtest.h>

#include "PlayerTestSupport.h"
#include "player/WeaponManager.h"
#include "player/weapons/BrokeWeapon.h"
#include "player/weapons/HammerSeries.h"
#include "player/weapons/PlayerSwingHammer.h"

namespace {

using player_test::PlayFixture;
using Pattern = Weapon::UseWeaponPattern;
using State = Weapon::WeaponState;
constexpr int kWood = 2, kBrokenWood = 3, kPipe = 4;

/// A swing whose hit sound is counted.
class CountingSwing : public SwingHammer {
public:
    int sounds = 0;

protected:
    void playHammerSE() override { ++sounds; }
};

struct SwingPlay : PlayFixture {
    SwingPlay() {
        app->Stamina = 100;
        Begin();
    }
    /// A swing object laid out as the template lays it: a turning pivot, the picture, the box.
    template <class Swing>
    Swing* makeSwing() {
        auto* root = eng::GameObject::Create("Swing", nullptr, true);
        root->SetLayer(10);
        root->tag = "Script";
        auto* pivot = eng::GameObject::Create("Pivot", &root->transform(), true);
        auto* picture = eng::GameObject::Create("Weapon", &pivot->transform(), true);
        picture->rectTransform()->anchoredPosition = {0, 20};
        auto* swing = root->AddComponent<Swing>();
        swing->parentRect = pivot->rectTransform();
        swing->imageRect = picture->rectTransform();
        swing->thisCollider = pivot->AddComponent<eng::BoxCollider2D>();
        swing->thisCollider->SetIsTrigger(true);
        swing->Init(0);
        return swing;
    }
    void frames(int n, SwingHammer* swing = nullptr) {
        for (int i = 0; i < n; ++i) {
            h.Frames(1);
            if (swing) swing->UpdateValue(10);
        }
    }
};

TEST(MeleeWeapon, ASweepLosesPenetrationToEachTargetsHardness) {
    struct Case {
        const char* what;
        int hardness;
        std::vector<int> damages;
    };
    const Case cases[] = {
        {"soft targets", 0, {10, 10, 10, 10}},
        {"hardness 2", 2, {10, 6, 2, 0}},
        {"hardness 5 stops it", 5, {10, 0, 0}},
    };
    SwingPlay f;
    auto* swing = f.makeSwing<CountingSwing>();
    for (const Case& c : cases) {
        swing->use(WeaponType::Wood, 10, {0, 1, 0}, 120, 0.2f, 100, 400, 60);
        std::vector<int> got;
        for (size_t i = 0; i < c.damages.size(); ++i)
            got.push_back(swing->Hit(100, c.hardness, std::nullopt, std::nullopt, nullptr));
        EXPECT_EQ(got, c.damages) << c.what;
    }
    EXPECT_EQ(swing->UseCount(), 3);  // one serial per swing: a new swing strikes the same target again
}

TEST(MeleeWeapon, ASwingWindsUpSweepsTheArcAndIsPutAway) {
    SwingPlay f;
    auto* swing = f.makeSwing<CountingSwing>();
    EXPECT_FALSE(swing->IsHammerDefaultPos());
    swing->use(WeaponType::Wood, 10, {0, 1, 0}, 120, 0.2f, 100, 400, 60);
    EXPECT_TRUE(swing->IsHammerDefaultPos());
    EXPECT_FALSE(swing->thisCollider->enabled());   // the wind-up
    EXPECT_NEAR(swing->NowRotation(), 300, 0.01f);  // 60° to the right of the aim (up)
    f.frames(4, swing);                             // 133 ms: sweeping
    EXPECT_TRUE(swing->IsSweeping());
    EXPECT_TRUE(swing->thisCollider->enabled());
    f.frames(6, swing);  // 333 ms: the sweep is over, 60° to the left
    EXPECT_FALSE(swing->IsSweeping());
    EXPECT_FALSE(swing->thisCollider->enabled());
    EXPECT_NEAR(swing->NowRotation(), 60, 0.01f);
    f.frames(3, swing);  // 433 ms: put away
    EXPECT_FALSE(swing->IsHammerDefaultPos());
}

TEST(MeleeWeapon, TheSawStrikesEachTargetOnItsOwnClock) {
    SwingPlay f;
    auto* swing = f.makeSwing<CountingSwing>();
    swing->use(WeaponType::Chainsaw, 8, {0, 1, 0}, 0, 0, 0, 0, 0);
    EXPECT_TRUE(swing->thisCollider->enabled());
    auto* a = eng::GameObject::Create("A");
    auto* b = eng::GameObject::Create("B");
    auto hit = [&](eng::GameObject* t) {
        return swing->Hit(100, 5, std::nullopt, std::nullopt, &t->transform());
    };
    EXPECT_EQ(hit(a), 8);  // at contact
    f.AdvanceMs(200);
    EXPECT_EQ(hit(b), 8);  // b's own clock starts at its contact
    EXPECT_EQ(hit(a), 0);
    f.AdvanceMs(100);
    EXPECT_EQ(hit(a), 8);  // 300 ms after a's first strike
    EXPECT_EQ(hit(b), 0);
    f.AdvanceMs(200);
    EXPECT_EQ(hit(b), 8);
    EXPECT_EQ(swing->penetration, SwingHammer::MAX_PENETRATION);  // hardness never stops the saw
    swing->PointerUp();
    EXPECT_FALSE(swing->IsHammerDefaultPos());
    EXPECT_FALSE(swing->thisCollider->enabled());
}

TEST(MeleeWeapon, AHammerCoolsDownAndLocksTheOtherHammersBriefly) {
    SwingPlay f;
    auto& save = f.app->SaveData();
    save.SetEquipWeapon({SaveData::IntPair{kWood, 1}, SaveData::IntPair{kPipe, 1}});
    save.SetPossessionBullet(kWood, -1);
    save.SetPossessionBullet(kPipe, -1);
    f.gc->WeaponMgr = std::make_unique<WeaponManager>(*f.gc);  // the swing tells the play's manager
    auto& weapons = static_cast<WeaponManager&>(*f.gc->WeaponMgr);
    ASSERT_TRUE(weapons.EquipWeapon[0] && weapons.EquipWeapon[1]);
    auto& stick = *weapons.EquipWeapon[0];
    auto& pipe = *weapons.EquipWeapon[1];
    ASSERT_NE(dynamic_cast<Hammer*>(&stick), nullptr);
    stick.Use(Pattern::Button);
    EXPECT_EQ(stick.nowState, State::Interval);
    EXPECT_EQ(pipe.nowState, State::Interval);  // locked by the stick's swing
    EXPECT_FALSE(pipe.Interactable());
    for (int i = 0; i < 13; ++i) {  // 433 ms
        f.h.Frames(1);
        weapons.UpdateValue();
    }
    EXPECT_EQ(pipe.nowState, State::CanUse);
    EXPECT_EQ(stick.nowState, State::Interval);  // its own cool-down: Interval(lv) + 400 ms
    for (int i = 0; i < 20; ++i) {
        f.h.Frames(1);
        weapons.UpdateValue();
    }
    EXPECT_EQ(stick.nowState, State::CanUse);
    EXPECT_EQ(stick.bulletStock, -1);
}

TEST(MeleeWeapon, TheHitThatBreaksAWornWeaponDealsNothingAndLeavesItsBrokenForm) {
    SwingPlay f;
    auto& save = f.app->SaveData();
    save.ChangePossessionWeapon(kWood, 1, 1);
    save.SetEquipWeapon({SaveData::IntPair{kWood, 1}});
    save.SetPossessionBullet(kWood, -1);
    f.gc->WeaponMgr = std::make_unique<WeaponManager>(*f.gc);  // the swing tells the play's manager
    auto& weapons = static_cast<WeaponManager&>(*f.gc->WeaponMgr);
    auto* swing = f.makeSwing<PlayerSwingHammer>();
    swing->gameController = f.gc;
    Weapon* stick = weapons.EquipWeapon[0].get();
    ASSERT_NE(stick, nullptr);

    swing->Use(*stick, {0, 1, 0}, 120, 0.2f, 100, 400);
    EXPECT_GT(swing->Hit(100, 0, std::nullopt, std::nullopt, nullptr), 0);
    EXPECT_EQ(save.UseWeaponCounts().at(kWood).at(1), 1);  // every damaging hit wears it
    save.SetUseWeaponCounts({{kWood, {{1, 100}}}});        // worn past its last row
    EXPECT_EQ(swing->Hit(100, 0, std::nullopt, std::nullopt, nullptr), 0);
    EXPECT_FALSE(swing->IsHammerDefaultPos());
    ASSERT_NE(weapons.EquipWeapon[0], nullptr);
    EXPECT_EQ(weapons.EquipWeapon[0]->weapon->WeaponId, kBrokenWood);
    EXPECT_NE(dynamic_cast<BrokeWeapon*>(weapons.EquipWeapon[0].get()), nullptr);
    EXPECT_FALSE(weapons.EquipWeapon[0]->Interactable());
    EXPECT_EQ(save.EquipWeapon()[0], (SaveData::IntPair{kBrokenWood, 1}));
    EXPECT_TRUE(save.IsBrokenAlert());
    EXPECT_FALSE(swing->thisCollider->enabled());
}

}  // namespace
