// The player's progress in a damaged or hostile store: what survives each kind of damage, read through the
// real store file and SaveData, and what the next clear writes back.
#include <gtest/gtest.h>

#include <functional>

#include "SaveTestSupport.h"
#include "engine/core/Log.h"
#include "engine/device/Device.h"
#include "tests/engine/PlainUser.h"

using namespace save_test;
using IntPair = SaveData::IntPair;

namespace {

/// A store a player of a few hours might have: area 2 stage 3 open, 500 experience, two weapons won,
/// records in the first cells, stories seen.
std::string progressStore(const std::string& extraInts = "", const std::string& extraFloats = "",
                          const std::string& extraStrings = "") {
    return "{\"format\":1,\"int\":{\"OpenStage\":23,\"NowVersion\":1" + extraInts +
           "},\"float\":{\"SEVolume\":0.5" + extraFloats +
           "},\"string\":{\"UserExp\":\"1f4\",\"OpenStroy\":\"1,2\","
           "\"PossessionWeapons\":\"1-1-1,2-1-1,5-2-1,6-1-2,32-1-1\","
           "\"HighScores\":\"a,b,c\",\"HavePlayerId\":\"111\"" +
           extraStrings + "}}";
}

class DamagedStoreTest : public SaveFixture {
protected:
    fs::path file() { return Store().file(); }
    void write(const std::string& text) { std::ofstream(file(), std::ios::binary) << text; }
    std::string stored() { return eng::Device::ReadFile(file()).value_or("<unreadable>"); }
    /// The text of the file moved or copied aside ("" when none).
    std::string aside() {
        for (const auto& e : fs::directory_iterator(file().parent_path()))
            if (e.path().filename().string().rfind("prefs.json.corrupt-", 0) == 0)
                return eng::Device::ReadFile(e.path()).value_or("");
        return "";
    }
    bool asideExists() {
        for (const auto& e : fs::directory_iterator(file().parent_path()))
            if (e.path().filename().string().rfind("prefs.json.corrupt-", 0) == 0) return true;
        return false;
    }
    /// The progress of progressStore() is all there.
    void expectProgress(SaveData& s) {
        EXPECT_EQ(s.OpenStage(), (IntPair{2, 3}));
        EXPECT_EQ(s.UserExp(), 500);
        EXPECT_EQ(s.PossessionWeapons().size(), 5u);
        EXPECT_EQ(s.HighScores()[0][2], 12);
    }
};

TEST_F(DamagedStoreTest, EachKindOfDamageKeepsWhatCanBeRead) {
    struct Case {
        std::string name;
        std::function<void()> damage;
        std::function<void(SaveData&)> survives;
    };
    const std::vector<Case> cases = {
        {"cut short: not the store's format; the original is moved aside and the game starts afresh",
         [&] { write(progressStore().substr(0, 60)); },
         [&](SaveData& s) {
             EXPECT_TRUE(asideExists());
             EXPECT_EQ(s.OpenStage(), (IntPair{1, 1}));
             EXPECT_TRUE(Store().Save());
         }},
        {"a byte that is not UTF-8 costs that key only",
         [&] { write(progressStore("", "", ",\"SpecialWeapon\":\"5-\xff\"")); },
         [&](SaveData& s) {
             expectProgress(s);
             EXPECT_EQ(s.SpecialWeapon(), (IntPair{0, 0}));
             EXPECT_TRUE(asideExists());
         }},
        {"a wrong type costs that key only", [&] { write(progressStore(",\"HighKillCount\":3")); },
         [&](SaveData& s) {
             expectProgress(s);
             EXPECT_EQ(s.HighKillCount()[0][0], 0);
         }},
        {"an int beyond 32 bits costs that key only",
         [&] { write(progressStore(",\"StaminaPoint\":4294967296")); },
         [&](SaveData& s) {
             expectProgress(s);
             EXPECT_EQ(s.StaminaPoint(), 300);
         }},
        {"a float beyond float costs that key only (it stopped every start)",
         [&] { write(progressStore("", ",\"BGMVolume\":1e39")); },
         [&](SaveData& s) {
             expectProgress(s);
             EXPECT_FLOAT_EQ(s.BgmVolume(), 1.0f);
             EXPECT_FLOAT_EQ(s.SeVolume(), 0.5f);
         }},
        {"no character owned (\"000\"): the starters are owned",
         [&] { write(progressStore("", "", ",\"HavePlayerId\":\"000\"")); },
         [&](SaveData& s) {
             EXPECT_EQ(s.HavePlayerId(), (std::vector<int>{1, 3}));
         }},
        {"no character owned (\"\"): the starters are owned",
         [&] { write(progressStore("", "", ",\"HavePlayerId\":\"\"")); },
         [&](SaveData& s) {
             EXPECT_EQ(s.HavePlayerId(), (std::vector<int>{1, 3}));
         }},
        {"an open stage outside the table reads as the last there is",
         [&] { write(progressStore(",\"OpenStage\":95")); },
         [&](SaveData& s) {
             EXPECT_EQ(s.OpenStage(), (IntPair{8, 2}));
         }},
        {"a held pattern the stage does not have reads as its last",
         [&] { write(progressStore(",\"HoldMapPattern\":9")); },
         [&](SaveData& s) { EXPECT_EQ(s.GetHoldMapPattern(7, 3, 3), 3); }},
        {"bullets above their maximum and -1 for a limited bullet are clamped",
         [&] { write(progressStore("", "", ",\"PossessionBullets\":\"-1,-1,0,0,0,0,0,0,0,0,0,500\"")); },
         [&](SaveData& s) {
             EXPECT_EQ(s.GetPossessionBullet(1), 0);
             EXPECT_EQ(s.GetPossessionBullet(2), -1);  // unlimited by the table
             EXPECT_EQ(s.GetPossessionBullet(12), 30);
         }},
        {"a huge rare-item count reads the table's cells only",
         [&] { write(progressStore(",\"GetRareItem\":268435456,\"GetRareItemCount\":2147483647")); },
         [&](SaveData& s) {
             EXPECT_TRUE(s.IsGetRareItem(1, 1));
             EXPECT_FALSE(s.IsGetRareItem(1, 2));
         }},
        {"upper-case hex reads",
         [&] { write(progressStore("", "", ",\"UserExp\":\"1F4\",\"CirclingRank\":\"A\"")); },
         [&](SaveData& s) {
             EXPECT_EQ(s.UserExp(), 500);
             EXPECT_EQ(s.CirclingRank(), 10);
         }},
        {"a folder in place of the file: left alone, saving off, nothing lost",
         [&] { fs::create_directories(file() / "keep"); },
         [&](SaveData& s) {
             EXPECT_EQ(s.OpenStage(), (IntPair{1, 1}));
             EXPECT_FALSE(Store().SavingProblem().empty());
             EXPECT_FALSE(Store().Save());
             EXPECT_TRUE(fs::exists(file() / "keep"));
             EXPECT_FALSE(asideExists());
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::error_code ec;
        for (const auto& e : fs::directory_iterator(harness->dataDir()))
            if (e.path().filename().string().rfind("prefs.json", 0) == 0) fs::remove_all(e.path(), ec);
        c.damage();
        c.survives(Restart());
    }
}

// A store the game may not read or write: the player keeps playing and nothing stored is replaced. A file
// that could not be read at start is never saved over by that run, even once it reads again (its values
// are a fresh player's); a read-only folder keeps this run's changes for the first save that works.
TEST_F(DamagedStoreTest, AStoreThatCannotBeReadOrWrittenLosesNothing) {
    struct Case {
        std::string name;
        fs::perms file, folder;
        bool readAtStart;
    };
    const Case cases[] = {
        {"unreadable file", fs::perms::none, fs::perms::all, false},
        {"read-only folder", fs::perms::owner_read | fs::perms::others_read,
         fs::perms::owner_all | fs::perms::others_read | fs::perms::others_exec, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path dir = harness->dataDir();
        fs::permissions(dir, fs::perms::all);
        fs::remove(file());
        write(progressStore());
        const std::string before = stored();
        fs::permissions(file(), c.file);
        fs::permissions(dir, c.folder);
        {
            AsPlainUser plain;
            SaveData& s = Restart();
            s.SetTextSpeed(80);
            EXPECT_FALSE(Store().Save());
            EXPECT_FALSE(Store().SavingProblem().empty());
        }
        fs::permissions(dir, fs::perms::all);
        fs::permissions(file(), fs::perms::all);
        EXPECT_EQ(stored(), before);
        {
            AsPlainUser plain;
            EXPECT_EQ(Store().Save(), c.readAtStart);
        }
        if (!c.readAtStart) {
            EXPECT_EQ(stored(), before);
        }
        SaveData& again = Restart();
        expectProgress(again);
        EXPECT_EQ(again.TextSpeed(), c.readAtStart ? 80 : 50);
    }
}

// What a clear writes back: only what the stage changed, and a damaged list or table keeps its good items.
TEST_F(DamagedStoreTest, AClearWritesOnlyWhatChangedAndKeepsTheGoodItems) {
    write(
        progressStore("", "",
                      ",\"EquipPortion\":\"oops\",\"PossessionBullets\":\"20,-1,x\","
                      "\"HighKillCount\":\"4,zz,6\",\"PossessionWeapons\":\"1-1-1,2-1-1,bad,5-2-1,6-1-2\""));
    SaveData& s = Restart();
    s.AutoSaveFlag = false;
    s.ChangePossessionWeapon(Pipe, 1, 1);  // a pick-up in the stage
    s.EquipPortion();                      // read (damaged, as its default), not changed
    s.Commit();
    s.AutoSaveFlag = true;
    EXPECT_TRUE(s.ChangeHighKillCount(1, 4, 9));  // a new record beside a bad cell
    Store().Save();

    SaveData& after = Restart();
    EXPECT_EQ(after.PossessionWeapons(),
              (SaveData::LevelCounts{{1, {{1, 1}}}, {2, {{1, 1}}}, {5, {{2, 1}}}, {6, {{1, 3}}}}));
    EXPECT_EQ(Store().GetString(SaveData::KEY_EQUIP_PORTION), "oops");
    EXPECT_EQ(Store().GetString(SaveData::KEY_POSSESSION_BULLETS), "20,-1,x");
    EXPECT_EQ(after.HighKillCount()[0], (std::vector<int>{4, 0, 6, 9}));
}

// A damaged list costs only what is damaged: a bad byte costs its item, a value of the wrong type stays in
// the file as it was through a clear (the clear does not lay the defaults and the stage's gains over it),
// and a text that reads not at all is kept aside before the clear replaces it.
TEST_F(DamagedStoreTest, ADamagedListKeepsWhatReadsThroughAClear) {
    auto storeWith = [](const std::string& lists) {
        return "{\"format\":1,\"int\":{\"OpenStage\":23,\"NowVersion\":1},\"string\":{" + lists + "}}";
    };
    struct Case {
        std::string name, lists;
        std::function<void(SaveData&)> after;
    };
    const std::vector<Case> cases = {
        {"a bad byte in one item",
         "\"PossessionWeapons\":\"1-1-1,2-1-1,5-2-\xff,6-1-2,32-1-1\",\"PossessionBullets\":\"20,-1,\xff,0,0,"
         "0,0,"
         "0,0,0,0,25\",\"HighScores\":\"a,\xff,c\"",
         [&](SaveData& s) {
             EXPECT_EQ(s.PossessionWeapons(),
                       (SaveData::LevelCounts{{1, {{1, 1}}}, {2, {{1, 1}}}, {6, {{1, 3}}}, {32, {{1, 1}}}}));
             EXPECT_EQ(s.GetPossessionBullet(1), 25);
             EXPECT_EQ(s.GetPossessionBullet(12), 25);
             EXPECT_EQ(s.HighScores()[0], (std::vector<int64_t>{10, 0, 12, 0x99}));
         }},
        {"a wrong type", "\"PossessionWeapons\":[1,2],\"PossessionBullets\":20,\"HighScores\":{\"a\":1}",
         [&](SaveData&) {
             for (const std::string& key : {SaveData::KEY_POSSESSION_WEAPONS,
                                            SaveData::KEY_POSSESSION_BULLETS, SaveData::KEY_HIGH_SCORES})
                 EXPECT_TRUE(Store().IsDamaged(key)) << key;
         }},
        {"unreadable text",
         "\"PossessionWeapons\":\"garbage\",\"PossessionBullets\":\"garbage\",\"HighScores\":\"garbage\"",
         [&](SaveData& s) {
             EXPECT_EQ(s.PossessionWeapons().count(Pipe), 1u);  // replaced at the clear: defaults and gains
             EXPECT_NE(aside().find("\"PossessionWeapons\":\"garbage\""), std::string::npos) << aside();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const auto& e : fs::directory_iterator(harness->dataDir()))
            if (e.path().filename().string().rfind("prefs.json", 0) == 0) fs::remove(e.path());
        write(storeWith(c.lists));
        SaveData& s = Restart();
        s.AutoSaveFlag = false;  // a stage: a pipe and stones picked up
        s.ChangePossessionWeapon(Pipe, 1, 1);
        s.AddPossessionBullet(Bat, 5);
        s.Commit();
        s.AutoSaveFlag = true;
        EXPECT_TRUE(s.ChangeHighScore(1, 4, 0x99));
        ASSERT_TRUE(Store().Save());
        c.after(Restart());
    }
}

}  // namespace
