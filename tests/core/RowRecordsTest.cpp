/*
 * Checks the arithmetic and small rules of the row records: weapon levels and kinds of stock, hit
 * points, the weighted item choice, row copies, colours and sound names. The table-driven tests
 * pair inputs with an expected result and stream the input into the failure message, so a failing
 * case names itself. Rows are filled field by field in memory. The draw and the bonus are passed
 * into the item choice as arguments, which keeps its results repeatable.
 */
#include <cmath>
#include <functional>
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "core/CharacterRows.h"
#include "core/StageRows.h"
#include "core/TextRows.h"
#include "core/WeaponRows.h"

namespace {

// Sets only the fields that the level and experience formulas read. WeaponId, Type and ScriptType
// are left alone, so tests of the kinds of stock fill in a row themselves.
WeaponEntity weapon(int base, float coefficient, int interval, float intervalCoefficient, int minInterval,
                    int range, float rangeCoefficient, int exp) {
    WeaponEntity w;
    w.BaseEffectValue = base;
    w.LvUpEffectCoefficient = coefficient;
    w.BaseInterval = interval;
    w.LvUpIntervalCoefficient = intervalCoefficient;
    w.MinInterval = minInterval;
    w.BaseRange = range;
    w.RangeCoefficient = rangeCoefficient;
    w.Exp = exp;
    return w;
}

TEST(WeaponEntity, LevelFormulasInSinglePrecision) {
    struct Case {
        WeaponEntity w;
        int lv;
        float effect, interval, range;
    };
    // Growth counts from level 1, so level 11 means ten steps: effect 10 x (1 + 0.1 x 10) = 20,
    // interval 1000 - 20 x 10 = 800, range 100 x (1 + 0.01 x 10) = 110. At level 99 the interval
    // would be 1000 - 20 x 98 = -960 and is held at the minimum of 500.
    const Case cases[] = {
        {weapon(10, 0.1f, 1000, 20, 500, 100, 0.01f, 50), 1, 10, 1000, 100},
        {weapon(10, 0.1f, 1000, 20, 500, 100, 0.01f, 50), 11, 20, 800, 110},
        {weapon(10, 0.1f, 1000, 20, 500, 100, 0.01f, 50), 21, 30, 600, 120},
        {weapon(10, 0.1f, 1000, 20, 500, 100, 0.01f, 50), 99, 108, 500, 198},
        {weapon(7, 0, 300, 0, 300, 0, 0, 0), 50, 7, 300, 0},
    };
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(c.w.GetEffectValue(c.lv), c.effect) << c.lv;
        EXPECT_FLOAT_EQ(c.w.GetInterval(c.lv), c.interval) << c.lv;
        EXPECT_FLOAT_EQ(c.w.GetRange(c.lv), c.range) << c.lv;
    }
}

TEST(WeaponEntity, LevelFromExperience) {
    // The cases fit a whole-number division by 50 held between 1 and 99: 149 gives 2, 49 gives 0
    // and is raised to 1, 100000 gives 2000 and is cut to 99.
    WeaponEntity w = weapon(1, 0, 0, 0, 0, 0, 0, 50);
    const std::pair<int, int> cases[] = {{0, 1},     {49, 1},      {100, 2}, {149, 2},
                                         {4950, 99}, {100000, 99}, {-500, 1}};
    for (auto [exp, lv] : cases) EXPECT_EQ(w.GetLv(exp), lv) << exp;
    // With no experience step there is nothing to divide by, so the level stays 1 however much
    // experience is passed.
    WeaponEntity noExp = weapon(1, 0, 0, 0, 0, 0, 0, 0);
    EXPECT_EQ(noExp.GetLv(1000), 1);
}

TEST(WeaponEntity, KindsOfStock) {
    using T = WeaponEntity::TypePattern;
    struct Case {
        int id;
        T type;
        int script;
        bool expendable, potion, broken;
    };
    // The type alone does not decide: ids 2 and 27 are both ProximityWeapon, yet only 27 is
    // expendable. Both potion types count as expendable too, while a broken weapon is neither.
    const Case cases[] = {
        {2, T::ProximityWeapon, 2, false, false, false},
        {27, T::ProximityWeapon, 10, true, false, false},
        {32, T::HealPortion, 6, true, true, false},
        {37, T::AtherPortion, 11, true, true, false},
        {28, T::ExpendablesWeapon, 9, true, false, false},
        {30, T::AtherExpendables, 4, true, false, false},
        {3, T::Broken, 8, false, false, true},
        {1, T::ShootingWeapon, 1, false, false, false},
    };
    for (const Case& c : cases) {
        WeaponEntity w;
        w.WeaponId = c.id;
        w.Type = c.type;
        w.ScriptType = c.script;
        EXPECT_EQ(w.IsExpendables(), c.expendable) << c.id;
        EXPECT_EQ(w.IsPortion(), c.potion) << c.id;
        EXPECT_EQ(w.IsBroken(), c.broken) << c.id;
    }
}

TEST(PlayerEntity, MaximumHitPointsAreTakenInSinglePrecision) {
    PlayerEntity p;
    const std::tuple<float, int, int> cases[] = {
        {1.15f, 100, 115}, {1.0f, 100, 100}, {0.85f, 104, 88}, {1.2f, 496, 595}};
    for (auto [factor, hp, expected] : cases) {
        p.HpMagnification = factor;
        EXPECT_EQ(p.MaxHpAt(hp), expected) << factor << " x " << hp;
    }
    // 1.15f lies just below 1.15. Widened to double, the product stays under 115 and floor gives
    // 114, while the float product rounds to exactly 115.
    EXPECT_EQ(static_cast<int>(std::floor(static_cast<double>(1.15f) * 100)),
              114);  // why single precision matters
}

