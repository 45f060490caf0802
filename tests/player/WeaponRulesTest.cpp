// The rules of the weapons on a bound play: stock changes, the stock text, the menu's re-laying, the
// pick-up result codes, the combo and damage factors, the bullet's penetration, the slingshot's
// cool-down, the machine gun's burst, the laser's wall clipping and cool-down, bad weapon data, and the hold
// of the aim by every kind that aims.
#include <gtest/gtest.h>

#include "PlayerTestSupport.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "player/WeaponManager.h"
#include "player/weapons/Bullet.h"
#include "player/weapons/LaserGun.h"
#include "player/weapons/LaserGunBullet.h"
#include "player/weapons/MachineGun.h"
#include "player/weapons/SlingShot.h"
#include "player/weapons/WeaponFactory.h"

namespace {

using player_test::PlayFixture;
using Pattern = Weapon::UseWeaponPattern;
using State = Weapon::WeaponState;
// Weapon ids, as the factory and the save data take them. They are not values of WeaponType, which
// the tests compare separately.
constexpr int kSlingshot = 1, kBrokenWood = 3, kPistol = 14, kMachineGun = 16, kLaserGun = 29;

// The base class is built first, so app and gc are ready when this constructor sets the stamina
// and then begins play.
struct WeaponPlay : PlayFixture {
    WeaponPlay() {
        app->Stamina = 100;
        Begin();
    }
    std::unique_ptr<Weapon> make(int id, int stock) {
        // Saved before the weapon is created, with an unlimited stock of -1 written as 0. The real
        // value is put on the weapon itself afterwards.
        app->SaveData().SetPossessionBullet(id, std::max(stock, 0));
        auto w = WeaponFactory::Create(id, 1, gc);
        w->bulletStock = stock;  // the store keeps no unlimited stock of a counted weapon
        // The stock above is written directly, without ChangeBulletStock, so the state has to be
        // matched by hand: an empty weapon is stopped, and one with a positive or unlimited stock
        // can be used.
        w->nowState = stock == 0 ? State::Stop : State::CanUse;
        return w;
    }
    /// One frame of the fake clock (1 / 30 s).
    void frame() { h.Frames(1); }
};

TEST(WeaponRules, ChangeBulletStock) {
    struct Case {
        const char* name;
        int stock, add, expected;
        State before, after;
    };
    // The stock runs from 0 to 999, with -1 for unlimited. 990 + 50 would be 1040 and is cut to
    // 999; 0 - 1 stays at 0; -1 ignores both spending and refilling. Going from 0 to 3 also moves
    // the state from Stop to CanUse.
    const Case cases[] = {
        {"limited spends", 5, -1, 4, State::CanUse, State::CanUse},
        {"limited refills", 5, 10, 15, State::CanUse, State::CanUse},
        {"unlimited is never spent", -1, -1, -1, State::CanUse, State::CanUse},
        {"unlimited stays unlimited on a pick-up", -1, 5, -1, State::CanUse, State::CanUse},
        {"empty stays at 0", 0, -1, 0, State::Stop, State::Stop},
        {"empty becomes usable", 0, 3, 3, State::Stop, State::CanUse},
        {"over the maximum is cut", 990, 50, 999, State::CanUse, State::CanUse},
        {"at the maximum nothing", 999, 1, 999, State::CanUse, State::CanUse},
    };
    WeaponPlay f;
    for (const Case& c : cases) {
        auto w = f.make(kSlingshot, c.stock);
        EXPECT_EQ(w->nowState, c.before) << c.name;
        w->ChangeBulletStock(c.add);
        EXPECT_EQ(w->bulletStock, c.expected) << c.name;
        EXPECT_EQ(w->nowState, c.after) << c.name;
        // An unlimited stock is left out because make saved it as 0, which would not match the -1
        // on the weapon.
        if (c.expected >= 0) {
            EXPECT_EQ(f.app->SaveData().GetPossessionBullet(kSlingshot), c.expected) << c.name;
        }
    }
}

TEST(WeaponRules, StockTextShowsInfinityEmptyOrTheNumber) {
    WeaponPlay f;
    EXPECT_EQ(f.make(kSlingshot, -1)->StockText(), "∞");
    EXPECT_EQ(f.make(kSlingshot, 0)->StockText(), "0");
    EXPECT_EQ(f.make(kSlingshot, 12)->StockText(), "12");
    // An unlimited weapon that can break shows nothing (its uses are counted toward the break instead).
    Weapon pipe(4, 1, f.gc);
    // Built directly as a plain Weapon, without make, so the unlimited stock is set here. The next
    // assertion makes sure that the data really lists this weapon as breakable, on which the empty
    // text depends.
    pipe.bulletStock = -1;
    ASSERT_TRUE(f.app->Db().WeaponBrokeProbabilityList().Contains(4));
    EXPECT_EQ(pipe.StockText(), "");
    EXPECT_FALSE(pipe.StockTextShown());
}

// The result gives, for each slot, the number of the button that shows it, or -1 for an empty
// slot. {1, 2, 0, 3} reads: A on button 1, B on 2, the chosen C on 0, D still on 3. Filled slots
// before the chosen one move along; those after it stay.
TEST(WeaponRules, ChoosingASlotReLaysTheMenuButtons) {
    // Slots A B C D, C chosen: the buttons show C A B D.
    EXPECT_EQ(WeaponManager::RelayOrder({true, true, true, true}, 2), (std::vector<int>{1, 2, 0, 3}));
    // Empty slots keep their buttons empty: slot 0 moves to the next filled slot's button.
    EXPECT_EQ(WeaponManager::RelayOrder({true, false, true, true, false}, 3),
              (std::vector<int>{2, -1, 3, 0, -1}));
    // The first slot already has button 0, so choosing it changes nothing.
    EXPECT_EQ(WeaponManager::RelayOrder({true, true}, 0), (std::vector<int>{0, 1}));
}

TEST(WeaponRules, PickUpResultCodes) {
    WeaponPlay f;
    auto& save = f.app->SaveData();
    // The second slot is saved as present but empty, which gives the later pick-ups exactly one
    // free place. The save data is filled first because the manager takes its weapons from it when
    // built.
    save.SetEquipWeapon({SaveData::IntPair{kSlingshot, 1}, std::nullopt});
    save.SetSpecialWeapon({kPistol, 1});
    WeaponManager weapons(*f.gc);
    EXPECT_EQ(weapons.GetWeapon(kSlingshot, 1, true), 0);  // already equipped
    EXPECT_EQ(weapons.GetWeapon(kPistol, 1, true), 0);     // already the special weapon
    EXPECT_EQ(weapons.EquipWeapon[1], nullptr);
    // Tried while a slot is still free, so the code 3 cannot be mistaken for a lack of room.
    EXPECT_EQ(weapons.GetWeapon(kBrokenWood, 1, true), 3);  // a broken weapon is only possessed
    EXPECT_EQ(weapons.GetWeapon(kMachineGun, 1, true), 1);  // into the free slot
    ASSERT_NE(weapons.EquipWeapon[1], nullptr);
    EXPECT_EQ(weapons.EquipWeapon[1]->Type(), WeaponType::MachineGun);
    // The pick-up has to reach the save data as well as the manager's own slot.
    EXPECT_EQ(save.EquipWeapon()[1], (SaveData::Slot{SaveData::IntPair{kMachineGun, 1}}));
    EXPECT_EQ(weapons.GetWeapon(kLaserGun, 1, true), 2);  // no free slot
    // Whatever code it returned, a pick-up must leave the weapon among the possessed ones, even
    // when nothing was equipped.
    for (int id : {kSlingshot, kPistol, kBrokenWood, kMachineGun, kLaserGun}) {
        bool possessed = false;
        for (const auto& [weaponId, levels] : save.SortPossessionWeapons())
            possessed = possessed || weaponId == id;
        EXPECT_TRUE(possessed) << id;
    }
}

TEST(WeaponRules, ComboAndDamageFactors) {
    // Pairs such as 1 and 2, 4 and 5, or 49 and 50 sit on both sides of a step. The factor stops
    // growing at 50: a combo of 300 still gives 1.5.
    const std::pair<int, float> table[] = {{0, 1.0f},  {1, 1.0f},  {2, 1.1f},  {4, 1.1f},
                                           {5, 1.2f},  {9, 1.2f},  {10, 1.3f}, {25, 1.4f},
                                           {49, 1.4f}, {50, 1.5f}, {300, 1.5f}};
    for (auto [count, factor] : table) EXPECT_FLOAT_EQ(WeaponManager::ComboFactor(count), factor) << count;
    WeaponPlay f;
    WeaponManager weapons(*f.gc);
    weapons.comboCount = 50;
    f.player->BattlePortionFlag = true;
    f.player->EixirFlag = true;
    // The combo of 50 gives 1.5, and the two flags together bring another 1.8: 1.5 x 1.8 = 2.7.
    EXPECT_NEAR(weapons.DamageMagnification(), 2.7f, 1e-5f);
    f.player->BattlePortionFlag = f.player->EixirFlag = false;
    weapons.comboCount = 0;
    weapons.comboUp();
    weapons.comboUp();
    EXPECT_EQ(weapons.comboCount, 2);
    EXPECT_FLOAT_EQ(weapons.comboScoreMagnification(), 1.1f);
}

TEST(WeaponRules, BulletPenetrationAndHardness) {
    WeaponPlay f;
    struct Case {
        const char* name;
        float hp;
        int hardness;
        int damage;
        bool fliesOn;
        int secondDamage;
    };
    // A target with 15 left survives 10 damage; one with exactly 10 is killed. After the soft
    // target the expected 6 agrees with 10 x (3 - 1) / 3 = 6.67 cut to a whole number. Hardness 3
    // uses up the whole penetration of 3.
    const Case cases[] = {
        {"the target survives: the bullet stops", 15, 0, 10, false, 0},
        {"a kill through a soft target flies on, weaker", 10, 1, 10, true, 6},
        {"a kill on a target as hard as the penetration stops", 10, 3, 10, false, 0},
    };
    for (const Case& c : cases) {
        auto* obj = eng::GameObject::Create("Bullet");
        auto* bullet = obj->AddComponent<Bullet>();
        bullet->maxPenetration = 3;
        bullet->penetration = 3;
        bullet->baseDamage = 10;
        EXPECT_EQ(bullet->Hit(c.hp, c.hardness, eng::Vec3{}, 0.0f, nullptr), c.damage) << c.name;
        EXPECT_EQ(!bullet->destroyFlag, c.fliesOn) << c.name;
        // The second target is soft and nearly dead, so the damage depends on the bullet alone. A
        // stopped bullet must deal 0 here, even though its object still exists.
        EXPECT_EQ(bullet->Hit(1, 0, eng::Vec3{}, 0.0f, nullptr), c.secondDamage) << c.name;
    }
    // The stage's damage factor (here a combo of 5: x 1.2) multiplies every hit.
    auto weapons = std::make_unique<WeaponManager>(*f.gc);
    weapons->comboCount = 5;
    f.gc->WeaponMgr = std::move(weapons);
    auto* bullet = eng::GameObject::Create("Bullet")->AddComponent<Bullet>();
    // The factor is reached through this handle. The bullets above were given none and deal their
    // bare base damage; this one deals 10 x 1.2 = 12.
    bullet->gameController = eng::Handle<IStage>(f.gc);
    bullet->maxPenetration = 3;
    bullet->penetration = 3;
    bullet->baseDamage = 10;
    EXPECT_EQ(bullet->Hit(100, 0, eng::Vec3{}, 0.0f, nullptr), 12);
    f.gc->WeaponMgr.reset();
}

TEST(WeaponRules, SlingshotShootsSpendsAStoneAndCoolsDownByTheCharactersSkill) {
    for (int playerId : {1, 3}) {
        WeaponPlay f;
        // The fixture and the game controller must both point to the new character, and before the
        // weapon is made, so that the shot and the expected cool-down use the same skill.
        f.player = f.gc->PlayerData = OwnedPlayer(*f.app, playerId);
        ASSERT_NE(f.player, nullptr) << playerId;
        // Two stones: the first shot leaves one and leads to Interval, the second empties the
        // weapon and leads to Stop instead.
        auto sling = f.make(kSlingshot, 2);
        sling->Use(Pattern::Button);
        EXPECT_EQ(sling->bulletStock, 1);
        EXPECT_EQ(sling->nowState, State::Interval);
        EXPECT_FALSE(sling->Interactable());
        const float skill = f.player->PlayerData()->WeaponSkilledMagnification;
        // A higher skill shortens the wait: an interval of 600 ms with a skill of 1.5 would give
        // 400 ms, which is 12 frames.
        const double coolDown = sling->Interval() / skill;
        int frames = 0;
        // The limit of 200 frames turns a cool-down that never ends into a failed check instead of
        // an endless loop.
        while (sling->nowState != State::CanUse && frames < 200) {
            f.frame();
            sling->UpdateValue();
            ++frames;
        }
        // The end of the cool-down is noticed only in an update, so the measured time may be off
        // by one frame; the extra 1 ms absorbs rounding.
        EXPECT_NEAR(frames * 1000.0 / 30, coolDown, 1000.0 / 30 + 1) << playerId;
        sling->Use(Pattern::Button);  // the last stone
        EXPECT_EQ(sling->bulletStock, 0);
        EXPECT_EQ(sling->nowState, State::Stop);
    }
}

TEST(WeaponRules, MachineGunPressedAndReleasedInOneFrameFiresUntil200msLater) {
    WeaponPlay f;
    auto gun = f.make(kMachineGun, 50);
    gun->PointerDown(Pattern::Button);
    // No frame has passed since the press, so the shots counted below come from updates made after
    // the release.
    gun->PointerUp();
    auto* burst = static_cast<MachineGun*>(gun.get());
    int fired = 0, framesFiring = 0;
    // 30 frames are a full second, far beyond the 200 ms delay, so a burst that failed to stop
    // would show in the counts.
    for (int i = 0; i < 30; ++i) {
        f.frame();
        const int before = gun->bulletStock;
        gun->UpdateValue();
        fired += before - gun->bulletStock;
        EXPECT_LE(before - gun->bulletStock, 1);  // never more than one a frame
        if (burst->effectTimer) ++framesFiring;
    }
    EXPECT_GE(fired, 1);
    // At one shot every 100 ms, a span of 200 ms has room for shots at about 0, 100 and 200 ms.
    EXPECT_LE(fired, 3);  // interval 100 ms over 200 ms
    EXPECT_NEAR(framesFiring * 1000.0 / 30, MachineGun::STOP_DELAY, 1000.0 / 30 + 1);
    EXPECT_FALSE(burst->isPlaySe);
    EXPECT_EQ(gun->nowState, State::CanUse);
}

TEST(WeaponRules, LaserIsClippedByAWallAndTheCoolDownDoesNotBlockTheNextUse) {
    WeaponPlay f;
    auto* root = eng::GameObject::Create("LaserGun", nullptr, true);
    root->SetLayer(10);
    root->transform().SetPosition({375, 400, 0});
    auto* beam = eng::GameObject::Create("Beam", &root->transform(), true);
    // The beam is 900 long and, with its pivot at the bottom, grows upward from y 400. 40 % of it
    // is 360, which ends at y 760; the wall, 100 high and centred at 810, has its near face there.
    beam->rectTransform()->sizeDelta = {26, 900};
    beam->rectTransform()->pivot = {0.5f, 0};
    auto* effect = eng::GameObject::Create("Effect", &beam->transform(), true);
    effect->rectTransform()->anchorMin = {0, 0};
    effect->rectTransform()->anchorMax = {1, 0};
    auto* laser = root->AddComponent<LaserGunBullet>();
    laser->thisCollider = root->AddComponent<eng::BoxCollider2D>();
    laser->thisCollider->SetSize({26, 1});
    laser->thisCollider->SetIsTrigger(true);
    laser->parentRect = beam->rectTransform();
    laser->effectRect = effect->rectTransform();
    laser->Init(0, 1);
    auto* wall = eng::GameObject::Create("Wall");
    wall->SetLayer(static_cast<int>(ConstValue::GameLayer::Wall1F));
    wall->transform().SetPosition({375, 400 + 360 + 50, 0});  // its near face 40 % of the beam away
    wall->AddComponent<eng::BoxCollider2D>()->SetSize({400, 100});
    f.h.Frames(1);

    // The later checks show two of these values: 20 is the damage of a hit, and 250 the
    // milliseconds before the same target can be hit again.
    laser->Use(20, 0, 250);
    for (int i = 0; i < 30; ++i) {
        f.frame();
        // The colliders are brought in line with the transforms before the beam is updated, so the
        // wall is met at its current place.
        eng::Physics2D::SyncTransforms();
        laser->UpdateValue(10);
    }
    EXPECT_NEAR(laser->UpperAnchor(), 0.4f, 0.01f);
    // Away from the wall the beam grows on from 40 %.
    eng::GameObject::Destroy(wall);
    // A frame passes so that the wall is gone before the next update tests the beam.
    f.h.Frames(1);
    f.frame();
    laser->UpdateValue(10);
    f.frame();
    laser->UpdateValue(10);
    EXPECT_GT(laser->UpperAnchor(), 0.4f);
    // Two updates may not reach 80 %: a freed beam has to grow step by step, not jump to its full
    // length.
    EXPECT_LT(laser->UpperAnchor(), 0.8f);

    // The per-target clock: a hit at contact, then one every 250 ms.
    auto* target = eng::GameObject::Create("Target");
    EXPECT_EQ(laser->Hit(100, 5, std::nullopt, std::nullopt, &target->transform()), 20);
    EXPECT_EQ(laser->Hit(100, 5, std::nullopt, std::nullopt, &target->transform()), 0);
    f.AdvanceMs(250);
    EXPECT_EQ(laser->Hit(100, 5, std::nullopt, std::nullopt, &target->transform()), 20);
    // A hit that names no target deals nothing, as there is nothing to keep a clock for.
    EXPECT_EQ(laser->Hit(100, 5, std::nullopt, std::nullopt, nullptr), 0);
}

TEST(WeaponRules, LaserGunCoolsDownAfterTheReleaseAndIsUsableAgain) {
    WeaponPlay f;
    auto gun = f.make(kLaserGun, -1);
    gun->PointerDown(Pattern::Button);
    // IsPointerDown shows whether the press was accepted, which is how a refused press is told
    // from a good one below.
    EXPECT_TRUE(gun->IsPointerDown);
    gun->PointerUp();
    EXPECT_EQ(gun->nowState, State::Interval);
    gun->PointerDown(Pattern::Button);  // during the cool-down: not usable
    EXPECT_FALSE(gun->IsPointerDown);
    for (int i = 0; i < 30 && gun->nowState != State::CanUse; ++i) {
        f.frame();
        gun->UpdateValue();
    }
    EXPECT_EQ(gun->nowState, State::CanUse);
    EXPECT_TRUE(gun->Interactable());
    gun->PointerDown(Pattern::Button);
    EXPECT_TRUE(gun->IsPointerDown);
    EXPECT_EQ(gun->bulletStock, -1);
}

TEST(WeaponRules, UnknownWeaponDataLeavesTheSlotEmptyAndPlayGoesOn) {
    WeaponPlay f;
    EXPECT_THROW(WeaponFactory::Create(9999, 1, f.gc), WeaponDataError);
    try {
        WeaponFactory::Create(9999, 1, f.gc);
    } catch (const WeaponDataError& e) {
        // The message must name the table and the key, so that a bad entry can be found from the
        // error alone.
        EXPECT_NE(std::string(e.what()).find("m_weapon [weapon_id=9999]"), std::string::npos) << e.what();
    }
    // The bad entry comes first and a good one second: the failure must neither stop the loading
    // of the next slot nor leave the empty slot selected.
    f.app->SaveData().SetEquipWeapon({SaveData::IntPair{9999, 1}, SaveData::IntPair{kSlingshot, 1}});
    WeaponManager weapons(*f.gc);
    EXPECT_EQ(weapons.EquipWeapon[0], nullptr);
    ASSERT_NE(weapons.SelectedWeapon(), nullptr);
    EXPECT_EQ(weapons.SelectedWeapon()->Type(), WeaponType::Slingshot);  // slot 1 is selected
    EXPECT_TRUE(weapons.CompleteFlag());
}

TEST(WeaponRules, TheAutomaticWeaponFollowsThePriorityAndTheStock) {
    WeaponPlay f;
    auto& save = f.app->SaveData();
    save.SetEquipWeapon({SaveData::IntPair{kSlingshot, 1}});
    save.SetSpecialWeapon({kMachineGun, 1});
    // Saved before the manager is built, so the special weapon starts with 10 shots and the change
    // of -10 below empties it exactly.
    save.SetPossessionBullet(kMachineGun, 10);
    save.SetAutoPriorityWeapon(1);
    WeaponManager weapons(*f.gc);
    ASSERT_NE(weapons.SpecialWeapon, nullptr);
    EXPECT_EQ(weapons.AutoWeaponPattern(), 1);  // the special weapon first
    EXPECT_EQ(weapons.AutoWeapon(), weapons.SpecialWeapon.get());
    weapons.SpecialWeapon->ChangeBulletStock(-10);
    // The choice is made anew after each change of stock, before the pattern is read.
    weapons.setAutoWeapon();
    EXPECT_EQ(weapons.AutoWeaponPattern(), 2);  // the special weapon is empty: the selected one takes over
    // 999 is the most a counted stock can hold, so this empties the slingshot whatever it started
    // with.
    weapons.SelectedWeapon()->ChangeBulletStock(-999);
    weapons.setAutoWeapon();
    EXPECT_EQ(weapons.AutoWeaponPattern(), 0);  // nothing usable: no automatic weapon
    EXPECT_EQ(weapons.AutoWeapon(), nullptr);
}

}  // namespace

