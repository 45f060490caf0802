// The synthesis rules over a small fixture store: lookup, result kinds, experience, possessions and
// equipment, first-make bonus, recipe marks and messages.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "../core/SaveTestSupport.h"
#include "core/DbData.h"
#include "core/SaveData.h"
#include "engine/core/Log.h"
#include "screens/SynthesisRules.h"

namespace {

using save_test::FakeAppData;
using save_test::MasterDataBuilder;
using M = SynthesisRules::Material;
using Outcome = SynthesisRules::Outcome;

enum W {
    Sword = 1,   // exp 10
    Shield = 2,  // exp 20
    Broken = 3,  // a broken-weapon item (script type 8), exp 4
    Cap = 4,     // at most 2 owned per level
    Bow = 5,     // exp 25; its stock is the bonus of recipe 1
    Potion = 32,
    BigPotion = 33,
};

std::filesystem::path buildFixture(const std::filesystem::path& file) {
    MasterDataBuilder b(file);
    b.Insert("m_player", {{"player_id", "1"}, {"default_flag", "1"}, {"hp_magnification", "1.0"}});
    b.Insert("m_lv", {{"lv", "1"}, {"lv_up_exp", "100"}, {"hp", "200"}, {"stamina", "300"}});
    struct Row {
        int id;
        const char* name;
        int max, exp, type, script, hasLv;
    };
    for (Row w : {Row{Sword, "'剣'", 99, 10, 1, 2, 1}, Row{Shield, "'盾'", 99, 20, 1, 2, 1},
                  Row{Broken, "'折れた剣'", 99, 4, 3, 8, 0}, Row{Cap, "'帽子'", 2, 5, 1, 2, 1},
                  Row{Bow, "'弓'", 99, 25, 4, 1, 1}, Row{Potion, "'回復薬'", 99, 3, 2, 6, 0},
                  Row{BigPotion, "'よく効く回復薬'", 99, 6, 2, 6, 0}})
        b.Insert("m_weapon", {{"weapon_id", std::to_string(w.id)},
                              {"name", w.name},
                              {"display_order", std::to_string(w.id)},
                              {"max_count", std::to_string(w.max)},
                              {"exp", std::to_string(w.exp)},
                              {"type", std::to_string(w.type)},
                              {"script_type", std::to_string(w.script)},
                              {"weapon_has_lv_flag", std::to_string(w.hasLv)}});
    b.Insert("m_bullet", {{"weapon_id", "5"}, {"name", "'矢'"}, {"max_count", "50"}, {"unit", "'本'"}});
    b.Insert("m_bullet", {{"weapon_id", "32"}, {"name", "'回復薬'"}, {"max_count", "10"}, {"unit", "'個'"}});
    b.Insert("m_bullet", {{"weapon_id", "33"}, {"name", "'よく効く回復薬'"}, {"max_count", "10"}});
    // recipe: ingredients (type, id, count) x 2, true kind and id, false kind and id, bonus kind, id, count.
    struct Recipe {
        int t1, i1, c1, t2, i2, c2, trueType, trueId, falseType, falseId, bonusType, bonusId, bonusCount;
    };
    const Recipe recipes[] = {
        {1, Shield, 1, 1, Sword, 2, 1, Bow, 3, 0, 2, Bow, 30},    // 1: shield + 2 swords -> bow, 30 arrows
        {1, Broken, 1, 1, Broken, 1, 1, Sword, 4, 0, 1, Cap, 1},  // 2: two broken swords -> sword, a cap
        {1, Sword, 1, 1, Sword, 1, 3, Sword, 3, 0, 0, 0, 0},      // 3: experience for the sword
        {1, Potion, 3, 1, Potion, 3, 1, BigPotion, 4, 0, 2, Potion, 5},  // 4: potions, 5 potions
        {1, Shield, 1, 1, Bow, 1, 1, Cap, 4, 0, 0, 0, 0},                // 5: -> cap (at most 2)
        {1, Bow, 1, 1, Bow, 1, 1, Shield, 4, 0, 9, 0, 1},                // 6: an unknown bonus kind
        {1, Sword, 3, 1, Shield, 3, 2, Bow, 4, 0, 0, 0, 0},              // 7: a stock result
        {1, Shield, 2, 1, Shield, 2, 7, Sword, 4, 0, 0, 0, 0},           // 8: an unknown result kind
        {1, Shield, 5, 1, Sword, 5, 1, 98, 4, 0, 0, 0, 0},               // 9: names a missing weapon
        {1, Cap, 1, 1, Sword, 1, 1, Shield, 4, 0, 1, Sword, 0},          // 10: a weapon bonus, count 0
    };
    int id = 1;
    for (const Recipe& r : recipes) {
        auto s = [](int v) { return std::to_string(v); };
        b.Insert("m_synthesis", {{"recipe_id", s(id)},
                                 {"display_order", s(id)},
                                 {"type_1", s(r.t1)},
                                 {"id_1", s(r.i1)},
                                 {"count_1", s(r.c1)},
                                 {"type_2", s(r.t2)},
                                 {"id_2", s(r.i2)},
                                 {"count_2", s(r.c2)},
                                 {"true_create_type", s(r.trueType)},
                                 {"true_create_id", s(r.trueId)},
                                 {"false_create_type", s(r.falseType)},
                                 {"false_create_id", s(r.falseId)},
                                 {"recipe_bonus_type", s(r.bonusType)},
                                 {"recipe_bonus_id", s(r.bonusId)},
                                 {"recipe_bonus_count", s(r.bonusCount)}});
        ++id;
    }
    return file;
}

class SynthesisRulesTest : public ::testing::Test {
protected:
    void SetUp() override {
        eng::EngineOptions opts;
        harness = std::make_unique<eng::HeadlessHarness>(ZOMBIE_TEST_ASSETS, opts);
        db = std::make_unique<DbData>(buildFixture(harness->dataDir() / "synthesis.db"));
        app = std::make_unique<FakeAppData>(*db);
        Restart();
        // Nothing owned or equipped (a new store starts with two weapons and a potion).
        save->SetPossessionWeapons({});
        save->SetPossessionBullets({});
        save->SetEquipWeapon({});
        save->SetEquipPortion({});
        eng::Prefs::Instance().Save();
    }
    void TearDown() override {
        rules.reset();
        save.reset();
        app.reset();
        db.reset();
        harness.reset();
    }
    /// Reopens the store from its file, as the next start of the game does.
    void Restart() {
        rules.reset();
        save.reset();
        eng::Prefs::SetInstance(std::make_unique<eng::Prefs>(eng::Prefs::Instance().file()));
        save = std::make_unique<SaveData>(*db, *app);
        rules = std::make_unique<SynthesisRules>(*db, *save);
    }
    void Own(int id, int lv, int count) { save->ChangePossessionWeapon(id, lv, count); }
    int Owned(int id, int lv) {
        const auto& w = save->PossessionWeapons();
        auto it = w.find(id);
        if (it == w.end()) return 0;
        auto l = it->second.find(lv);
        return l == it->second.end() ? 0 : l->second;
    }
    int Mark(int recipeId) { return save->OpenRecipe()[static_cast<size_t>(recipeId - 1)]; }
    void Know(int recipeId) { save->CheckAndAddRecipe(recipeId, 1); }

