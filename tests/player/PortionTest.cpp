// The potions, remedies and the star on a bound play: who may use them, what a use heals, how long a
// timed effect keeps its flag on the player and its animation over the player (the clock stopping while
// paused, and while play is paused with the potion in its slot), the star's cool-down.
#include <gtest/gtest.h>

#include "PlayerTestSupport.h"
#include "player/WeaponManager.h"
#include "player/weapons/Portions.h"
#include "player/weapons/RadioCasette.h"
#include "player/weapons/Star.h"
#include "player/weapons/WeaponFactory.h"

namespace {

using player_test::PlayFixture;
using Pattern = Weapon::UseWeaponPattern;
using State = Weapon::WeaponState;
// The same id keys the stock in the save data and the weapon that the factory builds.
constexpr int kRadio = 30, kStar = 31, kPortion = 32, kMasterPortion = 36, kBattlePortion = 37,
              kFabizombil = 38, kElixir = 39, kSyrup = 40;

// The weapons made here belong to the test and not to the play's weapon manager, so the test
// itself has to update, pause and restart them.
struct PortionPlay : PlayFixture {
    PortionPlay() {
        app->Stamina = 100;
        Begin();
    }
    // The stock goes into the save data before the weapon is created, because the new weapon is
    // expected to start with it as its bulletStock.
    std::unique_ptr<Weapon> make(int id, int stock = 3) {
        app->SaveData().SetPossessionBullet(id, stock);
        return WeaponFactory::Create(id, 1, gc);
    }
    float max() const { return static_cast<float>(player->MaxHp()); }
    /// Play time in frames of 1 / 30 s, with the weapon's per-frame update.
    void run(Weapon& w, double ms) {
        // Rounds up to whole frames, so at least the requested time passes and at most one frame
        // more: 50 ms becomes 2 frames, about 67 ms.
        const int frames = static_cast<int>(ms / (1000.0 / 30)) + 1;
        for (int i = 0; i < frames; ++i) {
            h.Frames(1);
            w.UpdateValue();
        }
    }
};

// A potion's effect of 30 is cut at the maximum, so 10 below it heals 10. The plain potion is
// refused at full hit points, while the battle potion and the elixir may be used there because
// they also start a timed effect.
TEST(Portion, WhoMayUseItAndWhatItHeals) {
    struct Case {
        const char* what;
        int id;
        float hpBelowMax;  // the hit points before: max - this
        int stock;
        bool usable;
        float healed;  // -1: to the maximum
    };
    const Case cases[] = {
        {"potion, 10 below max", kPortion, 10, 3, true, 10},
        {"potion, 50 below max: its effect of 30", kPortion, 50, 3, true, 30},
        {"potion at full hit points", kPortion, 0, 3, false, 0},
        {"potion without stock", kPortion, 50, 0, false, 0},
        {"master potion fills", kMasterPortion, 99, 3, true, -1},
        {"battle potion at full hit points", kBattlePortion, 0, 3, true, 0},
        {"elixir at full hit points", kElixir, 0, 3, true, 0},
        {"vaccine", kFabizombil, 20, 3, true, 0},
    };
    for (const Case& c : cases) {
        PortionPlay f;
        f.player->NowHp = f.max() - c.hpBelowMax;
        auto w = f.make(c.id, c.stock);
        EXPECT_EQ(w->Interactable(), c.usable) << c.what;
        const float before = f.player->NowHp;
        // Called even when the weapon is not usable: Use itself must refuse, leaving hit points,
        // stock and animation as they were.
        w->Use(Pattern::Button);
        // For the master potion, 99 below the maximum, the expected gain is the whole 99.
        const float expected = c.healed < 0 ? f.max() - before : c.healed;
        EXPECT_FLOAT_EQ(f.player->NowHp - before, c.usable ? expected : 0) << c.what;
        EXPECT_EQ(w->bulletStock, c.usable ? c.stock - 1 : c.stock) << c.what;
        // A heal potion's use flashes the potion animation over the player.
        const bool healPotion = c.id == kPortion || c.id == kMasterPortion;
        ASSERT_NE(f.parts->PortionEffect.Get(), nullptr);
        EXPECT_EQ(f.parts->PortionEffect->GetCurrentAnimatorStateInfo(0).IsName("GetItemEffect"),
                  healPotion && c.usable)
            << c.what;
    }
}

// The flag and the animation must start with the use, outlast a pause and end together. Two
// potions share each pair of flag and animation, so the table names them by member pointers and
// one loop serves the four.
TEST(Portion, TimedEffectsHoldTheirFlagForTheirPlayTime) {
    using Effect = eng::Handle<eng::Animator> PlayerParts::*;
    struct Case {
        int id;
        bool Player::*flag;
        Effect effect;  ///< the animation over the player that plays "Effect" meanwhile
    };
    const Case cases[] = {{kBattlePortion, &Player::BattlePortionFlag, &PlayerParts::AttackUpEffect},
                          {kElixir, &Player::EixirFlag, &PlayerParts::AttackUpEffect},
                          {kFabizombil, &Player::VaccineFlag, &PlayerParts::FabizonEffect},
                          {kSyrup, &Player::VaccineFlag, &PlayerParts::FabizonEffect}};
    for (const Case& c : cases) {
        PortionPlay f;
        eng::Animator* effect = (f.parts->*c.effect).Get();
        ASSERT_NE(effect, nullptr) << c.id;
        auto w = f.make(c.id);
        w->Use(Pattern::Button);
        f.h.Frames(1);
        EXPECT_TRUE(effect->GetCurrentAnimatorStateInfo(0).IsName("Effect")) << c.id;
        EXPECT_TRUE(f.player->*c.flag) << c.id;
        EXPECT_EQ(w->nowState, State::Effect) << c.id;
        EXPECT_FALSE(w->Interactable()) << c.id;  // at full hit points even the elixir waits
        // Half the effect runs, then a pause as long as the whole effect, then the other half with
        // 50 ms to spare. If paused time counted, the flag would already be gone at the check
        // after the pause.
        f.run(*w, w->Effect() / 2);
        w->Pause();
        f.run(*w, w->Effect());  // paused: does not count
        EXPECT_TRUE(f.player->*c.flag) << c.id;
        w->Restart();
        f.run(*w, w->Effect() / 2 + 50);
        EXPECT_FALSE(f.player->*c.flag) << c.id;
        // The animator gets one more frame to go back to its default state after the flag has
        // dropped.
        f.h.Frames(1);
        EXPECT_TRUE(effect->GetCurrentAnimatorStateInfo(0).IsName("Default")) << c.id;
        EXPECT_EQ(w->nowState, State::CanUse) << c.id;
        EXPECT_EQ(w->bulletStock, 2) << c.id;
    }
}

// Here the pause comes from the controller and has to reach the potion through the weapon
// manager's slot, unlike the test above, which pauses the weapon directly.
TEST(Portion, AnEffectInAPotionSlotLastsItsTimeOfPlayThroughAPauseOfPlay) {
    struct Case {
        const char* what;
        int id;
        // Asks whether the effect is on; the radio is asked through its class because its state is
        // not read from the player.
        bool (*on)(const Player&);
    };
    const Case cases[] = {
        {"star", kStar, [](const Player& p) { return p.StarItemFlag; }},
        {"battle potion", kBattlePortion, [](const Player& p) { return p.BattlePortionFlag; }},
        {"radio", kRadio, [](const Player&) { return RadioCasette::IsRadio(); }},
    };
    for (const Case& c : cases) {
        PortionPlay f;
        // Slot and stock are saved before the manager is built, since the manager fills its slots
        // from the save data.
        f.app->SaveData().SetEquipPortion({SaveData::IntPair{c.id, 1}});
        f.app->SaveData().SetPossessionBullet(c.id, 3);
        f.gc->WeaponMgr = std::make_unique<WeaponManager>(*f.gc);
        auto& weapons = static_cast<WeaponManager&>(*f.gc->WeaponMgr);
        ASSERT_TRUE(weapons.EquipPortion[0]) << c.what;
        // Refers to the weapon in the slot, which the manager owns, so the manager must stay in
        // place for the rest of the case.
        Weapon& w = *weapons.EquipPortion[0];
        w.Use(Pattern::Button);
        ASSERT_TRUE(c.on(*f.player)) << c.what;
        f.run(w, w.Effect() / 2);
        f.gc->pause(true);
        // The weapon is still updated during the pause, so its own clock has to stand still;
        // missing updates would not explain a flag that stays on.
        f.run(w, w.Effect());  // paused play does not count
        EXPECT_TRUE(c.on(*f.player)) << c.what;
        f.gc->restart();
        // Stops 100 ms short of the end. The two runs of play can overshoot by a frame each, about
        // 67 ms together, so the effect must still be on here; the 200 ms after it then pass the
        // end for certain.
        f.run(w, w.Effect() / 2 - 100);
        EXPECT_TRUE(c.on(*f.player)) << c.what;
        f.run(w, 200);
        EXPECT_FALSE(c.on(*f.player)) << c.what;
    }
}

TEST(Portion, AnElixirUsedAgainWhileItRunsStartsItsFullTimeAgain) {
    PortionPlay f;
    auto elixir = f.make(kElixir);
    elixir->Use(Pattern::Button);
    f.run(*elixir, elixir->Effect() * 0.75);
    // At full hit points a running elixir refuses a second use, so some have to be missing first.
    f.player->NowHp = f.max() - 40;
    ASSERT_TRUE(elixir->Interactable());  // hit points below the maximum: usable during its effect
    elixir->Use(Pattern::Button);
    EXPECT_FLOAT_EQ(f.player->NowHp, f.max());
    f.run(*elixir, elixir->Effect() * 0.75);
    EXPECT_TRUE(f.player->EixirFlag);  // a full time from the second use
    f.run(*elixir, elixir->Effect() * 0.3);
    EXPECT_FALSE(f.player->EixirFlag);
    EXPECT_EQ(elixir->bulletStock, 1);
}

// With the stock at 0 the potion goes to Stop instead of CanUse. Starting from 1 hit point, the
// heal of 30 leaves the character below the maximum, so the refusal comes from the empty stock and
// not from full hit points.
TEST(Portion, TheLastUnitStopsThePotion) {
    PortionPlay f;
    f.player->NowHp = 1;
    auto potion = f.make(kPortion, 1);
    potion->Use(Pattern::Button);
    EXPECT_EQ(potion->nowState, State::Stop);
    EXPECT_FALSE(potion->Interactable());
}

// The star goes from CanUse through its effect to Interval and back to CanUse. Boarding the truck
// jumps from the running effect straight to Interval, but must leave an idle star usable.
TEST(Portion, TheStarRunsThenCoolsDownAndTheTruckEndsOnlyARunningStar) {
    PortionPlay f;
    auto star = f.make(kStar);
    star->RaidCar();  // not in use: no cool-down
    EXPECT_EQ(star->nowState, State::CanUse);
    star->Use(Pattern::Button);
    EXPECT_TRUE(f.player->StarItemFlag);
    ASSERT_NE(f.parts->StarItemEffect.Get(), nullptr);
    f.h.Frames(1);
    EXPECT_TRUE(f.parts->StarItemEffect->GetCurrentAnimatorStateInfo(0).IsName("StarItemEffect"));
    // The 50 ms to spare let the weapon's update notice the end, which drops the flag and starts
    // the cool-down.
    f.run(*star, star->Effect() + 50);
    EXPECT_FALSE(f.player->StarItemFlag);
    EXPECT_TRUE(f.parts->StarItemEffect->GetCurrentAnimatorStateInfo(0).IsName("Default"));
    EXPECT_EQ(star->nowState, State::Interval);
    f.run(*star, star->Interval() + 50);
    EXPECT_EQ(star->nowState, State::CanUse);
    star->Use(Pattern::Button);
    f.run(*star, 100);
    star->RaidCar();  // boarding the truck cuts the star short
    EXPECT_FALSE(f.player->StarItemFlag);
    EXPECT_EQ(star->nowState, State::Interval);
    // Two uses out of a stock of 3 leave 1; cutting the star short gives no unit back.
    EXPECT_EQ(star->bulletStock, 1);
}

}  // namespace
