// The greenhouse errand's load rules and texts, the swamps' depth rules and the player's water image, and
// the checks of the new kinds' parameters at load.
#include <gtest/gtest.h>

#include "core/Timer.h"
#include "gimmicks/CarryFoodController.h"
#include "gimmicks/Swamp.h"
#include "player/Player.h"
#include "tests/play/GimmickTestSupport.h"

namespace {
using play_test::gimmickRow;
using F = CarryFoodController::FoodType;
using W = CarryFoodController::weightState;
using P = ConstValue::SwampPattern;

/// A carrying controller of the greenhouse stage on a bare stage (no texts, no bubbles unless given).
struct FoodStage : play_test::GimmickStage {
    CarryFoodController* carry = nullptr;
    // The goals and texts are set before the frame runs, and Bind comes only after that frame. The
    // four serifs all differ, so shownText() tells which line was chosen.
    FoodStage() {
        app->AreaId = 4;
        app->StageId = 2;
        auto* obj = eng::GameObject::Create("CarryFood");
        carry = obj->AddComponent<CarryFoodController>();
        // Both goals are 10 kg, so one 10 kg unit of food and one of water meet them exactly and
        // still fit under the smallest load limit tested here, 30 kg.
        carry->goalFoodWeightSetting = 10;
        carry->goalWaterWeightSetting = 10;
        carry->firstSerif = "first";
        carry->goalSerif = "goal";
        carry->littleAfterSerif = "little";
        carry->randomSerifArray = {"random"};
        harness.Frames(1);
        carry->Bind(*gc);
    }
    // Loads are kept as whole hundredths of a kilogram, so 1.25 kg becomes 125 and limits can be
    // compared without float error.
    CarryFoodController::CarryFood unit(F type, float weight) {
        return {type, CarryFoodController::ToHundredths(weight)};
    }
};
}  // namespace

TEST(CarryFood, TheLoadLimitIsExactAndTheStateAndSpeedFollowThePercentage) {
    // The carried units are loaded first and must all fit; next is the unit under test and taken
    // says whether it may still be added.
    struct Case {
        int playerId;
        std::vector<std::pair<F, float>> carried;
        std::pair<F, float> next;
        bool taken;
    } cases[] = {
        {0, {{F::Rice, 28}}, {F::Canning, 2}, true},                     // exactly 30
        {1, {{F::Rice, 28}, {F::Canning, 2}}, {F::Water, 0.5f}, false},  // above 30
        {2, {{F::Rice, 28}, {F::Canning, 2}}, {F::Water, 15}, true},     // 45 for the third character
        {2, {{F::Rice, 45}}, {F::Water, 0.5f}, false},
    };
    for (const Case& c : cases) {
        FoodStage s;
        // The limit depends on the character, so the id is set before the first unit. Characters 0
        // and 1 stop at 30 kg, character 2 at 45 kg.
        s.carry->playerId = c.playerId;
        for (auto [type, weight] : c.carried) ASSERT_TRUE(s.carry->GetFood(s.unit(type, weight), nullptr));
        const size_t before = s.carry->CarryFoodList.size();
        EXPECT_EQ(s.carry->GetFood(s.unit(c.next.first, c.next.second), nullptr), c.taken) << c.playerId;
        // A refused unit leaves the list as it was; an accepted one adds exactly one entry.
        EXPECT_EQ(s.carry->CarryFoodList.size(), before + (c.taken ? 1 : 0));
        if (!c.taken) {
            EXPECT_EQ(s.shownText(), CarryFoodController::FULL_TEXT);
        }
    }

    // Both thresholds belong to the lower state: 15 of 30 is 50% and still normal, 15.1 is 50.3%
    // and heavy; 27 is 90% and still heavy, 27.01 is just above it and veryHeavy. Only veryHeavy
    // halves the speed.
    struct Share {
        float kg;  // of 30
        W state;
        float factor;
    } shares[] = {{15, W::normal, 1},
                  {15.1f, W::heavy, 1},
                  {27, W::heavy, 1},
                  {27.01f, W::veryHeavy, 0.5f},
                  {30, W::veryHeavy, 0.5f}};
    for (const Share& sh : shares) {
        FoodStage s;
        ASSERT_TRUE(s.carry->GetFood(s.unit(F::Rice, sh.kg), nullptr));
        EXPECT_EQ(s.carry->nowWeightState(), sh.state) << sh.kg;
        EXPECT_EQ(s.carry->SpeedMagnification(), sh.factor) << sh.kg;
    }
}