    std::unique_ptr<eng::HeadlessHarness> harness;
    std::unique_ptr<DbData> db;
    std::unique_ptr<FakeAppData> app;
    std::unique_ptr<SaveData> save;
    std::unique_ptr<SynthesisRules> rules;
};

TEST_F(SynthesisRulesTest, RecipeIsFoundInEitherSlotOrderAndACountOffFallsToExperience) {
    Own(Sword, 1, 2);
    Own(Shield, 3, 1);
    EXPECT_EQ(rules->Find({1, Sword, 1, 2}, {1, Shield, 3, 1})->RecipeId, 1);
    EXPECT_EQ(rules->Find({1, Shield, 3, 1}, {1, Sword, 1, 2})->RecipeId, 1);

    auto r = rules->Execute({1, Shield, 3, 1}, {1, Sword, 1, 2});
    EXPECT_EQ(r.outcome, Outcome::Made);
    EXPECT_EQ(r.WeaponId, Bow);
    EXPECT_EQ(r.Lv, 1);
    EXPECT_EQ(r.Text, "弓を入手！\n初合成ボーナス！\n矢を30本入手！");
    EXPECT_EQ(Owned(Bow, 1), 1);
    EXPECT_EQ(Owned(Sword, 1), 0);
    EXPECT_EQ(Owned(Shield, 3), 0);
    EXPECT_EQ(save->GetPossessionBullet(Bow), 30);
    EXPECT_EQ(Mark(1), 2);

    // Three swords find no recipe: the sword (not a consumable) takes the experience of both.
    Own(Sword, 1, 3);
    Own(Shield, 1, 1);
    EXPECT_EQ(rules->Find({1, Sword, 1, 3}, {1, Shield, 1, 1}), nullptr);
    r = rules->Execute({1, Sword, 1, 3}, {1, Shield, 1, 1});
    EXPECT_EQ(r.outcome, Outcome::Made);
    EXPECT_EQ(r.WeaponId, Sword);
    EXPECT_EQ(r.Lv, 5);  // 10 x 1 x 3 + 20 x 1 x 1 = 50
    EXPECT_EQ(r.Text, "剣 Lv5を入手！");
}

TEST_F(SynthesisRulesTest, ExperienceAcrossALevelBoundary) {
    struct Case {
        M main, sub;
        Outcome outcome;
        int lv;
    } const cases[] = {
        {{1, Sword, 1, 3}, {1, Shield, 2, 1}, Outcome::Made, 7},       // 30 + 40 = 70
        {{1, Sword, 7, 1}, {1, Broken, 1, 2}, Outcome::RollBack, 0},   // 70 + 8 = 78: Lv 7, not above 7
        {{1, Sword, 7, 1}, {1, Broken, 1, 3}, Outcome::Made, 8},       // 70 + 12 = 82
        {{1, Sword, 99, 1}, {1, Sword, 99, 1}, Outcome::RollBack, 0},  // the experience recipe at the top
        {{1, Potion, 1, 2}, {1, Sword, 1, 1}, Outcome::RollBack, 0},   // a consumable main: nothing
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "main " << c.main.Id << " Lv" << c.main.Lv << " x" << c.main.Count
                                        << ", sub " << c.sub.Id << " Lv" << c.sub.Lv << " x" << c.sub.Count);
        save->SetPossessionWeapons({});
        save->SetPossessionBullets({});
        for (const M& m : {c.main, c.sub})
            if (m.Id == Potion)
                save->AddPossessionBullet(Potion, m.Count);
            else
                Own(m.Id, m.Lv, m.Count);
        const auto before = save->PossessionWeapons();
        const auto r = rules->Execute(c.main, c.sub);
        EXPECT_EQ(r.outcome, c.outcome);
        if (c.outcome == Outcome::Made) {
            EXPECT_EQ(r.WeaponId, c.main.Id);
            EXPECT_EQ(r.Lv, c.lv);
            EXPECT_EQ(Owned(c.main.Id, c.lv), 1);
            EXPECT_EQ(Owned(c.sub.Id, c.sub.Lv), 0);
            EXPECT_EQ(Owned(c.main.Id, c.main.Lv), 0);
        } else {
            EXPECT_EQ(save->PossessionWeapons(), before);
        }
    }
    // The experience recipe that rolled back is still marked made.
    EXPECT_EQ(Mark(3), 2);
}

