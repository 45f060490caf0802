// The shipped recipes against the synthesis rules: every recipe is found from its own ingredients in either
// slot order, and once known, its forecast is what the synthesis makes.
#include <gtest/gtest.h>

#include <memory>

#include "../core/FixtureDb.h"
#include "../core/SaveTestSupport.h"
#include "core/DbData.h"
#include "core/SaveData.h"
#include "screens/SynthesisRules.h"

namespace {

TEST(SynthesisContent, ForecastEqualsTheResultForEveryKnownRecipe) {
    eng::HeadlessHarness harness(ZOMBIE_TEST_ASSETS);
    DbData db(test_fixture::ShippedDb());
    save_test::FakeAppData app(db);
    SaveData save(db, app);
    SynthesisRules rules(db, save);
    ASSERT_GT(db.SynthesisList().size(), 30u);
    save.SetOpenRecipe(std::vector<int>(db.SynthesisList().size(), 1));
    int checked = 0;
    for (const auto& [id, row] : db.SynthesisList()) {
        for (bool swapped : {false, true}) {
            SCOPED_TRACE(testing::Message() << "recipe " << id << (swapped ? ", slots swapped" : ""));
            ASSERT_TRUE(rules.IsOffered(row));
            ASSERT_EQ(row.Type1, 1);
            ASSERT_EQ(row.Type2, 1);
            save.SetPossessionWeapons({});
            save.SetPossessionBullets({});
            save.SetEquipWeapon({});
            save.SetEquipPortion({});
            SynthesisRules::Material a{1, row.Id1, 1, row.Count1}, b{1, row.Id2, 1, row.Count2};
            for (const auto& m : {a, b}) {
                if (rules.Weapon(m.Id)->IsExpendables())
                    save.AddPossessionBullet(m.Id, m.Count);
                else
                    save.ChangePossessionWeapon(m.Id, 1, m.Count);
            }
            const auto& main = swapped ? b : a;
            const auto& sub = swapped ? a : b;
            // Counts of one weapon are looked up in their stored order: the swapped order is another pair.
            if (swapped && row.Id1 == row.Id2 && row.Count1 != row.Count2) continue;
            const auto* found = rules.Find(main, sub);
            ASSERT_TRUE(found);
            EXPECT_EQ(found->RecipeId, id);
            const auto forecast = rules.GetForecast(main, sub);
            const auto result = rules.Execute(main, sub);
            ASSERT_EQ(result.outcome, SynthesisRules::Outcome::Made) << result.Text;
            ASSERT_TRUE(forecast.IsRecipe);
            EXPECT_EQ(forecast.Type, 1);
            EXPECT_EQ(forecast.Id, result.WeaponId);
            EXPECT_EQ(forecast.Lv, result.Lv);
            ++checked;
        }
    }
    EXPECT_GE(checked, 2 * 30);
}

}  // namespace