TEST(PopItemEntity, ChoiceWalksTheProbabilitiesWithTheBonus) {
    PopItemEntity row;
    row.PopItemId = {5, 12};
    row.Probability = {30, 20};
    struct Case {
        float r, bonus;
        int item;
    };
    // Each step compares r with the share plus the bonus, then takes the bare share off r. 40
    // fails against 30, leaves 10 and falls under 20, so item 12; 60 leaves 30, which passes both
    // shares and gives -1. With a bonus of 5, 33 is already below 35.
    const Case cases[] = {{10, 0, 5},  {29.9f, 0, 5}, {30, 0, 12},   {40, 0, 12},
                          {60, 0, -1}, {33, 5, 5},    {99.9f, 0, -1}};
    for (const Case& c : cases)
        EXPECT_EQ(row.ChooseItemId(c.r, [&] { return c.bonus; }), c.item) << c.r << " +" << c.bonus;

    int asked = 0;
    row.ChooseItemId(60, [&] {
        ++asked;
        return 0.0f;
    });
    EXPECT_EQ(asked, 2);  // the bonus is asked again at every step

    PopItemEntity empty;
    EXPECT_EQ(empty.GetItemIdAtRandom([] { return 50.0f; }), -1);

    // A draw of 50 passes the 10 and leaves 40, under the 90 of the second share, which has no id.
    // The mismatch must surface as an exception, not as a read past the end.
    PopItemEntity short_;
    short_.PopItemId = {5};
    short_.Probability = {10, 90};
    EXPECT_THROW(short_.ChooseItemId(50, [] { return 0.0f; }), std::out_of_range);
}

TEST(PopEnemyEntity, CopyOfATemplateRowHasAListOfItsOwn) {
    PopEnemyEntity model;
    model.AreaId = 8;
    model.StageId = 1;
    model.EnemyId = 19;
    model.ImagePath = std::vector<std::string>{"19"};
    model.BossFlag = true;
    model.ColorR = 255;
    model.ColorB = 128;
    PopEnemyEntity copy(model, 3, -7, 0.25f, 1.5f, 12.5f);
    EXPECT_EQ(copy.SceneId, 3);
    EXPECT_EQ(copy.SequenceNo, -7);
    EXPECT_FLOAT_EQ(copy.PopPositionX, 0.25f);
    EXPECT_FLOAT_EQ(copy.PopPositionY, 1.5f);
    EXPECT_FLOAT_EQ(copy.PopProbability, 12.5f);
    EXPECT_EQ(copy.EnemyId, 19);
    EXPECT_EQ(copy.AreaId, 8);
    EXPECT_TRUE(copy.BossFlag);
    // Growing the copy's list must leave the template's at one entry; a shared list would change
    // every row made from that template.
    copy.ImagePath->push_back("20");
    EXPECT_EQ(model.ImagePath->size(), 1u);
    EXPECT_NEAR(model.GetColor().b, 0.502f, 1e-3);
    // A row without images has no list at all, which is distinct from an empty list.
    EXPECT_FALSE(PopEnemyEntity().ImagePath.has_value());
}

TEST(RowColours, ComponentsOver255) {
    ZadovaEntity z;
    z.HairColorR = 255;
    z.HairColorB = 128;
    z.ClothesColorG = 51;
    // 255 / 255 and 0 / 255 are exact, so plain equality holds; 128 / 255 is about 0.50196 and
    // needs a tolerance.
    EXPECT_EQ(z.HairColor().r, 1.0f);
    EXPECT_EQ(z.HairColor().g, 0.0f);
    EXPECT_NEAR(z.HairColor().b, 0.502f, 1e-3);
    EXPECT_NEAR(z.ClothesColor().g, 0.2f, 1e-6);
    EXPECT_EQ(z.ClothesColor().a, 1.0f);
    ScrollEnemyEntity s;
    s.ColorG = 255;
    EXPECT_EQ(s.Color(), (eng::Color{0, 1, 0, 1}));
}

TEST(StoryDetailEntity, SeNameIsTheLastPartOfTheSoundPath) {
    StoryDetailEntity d;
    const std::pair<std::string, std::string> cases[] = {
        {"Sounds/SE/S6/door", "door"}, {"door", "door"}, {"S6/", ""}};
    for (const auto& [path, name] : cases) {
        d.SePath = path;
        EXPECT_EQ(d.SeName(), name) << path;
    }
    // A missing path is an error, unlike a path ending in a slash, whose name is empty.
    // std::bad_optional_access is not a logic_error, so an unguarded value() would not pass here.
    d.SePath.reset();
    EXPECT_THROW(d.SeName(), std::logic_error);
}

}  // namespace

TEST(PopItemEntity, TheBonusIsAddedToEveryShareOfTheWalk) {
    // 30 / 70 with a bonus of 10: the first below 40; past it r is reduced by 30 and then always falls
    // under 10 + 70, so the second takes the rest and the draw never comes out empty.
    PopItemEntity row;
    row.PopItemId = {5, 12};
    row.Probability = {30, 70};
    // The comparison is strict: 39.9 stays with the first item and 40 already goes to the second.
    const std::pair<float, int> cases[] = {{0, 5}, {39.9f, 5}, {40, 12}, {79.9f, 12}, {80, 12}, {99.9f, 12}};
    for (auto [r, item] : cases) EXPECT_EQ(row.ChooseItemId(r, [] { return 10.0f; }), item) << r;
}