TEST_F(SynthesisRulesTest, BrokenItemsKeepTheHigherLevelInForecastAndResult) {
    Own(Broken, 4, 1);
    Own(Broken, 9, 1);
    Know(2);
    const auto f = rules->GetForecast({1, Broken, 4, 1}, {1, Broken, 9, 1});
    EXPECT_TRUE(f.IsRecipe);
    EXPECT_EQ(f.Id, Sword);
    EXPECT_EQ(f.Lv, 9);
    const auto r = rules->Execute({1, Broken, 4, 1}, {1, Broken, 9, 1});
    EXPECT_EQ(r.outcome, Outcome::Made);
    EXPECT_EQ(r.Lv, 9);
    EXPECT_EQ(Owned(Sword, 9), 1);
    EXPECT_EQ(r.Text, "剣 Lv9を入手！\n初合成ボーナス！\n帽子を入手！");
    EXPECT_EQ(Owned(Cap, 1), 1);
}

TEST_F(SynthesisRulesTest, ForecastShowsOnlyKnownRecipes) {
    Own(Sword, 1, 2);
    Own(Shield, 1, 1);
    save->SetOpenRecipe(std::vector<int>(10, 0));
    EXPECT_FALSE(rules->GetForecast({1, Shield, 1, 1}, {1, Sword, 1, 2}).IsRecipe);  // not discovered
    EXPECT_FALSE(rules->GetForecast({1, Shield, 1, 1}, {}).IsRecipe);                // one slot empty
    Know(1);
    const auto f = rules->GetForecast({1, Sword, 1, 2}, {1, Shield, 1, 1});
    EXPECT_TRUE(f.IsRecipe);
    EXPECT_EQ(f.Type, 1);
    EXPECT_EQ(f.Id, Bow);
    EXPECT_EQ(f.Lv, 1);
}