TEST(WeaponRules, EveryAimingKindHoldsTheAimWhileItIsUsed) {
    struct Case {
        const char* what;
        int weaponId;
        bool press;  // pressed (PointerDown) rather than tapped (Use)
        bool holds;
    };
    // Weapons that are held down go through PointerDown and the others through Use. The mine is
    // the counter-example: it is used like the bomb but must leave the aim alone.
    const Case cases[] = {
        {"slingshot", kSlingshot, false, true},
        {"machine gun", kMachineGun, true, true},
        {"laser gun", kLaserGun, true, true},
        {"chainsaw", 25, true, true},
        {"iron pipe", 4, false, true},
        {"shock-wave sword", 19, false, true},
        {"bomb", 27, false, true},
        {"mine: laid at the feet", 28, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WeaponPlay f;
        auto weapon = f.make(c.weaponId, 5);
        // Cleared before the use, so a direction found afterwards was set by the weapon.
        f.player->PlayerHoldDirection.reset();
        if (c.press)
            weapon->PointerDown(Pattern::Button);
        else
            weapon->Use(Pattern::Button);
        // The aim may be set a few updates after the use, so up to six frames are allowed. The
        // loop ends early once it is held; for the mine all six must pass without it.
        for (int i = 0; i < 6 && !f.player->PlayerHoldDirection; ++i) {
            f.frame();
            weapon->UpdateValue();
        }
        EXPECT_EQ(f.player->PlayerHoldDirection.has_value(), c.holds);
        weapon->PointerUp();
    }
}
