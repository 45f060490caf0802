// The store's mechanics: defaults of a fresh store, what is written when, the in-stage gate, commit and
// roll-back, a damaged store, and tables that outgrew what was stored.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "SaveTestSupport.h"
#include "engine/core/Log.h"
#include "engine/device/Device.h"

using namespace save_test;
using Slot = SaveData::Slot;
using IntPair = SaveData::IntPair;

namespace {

// After Reload() or Restart(), save stands for the newly made object, so the tests can tell a
// stored value from one that was only cached. Reload() still sees values set in the store but not
// yet flushed.
class SaveDataStoreTest : public SaveFixture {};

TEST_F(SaveDataStoreTest, AFreshStoreReadsTheDefaults) {
    SaveData& s = *save;
    // Slots keep their position, so the empty ones are part of the value. The equipped ids 1, 2
    // and 32 are also the ones owned by default below, each once at level 1.
    EXPECT_EQ(s.EquipWeapon(),
              (std::vector<Slot>{IntPair{1, 1}, IntPair{2, 1}, std::nullopt, std::nullopt, std::nullopt}));
    EXPECT_EQ(s.EquipPortion(),
              (std::vector<Slot>{IntPair{32, 1}, std::nullopt, std::nullopt, std::nullopt}));
    EXPECT_EQ(s.PossessionWeapons(), (SaveData::LevelCounts{{1, {{1, 1}}}, {2, {{1, 1}}}, {32, {{1, 1}}}}));
    // The stock is a count, except that -1 means unlimited. An id that is not owned, such as 12,
    // reads 0 and is no error.
    EXPECT_EQ(s.GetPossessionBullet(1), 20);
    EXPECT_EQ(s.GetPossessionBullet(2), -1);
    EXPECT_EQ(s.GetPossessionBullet(32), 1);
    EXPECT_EQ(s.GetPossessionBullet(12), 0);
    EXPECT_EQ(s.SpecialWeapon(), (IntPair{0, 0}));
    EXPECT_TRUE(s.UseWeaponCounts().empty());
    EXPECT_EQ(s.StaminaPoint(), 300);
    EXPECT_EQ(s.OpenStage(), (IntPair{1, 1}));
    EXPECT_EQ(s.CirclingRank(), 1);
    EXPECT_EQ(s.MaxCirclingRank(), 1);
    EXPECT_FLOAT_EQ(s.SeVolume(), 0.8f);
    EXPECT_FLOAT_EQ(s.BgmVolume(), 1.0f);
    EXPECT_TRUE(s.PlayBgmFlag());
    EXPECT_TRUE(s.PlaySeFlag());
    EXPECT_EQ(s.TextSpeed(), 50);
    EXPECT_EQ(s.ControllerPosition(), 0);
    EXPECT_EQ(s.AutoPriorityWeapon(), 2);
    EXPECT_TRUE(s.IsConfirmReview());
    // One assertion covers all these flags: a single true one fails it, without saying which.
    EXPECT_FALSE(s.AgreeConditions() || s.NextCirclingFlag() || s.MustTutorial() || s.MustStory() ||
                 s.IsPuniCon() || s.ConfirmPuniCon() || s.IsBrokenAlert());
    EXPECT_EQ(s.HavePlayerId(), (std::vector<int>{1, 3}));
    // Without a stored value the hit points are made up for the owned players only, so player 2
    // has no entry.
    EXPECT_EQ(s.PlayerHp(), (std::map<int, float>{{1, 200.0f}, {3, 160.0f}}));
    EXPECT_EQ(s.UserExp(), 0);
    EXPECT_EQ(s.EnergyDrink(), 0);
    EXPECT_EQ(s.CumulativeLogin(), 0);
    EXPECT_EQ(s.UseEvaluationCount() + s.EvaluationStock() + s.GetEvaluationSum(), 0);
    EXPECT_EQ(s.TutorialState(), SaveData::TutorialStates{});
    EXPECT_TRUE(s.OpenStroy().empty());
    EXPECT_FALSE(s.IsRescueZadova());
    EXPECT_EQ(s.LastMomotaro(), SaveDateTime::MinValue);
    EXPECT_EQ(s.LoginBonusTable(), (SaveData::LoginBonusRows{IntPair{1, 200}, IntPair{32, 20},
                                                             IntPair{12, 120}, IntPair{16, 100}}));
    // Seven normal areas of four cells and the event area's one stage.
    std::vector<int> sizes(7, 4);
    sizes.push_back(1);
    EXPECT_EQ(s.TableShape().RowSizes(), sizes);
    EXPECT_EQ(s.HighScores(), s.TableShape().Empty<int64_t>());
    EXPECT_EQ(s.HighEvaluations(), s.TableShape().Empty<int>());
    EXPECT_EQ(s.GetRareItem(), s.TableShape().Empty<bool>());
    // Recipe ids start at 1 and positions at 0: positions 0 and 29 are recipes 1 and 30, the two
    // that are open from the start.
    std::vector<int> recipes(31, 0);
    recipes[0] = recipes[29] = 1;
    EXPECT_EQ(s.OpenRecipe(), recipes);
}

TEST_F(SaveDataStoreTest, OnlyThreeKeysAreWrittenByTheirFirstRead) {
    // Taken before any read, because the stamina time must be stored as this moment.
    const int64_t now = harness->clock().NowMs();
    app->networkTime = SaveDateTime::FromLocal(2027, 3, 10, 12, 0);  // March 10 at home and in Japan
    save->StaminaHealTime();
    save->NoPlayHpHealTime();
    save->LastLoginBonusDay();
    save->OpenRecipe();
    save->LastMomotaro();
    save->PlayerHp();
    save->HavePlayerId();
    save->LoginBonusTable();
    // The login day is stored as a date: noon on March 10 was set, midnight of that day is
    // written. The recipe string has one digit per recipe, with ones in places 1 and 30.
    EXPECT_EQ(Store().GetString(SaveData::KEY_STAMINA_HEAL_TIME), SaveDateTime::Format(now));
    EXPECT_EQ(Store().GetString(SaveData::KEY_LAST_LOGIN_BONUS_DAY),
              SaveDateTime::Format(SaveDateTime::FromLocal(2027, 3, 10)));
    EXPECT_EQ(Store().GetString(SaveData::KEY_OPEN_RECIPE), "1000000000000000000000000000010");
    // These getters return a default without storing it, so a later change of the default still
    // reaches a player who never changed the value.
    for (const std::string& key :
         {SaveData::KEY_NO_PLAY_HP_HEAL_TIME, SaveData::KEY_LAST_MOMOTARO, SaveData::KEY_PLAYER_HP,
          SaveData::KEY_HAVE_PLAYER_ID, SaveData::KEY_LOGIN_BONUS_TABLE})
        EXPECT_FALSE(Store().HasKey(key)) << key;
    // "OpenRecipe" is flushed at once.
    EXPECT_EQ(Restart().OpenRecipe()[29], 1);
    EXPECT_TRUE(Store().HasKey(SaveData::KEY_OPEN_RECIPE));
}

TEST_F(SaveDataStoreTest, CheckVersionStoresVersionOneOnceAndFlushes) {
    save->CheckVersion();
    // nowVersion shows what was stored before the check, so it stays 0 on the first run although 1
    // has just been written. The restart then reads the 1, which proves the flush.
    EXPECT_EQ(save->nowVersion, 0);
    Restart().CheckVersion();
    EXPECT_EQ(save->nowVersion, 1);
    // A higher stored number must survive: the check fills in a missing version and does not reset
    // an existing one.
    Store().SetInt(SaveData::KEY_NOW_VERSION, 3);
    Reload().CheckVersion();
    EXPECT_EQ(Store().GetInt(SaveData::KEY_NOW_VERSION), 3);
}

TEST_F(SaveDataStoreTest, InStageValuesWaitForCommitWhileAutoSaveIsOff) {
    // The keys whose setters keep the value in memory while AutoSaveFlag is off. A new in-stage
    // value belongs in this list and needs a setter call below, or the check after Commit fails.
    const std::string held[] = {
        SaveData::KEY_EQUIP_WEAPON,       SaveData::KEY_EQUIP_PORTION,     SaveData::KEY_SPECIAL_WEAPON,
        SaveData::KEY_POSSESSION_WEAPONS, SaveData::KEY_USE_WEAPON_COUNTS, SaveData::KEY_POSSESSION_BULLETS,
        SaveData::KEY_GET_RARE_ITEM,      SaveData::KEY_IS_BROKEN_ALERT,   SaveData::KEY_ENERGY_DRINK};
    save->AutoSaveFlag = false;
    save->SetEquipWeapon({IntPair{2, 1}, std::nullopt, std::nullopt, std::nullopt, std::nullopt});
    save->SetEquipPortion({std::nullopt, std::nullopt, std::nullopt, std::nullopt});
    save->SetSpecialWeapon({7, 1});
    save->ChangePossessionWeapon(MachineGun, 1, 1);  // also the weapon's unlimited stock
    save->SetUseWeaponCounts({{Hammer, {{1, 4}}}});
    // Stage 0 shares its cell with stage 4, which is why both read as found after the reload.
    save->ChangeRareItem(2, 0);
    save->SetIsBrokenAlert(true);
    // A raised count is held like the other values; a lowered one is not, as the drink test
    // further down shows.
    save->SetEnergyDrink(save->EnergyDrink() + 1);
    save->SetStaminaPoint(120);  // not an in-stage value: written at once
    for (const std::string& key : held) EXPECT_FALSE(Store().HasKey(key)) << key;
    EXPECT_EQ(Store().GetInt(SaveData::KEY_STAMINA_POINT), 120);

    // Commit writes the held values even though the flag is off, and leaves the flag as it was.
    // Switching it back on is left to the caller.
    save->Commit();
    EXPECT_FALSE(save->AutoSaveFlag);
    for (const std::string& key : held) EXPECT_TRUE(Store().HasKey(key)) << key;
    // Read through a new object, so the values below come from the store and not from the cache
    // that the setters filled.
    SaveData& s = Reload();
    EXPECT_EQ(s.EquipWeapon()[0], (IntPair{2, 1}));
    EXPECT_EQ(s.EquipPortion()[0], std::nullopt);
    EXPECT_EQ(s.SpecialWeapon(), (IntPair{7, 1}));
    EXPECT_EQ(s.PossessionWeapons().at(MachineGun).at(1), 1);
    EXPECT_EQ(s.GetPossessionBullet(MachineGun), -1);
    EXPECT_EQ(s.UseWeaponCounts().at(Hammer).at(1), 4);
    EXPECT_TRUE(s.IsGetRareItem(2, 0));
    EXPECT_TRUE(s.IsGetRareItem(2, 4));
    EXPECT_TRUE(s.IsBrokenAlert());
    EXPECT_EQ(s.EnergyDrink(), 1);
}

// Commit may write only what was loaded or set. If it wrote defaults for the rest, they would be
// frozen into the store, and a fresh store would no longer be empty.
TEST_F(SaveDataStoreTest, CommitWithNothingLoadedWritesNothing) {
    save->AutoSaveFlag = false;
    save->Commit();
    save->AutoSaveFlag = true;
    save->Commit();
    Store().Save();
    // The whole file is compared, so one stray key of any type fails the test.
    EXPECT_EQ(eng::Device::ReadFile(Store().file()).value_or(""),
              "{\n\t\"float\": {},\n\t\"format\": 1,\n\t\"int\": {},\n\t\"string\": {}\n}\n");
}

TEST_F(SaveDataStoreTest, ADrinkSpentInALostStageStaysSpentAndTheFoundOneIsDropped) {
    save->SetEnergyDrink(2);
    // Both endings start from 2 stored drinks. Finding one makes 3 in memory and leaves 2 stored;
    // drinking one makes 2 in memory and 1 stored. A roll-back then goes to the stored 1, a commit
    // writes the 2.
    struct Case {
        const char* end;
        bool clear;
        int after;
    };
    for (Case c : {Case{"game over", false, 1}, Case{"clear", true, 2}}) {
        SCOPED_TRACE(c.end);
        save->SetEnergyDrink(2);
        save->AutoSaveFlag = false;
        save->SetEnergyDrink(save->EnergyDrink() + 1);  // found: held
        EXPECT_EQ(Store().GetInt(SaveData::KEY_ENERGY_DRINK), 2);
        save->SetEnergyDrink(save->EnergyDrink() - 1);  // drunk: written at once
        // The stored number goes down by the one drunk, from 2 to 1. Storing the count in memory,
        // also 2, would save the found drink before the stage is cleared.
        EXPECT_EQ(Store().GetInt(SaveData::KEY_ENERGY_DRINK), 1);
        if (c.clear)
            save->Commit();
        else
            save->RollBack();
        // The flag goes back on only after the commit or roll-back, and must be on before the next
        // case sets its starting 2.
        save->AutoSaveFlag = true;
        EXPECT_EQ(save->EnergyDrink(), c.after);
        EXPECT_EQ(Reload().EnergyDrink(), c.after);
    }
}

TEST_F(SaveDataStoreTest, RollBackForgetsHeldValuesAndKeepsWrittenOnes) {
    // Reading first puts the default in the cache, so the roll-back has to drop a value that was
    // loaded and then changed.
    save->EquipWeapon();
    save->AutoSaveFlag = false;
    save->SetEquipWeapon({std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt});
    // A high score is not an in-stage value: it is written at once even with the flag off, and so
    // outlives the roll-back.
    save->ChangeHighScore(1, 1, 500);
    save->RollBack();
    save->AutoSaveFlag = true;
    EXPECT_EQ(save->EquipWeapon()[0], (IntPair{1, 1}));
    EXPECT_EQ(save->HighScores()[0][0], 500);
}

TEST_F(SaveDataStoreTest, PlayerHpWritesAZeroForAMissingIdAndSkipsItOnReading) {
    save->SetPlayerHp({{1, 200.0f}, {3, 40.5f}});
    // The place in the text is the player id minus one, so the gap at player 2 needs a 0 to keep
    // player 3 in third place. On reading, that 0 makes no entry.
    EXPECT_EQ(Store().GetString(SaveData::KEY_PLAYER_HP), "200,0,40.5");
    EXPECT_EQ(Reload().PlayerHp(), (std::map<int, float>{{1, 200.0f}, {3, 40.5f}}));
}

TEST_F(SaveDataStoreTest, OwnedPlayersAreOneCharacterPerPlayerRow) {
    save->SetHavePlayerId({1, 2, 3});
    // One digit for each player row, 1 for owned and 0 for not, so the length follows the master
    // data and not the list passed in.
    EXPECT_EQ(Store().GetString(SaveData::KEY_HAVE_PLAYER_ID), "111");
    save->SetHavePlayerId({1, 2});
    EXPECT_EQ(Store().GetString(SaveData::KEY_HAVE_PLAYER_ID), "110");
    // The starters (players 1 and 3) are always owned: none of them stored reads them owned again.
    EXPECT_EQ(Reload().HavePlayerId(), (std::vector<int>{1, 2, 3}));
}

TEST_F(SaveDataStoreTest, APlayerTheMasterDataLacksIsLeftOut) {
    // The fourth digit stands for a player without a row. It is ignored on reading, and the
    // default hit points are made for the remaining players only.
    Store().SetString(SaveData::KEY_HAVE_PLAYER_ID, "1011");
    SaveData& s = Reload();
    EXPECT_EQ(s.HavePlayerId(), (std::vector<int>{1, 3}));
    EXPECT_EQ(s.PlayerHp(), (std::map<int, float>{{1, 200.0f}, {3, 160.0f}}));
    // Reading does not write the shortened list back, so the fourth digit is still stored.
    EXPECT_EQ(Store().GetString(SaveData::KEY_HAVE_PLAYER_ID), "1011");
}

TEST_F(SaveDataStoreTest, SettingTheStickModeToItsValueChangesNothing) {
    // The setter compares with the cached value. With nothing cached, even the default false
    // counts as a change and raises the confirm flag.
    save->SetIsPuniCon(false);  // nothing cached yet: written
    EXPECT_TRUE(save->ConfirmPuniCon());
    // Removes the flag just raised; the reload that follows also drops its cached copy, so the
    // next check starts clean.
    Store().DeleteKey(SaveData::KEY_CONFIRM_PUNI_CON);
    SaveData& s = Reload();
    // This read is what fills the cache. Without it the next call would again count as a change.
    s.IsPuniCon();
    s.SetIsPuniCon(false);
    EXPECT_FALSE(s.ConfirmPuniCon());
    EXPECT_FALSE(Store().HasKey(SaveData::KEY_CONFIRM_PUNI_CON));
    s.SetIsPuniCon(true);
    EXPECT_TRUE(Reload().IsPuniCon());
    EXPECT_TRUE(save->ConfirmPuniCon());
}

TEST_F(SaveDataStoreTest, StaminaIsCappedAtTheLevelsStamina) {
    // The limit is applied when the value is set and comes from the current level: 350 becomes 300
    // at level 1 and 320 at level 2.
    save->SetStaminaPoint(350);
    EXPECT_EQ(save->StaminaPoint(), 300);
    app->SetLevel(2);
    save->SetStaminaPoint(350);
    EXPECT_EQ(Reload().StaminaPoint(), 320);
}

TEST_F(SaveDataStoreTest, ScoresAreHexAndEvaluationsADigitString) {
    save->ChangeHighScore(1, 2, 255);
    save->ChangeHighEvaluations(1, 0, 3);
    save->ChangeHighKillCount(8, 1, 12);
    // The table has 7 x 4 + 1 = 29 cells. The score goes to the second, as ff for 255, which
    // leaves 27 zeros after it.
    std::string zeros27;
    for (int i = 0; i < 27; ++i) zeros27 += ",0";
    EXPECT_EQ(Store().GetString(SaveData::KEY_HIGH_SCORES), "0,ff" + zeros27);
    // Stage 0 is kept in the fourth cell of its area, so the 3 is the fourth digit.
    EXPECT_EQ(Store().GetString(SaveData::KEY_HIGH_EVALUATIONS), "00030000000000000000000000000");
    // Kill counts are decimal. The first 27 cells take up 54 characters as a zero and a comma
    // each, so what is left is the 28th cell and the event stage's 12.
    EXPECT_EQ(Store().GetString(SaveData::KEY_HIGH_KILL_COUNT).substr(54), "0,12");
}

TEST_F(SaveDataStoreTest, AShortStoredTableReadsZerosAndIsWrittenWholeOnTheNextChange) {
    // Scores are hex, so these two items read as 10 and 11.
    Store().SetString(SaveData::KEY_HIGH_SCORES, "a,b");
    const int warnings = eng::Log::WarningCount();
    SaveData& s = Reload();
    EXPECT_EQ(s.HighScores()[0][0], 10);
    EXPECT_EQ(s.HighScores()[0][1], 11);
    EXPECT_EQ(s.HighScores()[7][0], 0);
    EXPECT_EQ(eng::Log::WarningCount(), warnings);  // a short table is no damage
    EXPECT_TRUE(s.ChangeHighScore(8, 1, 7));
    // The change touched one cell, yet all 29 are written, so the zeros that were filled in on
    // reading are now stored too.
    EXPECT_EQ(save_codec::Split(Store().GetString(SaveData::KEY_HIGH_SCORES), ',').size(), 29u);
}

TEST_F(SaveDataStoreTest, RareItemFlagsReadBackInTheirOwnCells) {
    save->ChangeRareItem(7, 4);
    save->ChangeRareItem(8, 1);
    // Area 7 stage 4 is flag 27 and area 8 stage 1 is flag 28. Counted back from the last of 29
    // flags they are bits 1 and 0.
    EXPECT_EQ(Store().GetInt(SaveData::KEY_GET_RARE_ITEM), 0b11);  // only the last two of 29 flags
    SaveData& s = Reload();
    // Visits every cell, so a flag that slipped into a neighbouring one is caught as well as a
    // lost one.
    for (int a = 1; a <= 8; ++a)
        for (int st = 1; st <= (a == 8 ? 1 : 4); ++st)
            EXPECT_EQ(s.IsGetRareItem(a, st), (a == 7 && st == 4) || a == 8);
}

TEST_F(SaveDataStoreTest, RecipesAddedAfterTheStringWasWrittenStartHidden) {
    // Four digits where the master data has 31 recipes. The stored ones keep their places and the
    // rest read 0, even recipe 30, which is open only in the default of a fresh store.
    Store().SetString(SaveData::KEY_OPEN_RECIPE, "1001");
    SaveData& s = Reload();
    // Stops the test here if the list is short, since the lines below index it up to position 30.
    ASSERT_EQ(s.OpenRecipe().size(), 31u);
    EXPECT_EQ(s.OpenRecipe()[3], 1);
    EXPECT_EQ(s.OpenRecipe()[30], 0);
    // The result tells whether the recipe moved up. Going to 2 does; the 1 offered afterwards is
    // lower, returns false and leaves the 2 stored.
    EXPECT_TRUE(s.CheckAndAddRecipe(31, 2));
    EXPECT_FALSE(s.CheckAndAddRecipe(31, 1));
    EXPECT_EQ(Store().GetString(SaveData::KEY_OPEN_RECIPE), "1001000000000000000000000000002");
}

// A store damaged key by key: each key keeps the items that read (or reads its default when none does) with
// one warning naming it, the damaged value stays stored, and the good keys beside it read their own values.
TEST_F(SaveDataStoreTest, ADamagedKeyKeepsWhatReadsAndTheRestTakesTheDefault) {
    // One damaged key: how to damage it and what must be read afterwards. For a list that is still
    // partly readable, readsDefault checks for the kept items and not for a pure default.
    struct Bad {
        std::string key;
        std::function<void(eng::Prefs&)> damage;
        std::function<bool(SaveData&)> readsDefault;
    };
    // Key and value are captured by copy, because the returned function runs long after this call
    // has ended. The value is stored as text whatever type the key normally has, and a wrong type
    // counts as damage too.
    auto text = [](std::string key, std::string v) {
        return [key, v](eng::Prefs& p) { p.SetString(key, v); };
    };
    auto integer = [](std::string key, int v) { return [key, v](eng::Prefs& p) { p.SetInt(key, v); }; };
    // An unreadable stamina time falls back to the current time, so that case needs the clock's
    // value.
    const int64_t now = harness->clock().NowMs();
    // A list or table keeps its good items, and a single value falls back whole. Packed flags are
    // also all or nothing: 29 flags reach up to bit 28, so bit 30 makes the integer unreadable and
    // every flag reads as not found. CumulativeLogin is read twice on purpose: the second read
    // must come from the cache, or it would add a second warning.
    const std::vector<Bad> cases = {
        {SaveData::KEY_EQUIP_WEAPON, text(SaveData::KEY_EQUIP_WEAPON, "1-1,x,,,"),
         [](SaveData& s) {
             // The unreadable second slot becomes empty, and the first keeps its weapon.
             return s.EquipWeapon()[0] == IntPair{1, 1} && !s.EquipWeapon()[1];
         }},
        {SaveData::KEY_EQUIP_PORTION, integer(SaveData::KEY_EQUIP_PORTION, 3),
         [](SaveData& s) {
             // An integer is stored where text belongs, so no item can be kept and the default
             // potion comes back.
             return s.EquipPortion()[0] == IntPair{32, 1};
         }},
        {SaveData::KEY_POSSESSION_WEAPONS, text(SaveData::KEY_POSSESSION_WEAPONS, "1-1--3"),
         [](SaveData& s) { return s.PossessionWeapons().size() == 3; }},
        {SaveData::KEY_USE_WEAPON_COUNTS, text(SaveData::KEY_USE_WEAPON_COUNTS, "5-1"),
         [](SaveData& s) { return s.UseWeaponCounts().empty(); }},
        {SaveData::KEY_POSSESSION_BULLETS, text(SaveData::KEY_POSSESSION_BULLETS, "20,-5"),
         [](SaveData& s) { return s.GetPossessionBullet(1) == 20 && s.GetPossessionBullet(2) == 0; }},
        {SaveData::KEY_SPECIAL_WEAPON, text(SaveData::KEY_SPECIAL_WEAPON, "3"),
         [](SaveData& s) {
             return s.SpecialWeapon() == IntPair{0, 0};
         }},
        {SaveData::KEY_STAMINA_POINT, integer(SaveData::KEY_STAMINA_POINT, -4),
         [](SaveData& s) { return s.StaminaPoint() == 300; }},
        {SaveData::KEY_ENERGY_DRINK, text(SaveData::KEY_ENERGY_DRINK, "2"),
         [](SaveData& s) { return s.EnergyDrink() == 0; }},
        {SaveData::KEY_STAMINA_HEAL_TIME, text(SaveData::KEY_STAMINA_HEAL_TIME, "12/31/2026 11:00:00 PM"),
         [now](SaveData& s) { return s.StaminaHealTime() == now; }},
        {SaveData::KEY_OPEN_STAGE, integer(SaveData::KEY_OPEN_STAGE, -3),
         [](SaveData& s) {
             return s.OpenStage() == IntPair{1, 1};
         }},
        {SaveData::KEY_HIGH_SCORES, text(SaveData::KEY_HIGH_SCORES, "0,zz"),
         [](SaveData& s) { return s.HighScores()[0][1] == 0; }},
        {SaveData::KEY_HIGH_EVALUATIONS, text(SaveData::KEY_HIGH_EVALUATIONS, "12x"),
         [](SaveData& s) { return s.HighEvaluations()[0][0] == 1 && s.HighEvaluations()[0][2] == 0; }},
        {SaveData::KEY_HIGH_KILL_COUNT, text(SaveData::KEY_HIGH_KILL_COUNT, "3,-1"),
         [](SaveData& s) { return s.HighKillCount()[0][0] == 3 && s.HighKillCount()[0][1] == 0; }},
        {SaveData::KEY_TUTORIAL_STATE, text(SaveData::KEY_TUTORIAL_STATE, "4096"),
         [](SaveData& s) { return s.TutorialState() == SaveData::TutorialStates{}; }},
        {SaveData::KEY_USER_EXP, text(SaveData::KEY_USER_EXP, "ffffffffffffffff"),
         [](SaveData& s) { return s.UserExp() == 0; }},
        {SaveData::KEY_OPEN_STROY, text(SaveData::KEY_OPEN_STROY, "1,a"),
         [](SaveData& s) { return s.OpenStroy() == std::vector<int>{1}; }},
        {SaveData::KEY_GET_RARE_ITEM, integer(SaveData::KEY_GET_RARE_ITEM, 1 << 30),
         [](SaveData& s) { return !s.IsGetRareItem(1, 1) && !s.IsGetRareItem(8, 1); }},
        {SaveData::KEY_CIRCLING_RANK, text(SaveData::KEY_CIRCLING_RANK, "0"),
         [](SaveData& s) { return s.CirclingRank() == 1; }},
        {SaveData::KEY_ENTRANCES_COUNTS, text(SaveData::KEY_ENTRANCES_COUNTS, "1,,2"),
         [](SaveData& s) { return s.EntrancesCounts()[0][0] == 1 && s.EntrancesCounts()[0][2] == 2; }},
        {SaveData::KEY_RESCUE_ZADOVA + "3", text(SaveData::KEY_RESCUE_ZADOVA + "3", "x"),
         [](SaveData& s) { return s.RescueZadova()[2] == std::array<int, 32>{}; }},
        {SaveData::KEY_LAST_MOMOTARO, text(SaveData::KEY_LAST_MOMOTARO, "yesterday"),
         [](SaveData& s) { return s.LastMomotaro() == SaveDateTime::MinValue; }},
        {SaveData::KEY_CUMULATIVE_LOGIN, integer(SaveData::KEY_CUMULATIVE_LOGIN, -2),
         [](SaveData& s) { return s.CumulativeLogin() == 0 && s.CumulativeLogin() == 0; }},
        {SaveData::KEY_LOGIN_BONUS_TABLE, text(SaveData::KEY_LOGIN_BONUS_TABLE, "1-200,32-20"),
         [](SaveData& s) {
             // Only two of the four rows are stored, and the missing ones come from the default
             // table. Unlike a short score table, a short login table counts as damage and warns.
             return s.LoginBonusTable()[3] == IntPair{16, 100};
         }},
        {SaveData::KEY_OPEN_RECIPE, text(SaveData::KEY_OPEN_RECIPE, "1x"),
         [](SaveData& s) { return s.OpenRecipe()[0] == 1; }},
        {SaveData::KEY_HAVE_PLAYER_ID, text(SaveData::KEY_HAVE_PLAYER_ID, "10x"),
         [](SaveData& s) {
             // The third digit is unreadable, yet player 3 is still owned, being a starter.
             return s.HavePlayerId() == std::vector<int>{1, 3};
         }},
        {SaveData::KEY_PLAYER_HP, text(SaveData::KEY_PLAYER_HP, "200,abc"),
         [](SaveData& s) {
             // One item could be read, so no defaults are filled in: player 3 has no entry here,
             // although a missing key would give 160.
             return s.PlayerHp() == std::map<int, float>{{1, 200.0f}};
         }},
        {SaveData::KEY_SE_VOLUME, [](eng::Prefs& p) { p.SetFloat(SaveData::KEY_SE_VOLUME, 7.0f); },
         [](SaveData& s) { return s.SeVolume() == 0.8f; }},
        {SaveData::KEY_BGM_VOLUME, [](eng::Prefs& p) { p.SetFloat(SaveData::KEY_BGM_VOLUME, NAN); },
         [](SaveData& s) { return s.BgmVolume() == 1.0f; }},
        {SaveData::KEY_TEXT_SPEED, integer(SaveData::KEY_TEXT_SPEED, 500),
         [](SaveData& s) { return s.TextSpeed() == 50; }},
        {SaveData::KEY_PLAY_BGM_FLAG, text(SaveData::KEY_PLAY_BGM_FLAG, "1"),
         [](SaveData& s) { return s.PlayBgmFlag(); }},
    };
    // All the damage is in place before the first read, so one bad key has the chance to disturb
    // another.
    for (const Bad& c : cases) c.damage(Store());
    // Good keys beside the damaged ones.
    Store().SetString(SaveData::KEY_HIGH_CLEAR_TIME, "9");
    Store().SetInt(SaveData::KEY_CONTROLLER_POSITION, 1);
    Store().SetString(SaveData::KEY_MAX_CIRCLING_RANK, "3");
    // Four numbered keys hold 32 flags each at the least, and the number counts from 1: key 4 is
    // row 3. The value 1 is bit 0, which is the last flag, position 31.
    Store().SetInt(SaveData::KEY_RESCUE_ZADOVA + "4", 1);
    Store().Save();
    // Taken after the flush and before any read, to compare with the file at the end.
    const std::string before = eng::Device::ReadFile(Store().file()).value_or("");

    SaveData& s = Restart();
    const int warnings = eng::Log::WarningCount();
    for (const Bad& c : cases) {
        // Counted for each case, so an extra warning is pinned on its own key and cannot make up
        // for a missing one elsewhere.
        const int w = eng::Log::WarningCount();
        EXPECT_TRUE(c.readsDefault(s)) << c.key;
        EXPECT_EQ(eng::Log::WarningCount() - w, 1) << c.key;
    }
    EXPECT_EQ(eng::Log::WarningCount() - warnings, static_cast<int>(cases.size()));
    EXPECT_EQ(s.HighClearTime()[0][0], 9);
    EXPECT_EQ(s.ControllerPosition(), 1);
    EXPECT_EQ(s.MaxCirclingRank(), 3);
    EXPECT_EQ(s.RescueZadova()[3][31], 1);
    // Nothing was written over: the store is as damaged as before.
    Store().Save();
    EXPECT_EQ(eng::Device::ReadFile(Store().file()).value_or(""), before);
}

// The event area has no boss stage: its row still has a cell for every stage, so its records land.
TEST_F(SaveDataStoreTest, TheEventAreaHasACellForItsStage) {
    // Area 8 is row 7 of the table. The two refused calls after it pass the same score, and must
    // leave the stored 40 as the only change.
    EXPECT_TRUE(save->ChangeHighScore(8, 1, 40));
    EXPECT_FALSE(save->ChangeHighScore(8, 2, 40));  // no such stage: nothing happens
    EXPECT_FALSE(save->ChangeHighScore(9, 1, 40));
    EXPECT_EQ(Reload().HighScores()[7][0], 40);
}

// More than 32 rare-item flags: the event area of this master data has six stages (34 cells).
class SaveDataManyStagesTest : public SaveFixture {
protected:
    SaveDataManyStagesTest() : SaveFixture(6) {}
};

TEST_F(SaveDataManyStagesTest, RareItemsBeyondThirtyTwoFlagsGoOnInAFurtherKey) {
    // With 34 cells, area 1 stage 1 is flag 0 and area 8 stage 6 is flag 33, so the two fall into
    // different integers.
    save->ChangeRareItem(1, 1);
    save->ChangeRareItem(8, 6);
    EXPECT_EQ(Store().GetInt(SaveData::KEY_GET_RARE_ITEM), INT32_MIN);  // flag 0 is the sign bit
    // The further key holds the remaining two flags, 32 and 33. The later one is bit 0, which
    // gives 1.
    EXPECT_EQ(Store().GetInt(SaveData::KEY_GET_RARE_ITEM_PART + "2"), 1);
    // The number of flags is stored as well, because the bit of a flag depends on how many were
    // packed with it.
    EXPECT_EQ(Store().GetInt(SaveData::KEY_GET_RARE_ITEM_COUNT), 34);
    SaveData& s = Restart();
    EXPECT_TRUE(s.IsGetRareItem(1, 1));
    EXPECT_TRUE(s.IsGetRareItem(8, 6));
    EXPECT_FALSE(s.IsGetRareItem(8, 5));
    EXPECT_FALSE(s.IsGetRareItem(1, 2));
}

TEST_F(SaveDataStoreTest, RareItemsStayInTheirCellsWhenTheMasterDataGainsStages) {
    // Area 3 stage 2 is flag 9, which is bit 19 when 29 flags are packed. Read as the first 32 of
    // 34 flags, bit 19 would be flag 12, area 4 stage 1. The reader therefore has to go by the
    // number of flags written, not by the number of cells there are now.
    save->ChangeRareItem(3, 2);
    save->ChangeRareItem(8, 1);
    // The next version of the game ships five more event stages (34 cells).
    DbData grown(BuildMasterData(harness->dataDir() / "grown.db", 6));
    FakeAppData grownApp(grown);
    // A second object over the same stored values, but with the larger tables, stands for the
    // updated game.
    SaveData s(grown, grownApp);
    EXPECT_TRUE(s.IsGetRareItem(3, 2));
    EXPECT_TRUE(s.IsGetRareItem(8, 1));
    EXPECT_FALSE(s.IsGetRareItem(8, 2));
    EXPECT_FALSE(s.IsGetRareItem(3, 3));
    // This write changes the stored layout to 34 flags. The old find must move along with it,
    // which the next object checks from the store with nothing cached.
    s.ChangeRareItem(8, 6);
    SaveData again(grown, grownApp);
    EXPECT_TRUE(again.IsGetRareItem(3, 2));
    EXPECT_TRUE(again.IsGetRareItem(8, 6));
}

class SaveDataFewRecipesTest : public SaveFixture {
protected:
    // One event stage as usual, but only ten recipe rows.
    SaveDataFewRecipesTest() : SaveFixture(1, 10) {}
};

TEST_F(SaveDataFewRecipesTest, TheDefaultRecipesFitATableOfFewerThanThirtyRows) {
    // The default opens recipes 1 and 30. Here position 29 does not exist, so the second must be
    // skipped and not written past the end of the list.
    EXPECT_EQ(save->OpenRecipe(), (std::vector<int>{1, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
}

}  // namespace