TEST_F(SynthesisRulesTest, ResultThatCannotBeStoredRollsBackWholly) {
    Own(Cap, 1, 2);  // the most that may be owned
    Own(Shield, 1, 1);
    Own(Bow, 1, 1);
    const auto r = rules->Execute({1, Shield, 1, 1}, {1, Bow, 1, 1});
    EXPECT_EQ(r.outcome, Outcome::RollBack);
    EXPECT_EQ(Owned(Cap, 1), 2);
    EXPECT_EQ(Owned(Shield, 1), 1);
    EXPECT_EQ(Owned(Bow, 1), 1);
    EXPECT_EQ(Mark(5), 0);

    // A full consumable result stock rolls back; what the materials take out of a stock counts as room.
    save->SetPossessionBullet(Potion, 10);
    save->SetPossessionBullet(BigPotion, 10);
    EXPECT_EQ(rules->Execute({1, Potion, 1, 3}, {1, Potion, 1, 3}).outcome, Outcome::RollBack);
    EXPECT_EQ(save->GetPossessionBullet(Potion), 10);
    save->SetPossessionBullet(BigPotion, 9);
    const auto made = rules->Execute({1, Potion, 1, 3}, {1, Potion, 1, 3});
    EXPECT_EQ(made.outcome, Outcome::Made);
    EXPECT_EQ(made.Text, "よく効く回復薬を入手！\n初合成ボーナス！\n回復薬を5個入手！");
    EXPECT_EQ(save->GetPossessionBullet(BigPotion), 10);
    EXPECT_EQ(save->GetPossessionBullet(Potion), 9);  // 10 - 6 + 5
}

TEST_F(SynthesisRulesTest, FirstMakeBonusIntoAFullStockIsNotAnnouncedAndNotGivenLater) {
    // Recipe 1's bonus is the bow's stock: full at 50 before the first make.
    save->SetPossessionBullet(Bow, 50);
    Own(Sword, 1, 4);
    Own(Shield, 1, 2);
    const auto r = rules->Execute({1, Sword, 1, 2}, {1, Shield, 1, 1});
    EXPECT_EQ(r.outcome, Outcome::Made);
    EXPECT_EQ(r.Text, "弓を入手！");
    EXPECT_EQ(Mark(1), 2);
    save->SetPossessionBullet(Bow, 0);
    EXPECT_EQ(rules->Execute({1, Sword, 1, 2}, {1, Shield, 1, 1}).Text, "弓を入手！");
    EXPECT_EQ(save->GetPossessionBullet(Bow), 0);

    // A weapon bonus with count 0 is given but not announced.
    Own(Cap, 1, 1);
    Own(Sword, 1, 1);
    const auto w = rules->Execute({1, Cap, 1, 1}, {1, Sword, 1, 1});
    EXPECT_EQ(w.Text, "盾を入手！");
    EXPECT_EQ(Owned(Sword, 1), 1);  // the bonus sword in place of the consumed one
}

TEST_F(SynthesisRulesTest, UnknownBonusKindCompletesTheSynthesisOnceOnly) {
    Own(Bow, 1, 2);
    const int errors = eng::Log::ErrorCount();
    const auto r = rules->Execute({1, Bow, 1, 1}, {1, Bow, 1, 1});
    EXPECT_EQ(r.outcome, Outcome::Made);
    EXPECT_EQ(r.Text, "盾を入手！");
    EXPECT_GT(eng::Log::ErrorCount(), errors);  // "6のRecipeBonusTypeが9"
    EXPECT_EQ(Owned(Bow, 1), 0);
    EXPECT_EQ(Owned(Shield, 1), 1);
    // The same materials again (a screen that kept its slots): they are gone, nothing more is made.
    EXPECT_EQ(rules->Execute({1, Bow, 1, 1}, {1, Bow, 1, 1}).outcome, Outcome::RollBack);
    EXPECT_EQ(Owned(Shield, 1), 1);
}