TEST(CarryFood, BubblesPopAtOnceAndAfter1250MsAndALaterUnitOfTheSameStateDoesNotRestartThem) {
    FoodStage s;
    // 10 of 30 is 33%, which is below the heavy state, so no timer may exist yet.
    ASSERT_TRUE(s.carry->GetFood(s.unit(F::Rice, 10), nullptr));
    EXPECT_FALSE(s.carry->heavySerifTimerArray[0]) << "normal: no bubbles";
    ASSERT_TRUE(s.carry->GetFood(s.unit(F::Rice, 10), nullptr));  // 20 of 30: heavy
    ASSERT_TRUE(s.carry->heavySerifTimerArray[0] && s.carry->heavySerifTimerArray[1]);
    const Timer::TimePoint start0 = s.carry->heavySerifTimerArray[0]->LastTime;
    // Bubble 1's first pop is due 1250 ms from now, not before.
    Timer second = *s.carry->heavySerifTimerArray[1];
    // The copy is asked, so the controller's own timer is left alone. The interval is inclusive:
    // 1249 ms is too early, 1250 ms is due, and the early question must not push the pop back.
    EXPECT_FALSE(second.CheckElapd(Timer::Now() + 1249));
    EXPECT_TRUE(second.CheckElapd(Timer::Now() + 1250));
    // 21 of 30 is 70%, so the state stays heavy and GetFood has no change of state to react to.
    ASSERT_TRUE(s.carry->GetFood(s.unit(F::Rice, 1), nullptr));  // still heavy
    EXPECT_EQ(s.carry->heavySerifTimerArray[0]->LastTime, start0) << "not restarted";
    // Delivery accepts null for both arguments. The load drops to zero, the state returns to
    // normal and the timer is cleared.
    s.carry->Delivery(nullptr, nullptr);
    EXPECT_FALSE(s.carry->heavySerifTimerArray[0]) << "a delivery empties the load: no bubbles";
}

TEST(CarryFood, TheCarriedTextRoundsDownAndTheRestUp) {
    FoodStage s;
    eng::Text* carried = eng::GameObject::Create("Carried")->AddComponent<eng::Text>();
    eng::Text* rest = eng::GameObject::Create("Rest")->AddComponent<eng::Text>();
    // The labels and formats are assigned after Bind, and no frame runs before the checks, so
    // GetFood itself must write both texts.
    s.carry->foodWeightText = carried;
    s.carry->restFoodWeightText = rest;
    s.carry->weightTextFormat = "{0}{1}";
    s.carry->restWeightTextFormat = "{0}{1}";
    // 330 is 3.30 kg of food already delivered. With 1.25 kg carried, the rest is 1000 - 330 - 125
    // = 545, and 5.45 is shown rounded up as 5.5, while the carried 1.25 is shown rounded down as
    // 1.2. Cup noodles therefore count towards the food goal.
    s.carry->deliveryWeaight[CarryFoodController::FoodKind::Food] = 330;
    ASSERT_TRUE(s.carry->GetFood(s.unit(F::CupNoodle, 1.25f), nullptr));
    EXPECT_EQ(carried->text, "1.2Kg");
    EXPECT_EQ(rest->text, "5.5Kg");
    // One decimal is shown, and a whole number drops it: 300 gives "3", not "3.0".
    EXPECT_EQ(CarryFoodController::WeightText(250), "2.5");
    EXPECT_EQ(CarryFoodController::WeightText(300), "3");
}

TEST(CarryFood, AFirstDeliveryThatReachesBothGoalsShowsOnlyTheGoalLine) {
    FoodStage g;
    ASSERT_TRUE(g.carry->GetFood(g.unit(F::Rice, 10), nullptr));
    ASSERT_TRUE(g.carry->GetFood(g.unit(F::Water, 10), nullptr));
    // One call hands over both kinds, so both 10 kg goals are met at once and the goal line takes
    // precedence over the first line.
    g.carry->Delivery(nullptr, nullptr);
    EXPECT_EQ(g.shownText(), "goal");
    g.closeTexts();
    EXPECT_TRUE(g.gc->GoalFlag);
    EXPECT_TRUE(g.carry->isFirst) << "the first line was never shown";
    // A number without a food type throws instead of being cast to an enum value that does not
    // exist.
    EXPECT_THROW(CarryFoodController::ToFoodType(5), std::invalid_argument);
}

