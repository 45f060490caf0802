// What a stage gains and spends: possessions, equipment, bullets, weapon wear, and whether it all survives
// the end of the stage.
#include <gtest/gtest.h>

#include "SaveTestSupport.h"
#include "engine/core/Random.h"

using namespace save_test;
using Slot = SaveData::Slot;
using IntPair = SaveData::IntPair;

namespace {

// Drives a SaveData through the calls a stage makes and checks possessions, equipped slots, bullet
// stocks and use counts afterwards. GoogleTest builds a new fixture for each test, so each starts
// from default possessions and stocks on its own data folder. Changes go through the public
// setters and are read back from the same object, after Reload, which rereads the open store, or
// after Restart, which reads only what was flushed to the file. Expected numbers come from the
// fixture's master data, such as maximum counts, display order and break rows.
class SaveStageGainsTest : public SaveFixture {};

// An empty slot, so the tables below read like the equipment bar.
constexpr Slot _ = std::nullopt;
Slot S(int id, int lv) { return IntPair{id, lv}; }

// The item in a slot runs out: its slot empties, and an emptied slot 0 takes the next filled slot.
TEST_F(SaveStageGainsTest, UnequipWalks) {
    // One spent item: id and lv name what runs out, before and after are the whole bar. Weapon
    // bars have five slots, potion bars four.
    struct Case {
        const char* name;
        bool potion;
        std::vector<Slot> before;
        int id, lv;
        std::vector<Slot> after;
    };
    const Case cases[] = {
        {"slot 0 runs out: slot 1 moves up",
         false,
         {S(1, 1), S(2, 1), _, S(5, 1), _},
         1,
         1,
         {S(2, 1), _, _, S(5, 1), _}},
        {"slot 0 and slot 1 hold it: both empty",
         false,
         {S(1, 1), S(1, 1), _, S(5, 1), _},
         1,
         1,
         {_, _, _, S(5, 1), _}},
        {"slot 2 runs out", false, {S(2, 1), _, S(1, 1), _, _}, 1, 1, {S(2, 1), _, _, _, _}},
        {"a weapon matches by id and level", false, {S(1, 2), S(1, 1), _, _, _}, 1, 1, {S(1, 2), _, _, _, _}},
        {"slot 0 empty: the next weapon moves up and the spent one still leaves",
         false,
         {_, S(2, 1), _, S(1, 1), _},
         1,
         1,
         {S(2, 1), _, _, _, _}},
        {"a potion matches by id whatever its level",
         true,
         {S(32, 5), S(33, 1), _, _},
         32,
         1,
         {S(33, 1), _, _, _}},
        {"a potion further down", true, {S(33, 2), S(32, 1), _, _}, 32, 1, {S(33, 2), _, _, _}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Reload();
        // The spent item is owned exactly once, so the -1 below takes it to zero and triggers the
        // unequip. The other equipped ids are owned too.
        save->SetPossessionWeapons(
            {{c.id, {{c.lv, 1}}}, {2, {{1, 1}}}, {5, {{1, 1}}}, {33, {{1, 1}, {2, 1}}}});
        if (c.potion)
            save->SetEquipPortion(c.before);
        else
            save->SetEquipWeapon(c.before);
        save->ChangePossessionWeapon(c.id, c.lv, -1);
        EXPECT_EQ(c.potion ? save->EquipPortion() : save->EquipWeapon(), c.after);
        Reload();  // and so it was written
        EXPECT_EQ(c.potion ? save->EquipPortion() : save->EquipWeapon(), c.after);
    }
}

TEST_F(SaveStageGainsTest, ARunOutWeaponLeavesPossessionsAndTheSpecialSlotButAPotionStaysOwned) {
    save->SetSpecialWeapon({Bat, 1});
    // Taking five removes the entry altogether; no zero or negative count stays behind. The
    // special slot then reads {0, 0}, its empty value.
    save->ChangePossessionWeapon(Bat, 1, -5);
    EXPECT_FALSE(save->PossessionWeapons().count(Bat));
    EXPECT_EQ(save->SpecialWeapon(), (IntPair{0, 0}));
    save->ChangePossessionWeapon(Potion, 1, -1);
    EXPECT_EQ(save->PossessionWeapons().at(Potion).at(1), 1);  // an expendable's count lives in its stock
    EXPECT_EQ(save->EquipPortion()[0], std::nullopt);
}

TEST_F(SaveStageGainsTest, PossessionCountsStayWithinZeroAndTheWeaponsMaximum) {
    // The master data allows 3 machine guns, so adding 10 to none stops at 3.
    save->ChangePossessionWeapon(MachineGun, 1, 10);
    EXPECT_EQ(save->PossessionWeapons().at(MachineGun).at(1), 3);
    EXPECT_EQ(save->GetPossessionBullet(MachineGun), -1);  // the first copy brings unlimited ammunition
    // The maximum applies per level: level 1 is full at 3, yet level 2 still accepts a copy.
    save->ChangePossessionWeapon(MachineGun, 2, 1);
    EXPECT_EQ(save->PossessionWeapons().at(MachineGun), (std::map<int, int>{{1, 3}, {2, 1}}));
    save->ChangePossessionWeapon(MachineGun, 1, -1);
    EXPECT_EQ(save->PossessionWeapons().at(MachineGun).at(1), 2);
    save->ChangePossessionWeapon(Hammer, 1, -1);  // nothing owned, nothing happens
    EXPECT_FALSE(save->PossessionWeapons().count(Hammer));
}

TEST_F(SaveStageGainsTest, BulletsStayWithinTheirLimit) {
    struct Case {
        int id, value, stored, change;
    };
    // Fresh stocks: id 1 is 20 of 99, id 2 unlimited, id 12 none of 30.
    const Case cases[] = {
        {Extinguisher, 50, 30, 30}, {Extinguisher, -4, 0, -30}, {Slingshot, 7, -1, 0}, {Bat, 25, 25, 5}};
    // The cases share one store, so their order matters: the extinguisher goes from 0 to 30 (50 is
    // cut to the limit), and only then can -4 empty it for a change of -30.
    for (const Case& c : cases) {
        EXPECT_EQ(save->SetPossessionBullet(c.id, c.value), c.change) << c.id << " set to " << c.value;
        EXPECT_EQ(save->GetPossessionBullet(c.id), c.stored);
    }
    // Bat holds 25 after the loop, so only 74 of the 100 fit below 99, and the return value is
    // what was really added.
    EXPECT_EQ(save->AddPossessionBullet(Bat, 100), 74);
    EXPECT_EQ(save->GetPossessionBullet(Bat), 99);
    EXPECT_EQ(save->SetPossessionBullet(77, 3), 0);  // no such stock
}

TEST_F(SaveStageGainsTest, AConsumableFirstStockedBecomesOwned) {
    EXPECT_FALSE(save->PossessionWeapons().count(Bomb));
    EXPECT_EQ(save->AddPossessionBullet(Bomb, 3), 3);
    EXPECT_EQ(save->PossessionWeapons().at(Bomb).at(1), 1);
    std::vector<int> order;
    // The order follows display_order, not the id: 10, 20, 41, 50.
    for (const auto& [id, levels] : save->SortPossessionWeapons()) order.push_back(id);
    EXPECT_EQ(order, (std::vector<int>{Slingshot, Bat, Bomb, Potion}));
}

TEST_F(SaveStageGainsTest, APickUpIsGoneAfterAGameOverAndOwnedAfterAClear) {
    for (bool clear : {false, true}) {
        SCOPED_TRACE(clear ? "clear" : "game over");
        Restart();
        // Must be off before the first change, so that Commit or RollBack decides what becomes of
        // the pick-ups.
        save->AutoSaveFlag = false;  // the stage begins
        save->ChangePossessionWeapon(MachineGun, 1, 1);
        save->AddPossessionBullet(Bat, 5);
        if (clear)
            save->Commit();
        else
            save->RollBack();
        save->AutoSaveFlag = true;
        // Flushing in both cases makes the game over meaningful: the weapon is absent because it
        // was rolled back, not because it was never written to disk.
        Store().Save();  // the end of the stage flushes
        SaveData& after = Restart();
        EXPECT_EQ(after.PossessionWeapons().count(MachineGun), clear ? 1u : 0u);
        EXPECT_EQ(after.GetPossessionBullet(MachineGun), clear ? -1 : 0);
        EXPECT_EQ(after.GetPossessionBullet(Bat), clear ? 25 : 20);
    }
}

TEST_F(SaveStageGainsTest, AWornWeaponBreaksIntoItsBrokenFormInItsOwnSlot) {
    // A single copy, so the break uses up the last hammer and its possession entry goes.
    save->ChangePossessionWeapon(Hammer, 1, 1);
    save->SetEquipWeapon({S(Bat, 1), S(Slingshot, 1), S(Hammer, 1), _, _});
    save->SetSpecialWeapon({Hammer, 1});
    EXPECT_EQ(save->AddUseWeaponCounts(Hammer, 1), -1);  // 1 use: below the first row, whose chance is 0
    EXPECT_EQ(save->UseWeaponCounts().at(Hammer).at(1), 1);
    EXPECT_EQ(save->AddUseWeaponCounts(Hammer, 1), BrokenBat);  // 2 uses: the 100 % row
    // The broken form takes slot 2 itself; the slot is not emptied as when an item runs out.
    EXPECT_EQ(save->EquipWeapon(), (std::vector<Slot>{S(Bat, 1), S(Slingshot, 1), S(BrokenBat, 1), _, _}));
    EXPECT_EQ(save->SpecialWeapon(), (IntPair{BrokenBat, 1}));
    EXPECT_FALSE(save->PossessionWeapons().count(Hammer));
    EXPECT_EQ(save->PossessionWeapons().at(BrokenBat).at(1), 1);
    EXPECT_FALSE(save->UseWeaponCounts().count(Hammer));  // a new hammer starts from 0 uses
}

TEST_F(SaveStageGainsTest, WornPastTheLastRowAWeaponAlwaysBreaks) {
    save->ChangePossessionWeapon(Hammer, 1, 1);
    // The next use is the tenth, beyond the last hammer row at 4, so no row covers it and the
    // weapon must still break.
    save->SetUseWeaponCounts({{Hammer, {{1, 9}}}});
    EXPECT_EQ(save->AddUseWeaponCounts(Hammer, 1), BrokenBat);
}

TEST_F(SaveStageGainsTest, TheBreakDrawFollowsTheSeededGenerator) {
    // Pipe: 50 % per use below 10 uses. Replay the generator to know the first draw below 50.
    eng::Random::Seed(7);
    int expectedUses = 0;
    // Stops at 9 because the pipe's row covers only uses below 10; the first draw under 50 gives
    // the use that should break it.
    for (int uses = 1; uses < 10 && !expectedUses; ++uses)
        if (eng::Random::Range(0, 100) < 50) expectedUses = uses;
    ASSERT_GT(expectedUses, 0) << "pick another seed";
    save->ChangePossessionWeapon(Pipe, 1, 1);
    // Seeding again right before the wear loop restarts the same sequence. The counts match only
    // if each use takes exactly one draw.
    eng::Random::Seed(7);
    int uses = 0, broken = -1;
    // -1 means the weapon held. The cap of 20 ends the loop if it never breaks.
    while (broken == -1 && uses < 20) {
        broken = save->AddUseWeaponCounts(Pipe, 1);
        ++uses;
    }
    EXPECT_EQ(uses, expectedUses);
    EXPECT_EQ(broken, BrokenBat);
}

TEST_F(SaveStageGainsTest, AWeaponWithoutBreakRowsCountsNoUses) {
    // Bat has no break rows in the master data, so a use leaves no count and does not even create
    // the stored key.
    EXPECT_EQ(save->AddUseWeaponCounts(Bat, 1), -1);
    EXPECT_TRUE(save->UseWeaponCounts().empty());
    EXPECT_FALSE(Store().HasKey(SaveData::KEY_USE_WEAPON_COUNTS));
}

}  // namespace