TEST_F(SynthesisRulesTest, StockAndUnknownResultsChangeNothing) {
    Own(Sword, 1, 3);
    Own(Shield, 1, 5);
    const auto bullet = rules->Execute({1, Sword, 1, 3}, {1, Shield, 1, 3});
    EXPECT_EQ(bullet.outcome, Outcome::NotBuilt);
    EXPECT_EQ(bullet.Text, "矢の合成はまだできません。");
    const auto unknown = rules->Execute({1, Shield, 1, 2}, {1, Shield, 1, 2});
    EXPECT_EQ(unknown.outcome, Outcome::Nothing);
    EXPECT_FALSE(unknown.Text.empty());
    EXPECT_EQ(Owned(Sword, 1), 3);
    EXPECT_EQ(Owned(Shield, 1), 5);
    // A recipe naming a missing weapon is never found: the materials make experience instead.
    EXPECT_EQ(rules->Find({1, Shield, 1, 5}, {1, Sword, 1, 5}), nullptr);
}

TEST_F(SynthesisRulesTest, EquipmentMovesToTheNewLevelAndIsStored) {
    struct Case {
        const char* what;
        int copies;  // Lv 3 swords owned
    } cases[] = {{"the last Lv 3 copy consumed", 1}, {"a Lv 3 copy left", 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        save->SetPossessionWeapons({});
        Own(Sword, 3, c.copies);
        Own(Shield, 1, c.copies);  // with copies left nothing else writes the equipment
        Own(Bow, 1, 1);
        save->SetEquipWeapon({save_codec::IntPair{Bow, 1}, save_codec::IntPair{Sword, 3}});
        save->SetSpecialWeapon({0, 0});
        const auto r = rules->Execute({1, Sword, 3, 1}, {1, Shield, 1, 1});  // 30 + 20 = 50 -> Lv 5
        ASSERT_EQ(r.outcome, Outcome::Made);
        Restart();
        ASSERT_GE(save->EquipWeapon().size(), 2u);
        EXPECT_EQ(save->EquipWeapon()[1], (save_codec::Slot{save_codec::IntPair{Sword, 5}}));
        EXPECT_EQ(Owned(Sword, 5), 1);
        EXPECT_EQ(Owned(Sword, 3), c.copies - 1);
    }
    // The special slot follows when no weapon slot holds the weapon.
    save->SetPossessionWeapons({});
    Own(Sword, 3, 2);
    Own(Shield, 1, 1);
    save->SetEquipWeapon({save_codec::IntPair{Shield, 1}});
    save->SetSpecialWeapon({Sword, 3});
    rules->Execute({1, Sword, 3, 1}, {1, Shield, 1, 1});
    Restart();
    EXPECT_EQ(save->SpecialWeapon(), (save_codec::IntPair{Sword, 5}));
}

TEST_F(SynthesisRulesTest, SynthesisSurvivesAKillRightAfterIt) {
    Own(Sword, 1, 2);
    Own(Shield, 1, 1);
    eng::Prefs::Instance().Save();
    rules->Execute({1, Sword, 1, 2}, {1, Shield, 1, 1});
    Restart();  // nothing else flushes the store after the synthesis
    EXPECT_EQ(Owned(Bow, 1), 1);
    EXPECT_EQ(Owned(Sword, 1), 0);
    EXPECT_EQ(Owned(Shield, 1), 0);
    EXPECT_EQ(save->GetPossessionBullet(Bow), 30);
    EXPECT_EQ(Mark(1), 2);
}

TEST_F(SynthesisRulesTest, CountsOfTheListAndStoredCountsOutOfRange) {
    Own(Sword, 2, 5);
    // The other slot holds 3 of the same card: 2 may go in.
    EXPECT_EQ(rules->MaxIncrementCount(Sword, 2, {1, Sword, 2, 3}), 2);
    EXPECT_EQ(rules->MaxIncrementCount(Sword, 2, {1, Sword, 1, 3}), 5);
    EXPECT_EQ(rules->MaxIncrementCount(Sword, 2, {}), 5);
    // A hand-edited store: 500 caps owned where 2 is the most.
    eng::Prefs::Instance().SetString(SaveData::KEY_POSSESSION_WEAPONS, "4-1-500");
    eng::Prefs::Instance().Save();
    Restart();
    const int warnings = eng::Log::WarningCount();
    EXPECT_EQ(rules->OwnedCount(Cap, 1), 2);
    EXPECT_GT(eng::Log::WarningCount(), warnings);
}

}  // namespace