TEST(Swamp, TheNextPatternAndThePlayersWaterImageFollowTheDepthOnlyInTheDirectionOfTheMove) {
    Swamp swamp;
    Pool pool;
    // Entering gives the zone's own depth. Leaving goes one step outwards in a swamp, Deep to
    // Shallow to None, but straight to None in a pool. Both are asked through a Swamp pointer, so
    // the pool's answer depends on virtual dispatch.
    struct Next {
        const Swamp* kind;
        bool exit;
        P zone, next;
    } nexts[] = {{&swamp, false, P::Deep, P::Deep},
                 {&swamp, true, P::Deep, P::Shallow},
                 {&swamp, true, P::Shallow, P::None},
                 {&pool, true, P::Deep, P::None},
                 {&pool, false, P::Shallow, P::Shallow}};
    for (const Next& n : nexts) EXPECT_EQ(n.kind->getNextPattern(n.exit, n.zone), n.next);

    play_test::GimmickStage s;
    eng::Image* water = eng::GameObject::Create("Water", nullptr, true)->AddComponent<eng::Image>();
    eng::Image* shadow = eng::GameObject::Create("Shadow", nullptr, true)->AddComponent<eng::Image>();
    // The rows form one walk and their order matters: each starts from the depth the previous one
    // left. A move inwards may only deepen the pattern, a move outwards may only lower it.
    struct Step {
        P next;
        bool exit;
        P after;
        bool waterOn, shadowOn;
        float scaleY;
    } steps[] = {
        {P::Deep, false, P::Deep, true, false, 1.1f},       // wading into the deep zone
        {P::Shallow, false, P::Deep, true, false, 1.1f},    // the shallow part while still inside: nothing
        {P::Shallow, true, P::Shallow, true, false, 1.0f},  // leaving the deep zone lowers it
        {P::None, true, P::None, false, false, 1.0f},       // out: no shadow on a stage without shadows
    };
    P before = P::None;
    for (const Step& st : steps) {
        // The current pattern is passed by reference and updated by the call, which is how the
        // depth carries over to the next step.
        s.gc->ChangeWaterImage(water, shadow, before, st.next, st.exit, eng::Color(0, 1, 0, 1), false);
        EXPECT_EQ(before, st.after);
        EXPECT_EQ(water->enabled(), st.waterOn);
        EXPECT_EQ(shadow->enabled(), st.shadowOn);
        EXPECT_FLOAT_EQ(water->transform().localScale().y, st.scaleY);
    }

    Player player(0, 100);
    // The manager is an optional member and has to be created before the counts are read through
    // it.
    player.SlipDamageMgr.emplace();
    player.VaccineFlag = true;
    s.gc->PlayerData = &player;
    before = P::None;
    s.gc->ChangeWaterImage(water, shadow, before, P::Deep, false, eng::Color::white(), true);
    EXPECT_EQ(player.SlipDamageMgr->CountOf(SlipDamageManager::POISON_SWAMP_STRENGTH), 0)
        << "vaccinated: the poison of pattern 0";
    player.VaccineFlag = false;
    // Back to None, so this call makes the same move into the deep zone as the one before and only
    // the vaccine flag differs.
    before = P::None;
    s.gc->ChangeWaterImage(water, shadow, before, P::Deep, false, eng::Color::white(), true);
    EXPECT_EQ(player.SlipDamageMgr->CountOf(SlipDamageManager::POISON_SWAMP_STRENGTH), 1);
}

TEST(GimmickFactory, TheNewKindsValuesAreCheckedAtLoad) {
    play_test::GimmickStage s;
    // Each refused row differs from the accepted row of its kind in one respect, so the refusal
    // can only come from that value.
    struct Case {
        int kind;
        eng::Vec2 min, max;
        // Comma-separated key/value pairs. A key may repeat, and its values are then read as a
        // list: four values under key 10 make two x, y points, so two values are one point and
        // three leave a point incomplete.
        const char* list;
        bool ok;
    } cases[] = {
        {10, {0.5f, 0.2f}, {0.7f, 0.3f}, "10/0.5,10/0.2,10/0.5,10/0.8,6/0,6/15,12/0.2", true},
        {10, {0.5f, 0.2f}, {0.7f, 0.3f}, "10/0.5,10/0.2,6/0,6/15,12/0.2", false},              // one point
        {10, {0.5f, 0.2f}, {0.7f, 0.3f}, "10/0.5,10/0.2,10/0.5,6/0,6/15,12/0.2", false},       // odd
        {10, {0.5f, 0.2f}, {0.7f, 0.3f}, "10/0.5,10/0.2,10/0.5,10/0.8,6/0,6/15,12/0", false},  // no speed
        {21, {0.4f, 0.2f}, {0.6f, 0.6f}, "12/0.2", true},
        {21, {0.4f, 0.2f}, {0.6f, 0.2f}, "12/0.2", false},  // no length
        {33, {0.5f, 0.5f}, {0.5f, 0.5f}, "6/3,19/2,20/5", true},
        {33, {0.5f, 0.5f}, {0.5f, 0.5f}, "6/7,19/2,20/5", false},  // no such food
        {46, {0, 0.5f}, {1, 0.52f}, "9/2,12/300,8/500", true},
        {46, {0, 0.5f}, {1, 0.52f}, "9/6,12/300,8/500", false},
        {46, {0, 0.5f}, {1, 0.52f}, "9/2,12/300", false},  // no time
    };
    for (const Case& c : cases)
        EXPECT_EQ(s.gc->CheckGimmickRow(gimmickRow(c.kind, c.min, c.max, c.list)), c.ok)
            << c.kind << " " << c.list;
}

TEST(GimmickFactory, MakingASwampTellsTheStageThatItHasWater) {
    play_test::GimmickStage s;
    EXPECT_FALSE(s.gc->IsCreateSwamp);
    // The same row passes the load check in the test above, so the flag stays false because of the
    // kind and not because the row was skipped.
    s.gc->createGimmick(gimmickRow(46, {0, 0.5f}, {1, 0.52f}, "9/2,12/300,8/500"));
    EXPECT_FALSE(s.gc->IsCreateSwamp) << "another kind";
    s.gc->createGimmick(gimmickRow(8, {0.2f, 0.3f}, {0.6f, 0.5f}));
    EXPECT_TRUE(s.gc->IsCreateSwamp);
}
