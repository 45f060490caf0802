// The bosses of areas 1 to 4 on their boss stages, headless on the fake clock: the entrance (name, gauge,
// zoom) under the play controller's presentations, the fight, the change at half hit points, the death into
// the clear, and what each kind adds. Hits go through the weapon-hit contract of a test striker.
#include <gtest/gtest.h>

#include "core/AppData.h"
#include "enemies/Boss1.h"
#include "enemies/Boss2.h"
#include "enemies/Boss2ExtrudedShot.h"
#include "enemies/Boss3Big.h"
#include "enemies/Boss3Small.h"
#include "enemies/Boss4.h"
#include "enemies/EnemyThrowItem.h"
#include "engine/device/Device.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "gimmicks/Boss4BeforeGimmick2.h"
#include "player/Player.h"
#include "screens/Guage.h"
#include "tests/enemies/EnemyTestSupport.h"

namespace {
using enemy_test::playerBody;
using enemy_test::Stage;
using enemy_test::TestStriker;
using GS = ConstValue::GameStatus;

using enemy_test::Striker;

// Null stands for none and for several alike, so a non-null result proves that exactly one T is on
// the stage.
template <class T>
T* only() {
    auto all = eng::GameObject::FindObjectsOfType<T>();
    return all.size() == 1 ? all[0] : nullptr;
}

using enemy_test::untilFighting;

/// Hits the boss to death and runs into the clear; the presentation count is back to 0 and the defeat
/// picture of the area is written.
void killIntoTheClear(Stage& s, Striker& striker, AbstractEnemy& boss, int area) {
    GameController& gc = s.controller();
    // The cast drops any fraction and the 1 makes up for it, so the hit exceeds what is left: 92
    // points give a hit of 93, 92.5 give 93 as well.
    striker.hit(boss, static_cast<int>(boss.Hp()) + 1);
    EXPECT_TRUE(gc.EnemyMgr->KillBossFlag) << "the death report comes at once";
    EXPECT_EQ(gc.NowGameStatus(), GS::BossAnime) << "the death presentation holds the clear back";
    // A failed ASSERT leaves only this helper, not the test that called it, so the calls stand
    // last in their tests and nothing relies on the clear after them.
    ASSERT_TRUE(s.harness.RunUntil([&] { return gc.saveFlag; }, 900)) << "the clear follows the presentation";
    // Each presentation that began must have ended by now; a count left above 0 would mean that
    // one was started without its end.
    EXPECT_EQ(gc.bossAnimeCount, 0);
    EXPECT_EQ(gc.NowGameStatus(), GS::GameClear);
    EXPECT_TRUE(s.harness.RunUntil(
        [&] { return gc.clearProcessState != GameController::clearProcess::clearAnime; }, 300))
        << "the result goes on";
    EXPECT_TRUE(
        eng::Device::FileExists(eng::Device::DataFolder() / ("Boss_" + std::to_string(area) + ".png")));
}

// To be called after the fight has begun and before the first hit, because the gauge must still
// stand at its maximum. The text object keeps the name after it is switched off, which is why the
// name can still be compared here.
void expectPresented(Stage& s, const char* name, float hp) {
    GameController& gc = s.controller();
    // Both are dereferenced below, so a missing one has to end the helper here.
    ASSERT_TRUE(gc.BigBossNemeText && gc.BossHpGuage);
    EXPECT_EQ(gc.BigBossNemeText->text, name) << "the name was shown large";
    EXPECT_FALSE(gc.BigBossNemeText->enabled()) << "and is gone again";
    EXPECT_TRUE(gc.BossHpGuage->gameObject().activeSelf());
    EXPECT_FLOAT_EQ(gc.BossHpGuage->GuageMaxValue, hp);
    EXPECT_FLOAT_EQ(gc.BossHpGuage->GetValue(), hp) << "filled";
    EXPECT_FALSE(gc.StopFlag);
    EXPECT_FALSE(gc.IsBossZoomed()) << "zoomed out again";
}

TEST(BossStage, TheGrowingBossIsPresentedGrowsAtHalfAndDiesIntoTheClear) {
    Stage s(1, 0);
    GameController& gc = s.controller();
    auto* boss = dynamic_cast<Boss1*>(s.enemy(1, 1));
    ASSERT_NE(boss, nullptr);
    ASSERT_TRUE(untilFighting(s, *boss));
    expectPresented(s, "ウォーキングテッド", 220);
    // The row's scale is multiplied by the scale of the stage, since the size on the boss's parent
    // contains both.
    const float full = boss->GetPopData().Scale * gc.StageScale.x;
    EXPECT_FLOAT_EQ(boss->parent()->localScale().x, full * 0.5f) << "it starts at half size";

    Striker striker(gc);
    const int hp = static_cast<int>(boss->Hp());
    // With 220 points the integer divisions give 73 and 55: the first hit leaves 147, above the
    // half of 110, and the second leaves 92, below it.
    striker.hit(*boss, hp / 3);
    EXPECT_FALSE(boss->HpHerfFlag()) << "still at two thirds";
    striker.hit(*boss, hp / 4);
    ASSERT_TRUE(boss->HpHerfFlag());
    // The crossing is known at once with the hit, but the pictures follow in a later frame, hence
    // the bounded wait.
    ASSERT_TRUE(s.harness.RunUntil([&] { return boss->ChangeImageFlag(); }, 10));
    // The keys are the picture directions: 2 down, 4 left, 8 up, 6 right. All four are looked at
    // because each has a picture of its own.
    for (int key : {2, 4, 8, 6})
        EXPECT_NE(boss->ImageOf(key).find("/Few/" + std::to_string(key)), std::string::npos)
            << "the half-hit-point picture of key " << key;
    EXPECT_EQ(boss->nowAttackColloderScale(), AbstractEnemy::AttackColliderState::Wait)
        << "it stands while it grows";
    // The growth rule reaches its end at 1000 ms, so 1.5 s lies well past it and a scale that kept
    // on growing would show.
    s.harness.Seconds(1.5);
    EXPECT_FLOAT_EQ(boss->parent()->localScale().x, full) << "grown to its full size, not beyond";
    // No priority action may be left over from the growth, or the boss would not be free again.
    EXPECT_EQ(boss->PriorityActionCount(), 0u);

    killIntoTheClear(s, striker, *boss, 1);
}

TEST(BossStage, TheThrowingBossThrowsOnItsCycleAPauseDelaysItAndItNeverChangesAtHalf) {
    Stage s(2, 0);
    GameController& gc = s.controller();
    auto* boss = dynamic_cast<Boss2*>(s.enemy(1, 1));
    ASSERT_NE(boss, nullptr);
    ASSERT_TRUE(untilFighting(s, *boss));
    expectPresented(s, "校長ゾンビー", 550);
    ASSERT_TRUE(boss->throwingAttackIntervalTimer) << "the cycle starts with the fight";
    EXPECT_TRUE(s.player().danjoFlag) << "the player stands as on a step for the fight";

    // The aim begins when the interval is over; a pause of 2 s during the 750 ms aim delays the shot by 2 s.
    boss->throwingAttackIntervalTimer.emplace(1.0f);
    // The shortened interval of one second has to run out in frames before the aim timer exists;
    // the clock steps below are counted from that moment.
    ASSERT_TRUE(s.harness.RunUntil([&] { return boss->throwingAttackWaitTimer.has_value(); }, 10));
    EXPECT_EQ(boss->PriorityActionCount(), 1u);
    s.harness.clock().AdvanceMs(300);
    // No frame runs between the pause and the restart, so the 2000 ms must be taken out of the aim
    // by the handling of these two calls alone.
    gc.OnClick_PauseButton();
    s.harness.clock().AdvanceMs(2000);
    gc.OnClick_RestartButton();
    auto shots = [] { return eng::GameObject::FindObjectsOfType<EnemyThrowItem>().size(); };
    // The unpaused parts add up to 300 + 400 = 700 ms, 50 short of the aim. Were the pause
    // counted, it would be 2700 ms and the shot would be out in the next frame.
    s.harness.clock().AdvanceMs(400);
    s.harness.Frames(1);
    EXPECT_EQ(shots(), 0u) << "700 ms of aim counted";
    // These 60 ms bring the aim to 760 ms, just past its 750, so the shot must leave in the one
    // frame that follows.
    s.harness.clock().AdvanceMs(60);
    s.harness.Frames(1);
    EXPECT_EQ(shots(), 1u) << "the shot leaves after 750 ms of aim";
    ASSERT_TRUE(s.harness.RunUntil([&] { return boss->PriorityActionCount() == 0; }, 60))
        << "500 ms standing, then free";
    EXPECT_TRUE(boss->throwingAttackIntervalTimer.has_value()) << "the next interval runs";

    Striker striker(gc);
    striker.hit(*boss, 250);
    s.harness.Frames(3);
    EXPECT_FALSE(boss->ChangeImageFlag()) << "no half-hit-point pictures";
    EXPECT_EQ(boss->ImageOf(2).find("/Few/"), std::string::npos);
    // The deadly hit is given here and not left to the helper, so that the player's flag can be
    // read right at the death, before the clear begins.
    striker.hit(*boss, static_cast<int>(boss->Hp()) + 1);
    EXPECT_FALSE(s.player().danjoFlag) << "given back at the boss's death";
    // The boss has already had its deadly hit; what matters from the helper here is its check of
    // the death report, the presentation, the clear and the picture.
    killIntoTheClear(s, striker, *boss, 2);
}

TEST(BossStage, TheDamageShotHurtsThePlayerByItsFullDamage) {
    Stage s(2, 0);
    auto* boss = dynamic_cast<Boss2*>(s.enemy(1, 1));
    ASSERT_NE(boss, nullptr);
    ASSERT_TRUE(untilFighting(s, *boss));
    // The argument picks the kind of shot: true gives the one that costs hit points, false the one
    // that pushes the player.
    EnemyThrowItem* item = boss->Throw(true);
    ASSERT_NE(item, nullptr);
    eng::Collider2D* body = playerBody(s);
    ASSERT_NE(body, nullptr);
    const float hp = s.player().NowHp;
    // The player must have more than the heaviest possible blow, twice the damage, or the loss
    // measured below could be cut short by his death.
    ASSERT_GT(hp, 2.0f * boss->ThrowItemDamage);
    // The contact is handed to the shot directly, so neither its flight nor the player's position
    // decides whether it hits.
    item->OnTriggerEnter2D(*body);
    // The direction of the blow weighs it by 1 (from the front) to 2 (from behind).
    const float taken = hp - s.player().NowHp;
    EXPECT_GE(taken, boss->ThrowItemDamage - 1e-3f);
    EXPECT_LE(taken, 2.0f * boss->ThrowItemDamage + 1e-3f);
}

TEST(BossStage, APushShotTakenAwayWhileOnThePlayerGivesTheWallBack) {
    Stage s(2, 0);
    auto* boss = dynamic_cast<Boss2*>(s.enemy(1, 1));
    ASSERT_NE(boss, nullptr);
    ASSERT_TRUE(untilFighting(s, *boss));
    EnemyThrowItem* item = boss->Throw(false);
    ASSERT_NE(item, nullptr);
    // The item and the pushing part hang under one parent. The test takes that parent so that it
    // can find the pushing part among its children and later remove the shot as a whole.
    auto* root = &item->ParentObj()->gameObject();
    auto* push = root->GetComponentInChildren<Boss2ExtrudedShot>();
    ASSERT_NE(push, nullptr);
    eng::Collider2D* body = playerBody(s);
    ASSERT_NE(body, nullptr);
    // Only the entry is reported, and no exit follows in this test. The flag can therefore be
    // cleared only by what the removal of the shot sets off.
    push->OnTriggerEnter2D(*body);
    EXPECT_TRUE(s.player().ExtrudingFlag());
    eng::GameObject::Destroy(root);
    // The flag is read after a frame, which gives the destruction the time to take effect.
    s.harness.Frames(1);
    EXPECT_FALSE(s.player().ExtrudingFlag()) << "no exit comes from a removed shot";
}

TEST(BossStage, TheBossGaugeHoldsThePresentationUntilItsFillHasEnded) {
    Stage s(1, 0);
    GameController& gc = s.controller();
    auto* boss = dynamic_cast<Boss*>(s.enemy(1, 1));
    ASSERT_NE(boss, nullptr);
    ASSERT_TRUE(untilFighting(s, *boss));
    // A gauge that is already shown is handed back as it is, with its old maximum and without a
    // new presentation. Hiding it first makes the next call go through the whole first appearance
    // again.
    gc.BossHpGuage->gameObject().SetActive(false);  // as before the boss's first appearance
    // The count is compared with its value before the call, so the test does not depend on what
    // else may hold a presentation.
    const int count = gc.bossAnimeCount;
    Guage* gauge = gc.InitBossHpGuage(500);
    ASSERT_NE(gauge, nullptr);
    EXPECT_EQ(gc.bossAnimeCount, count + 1);
    gauge->SetValue(500);  // the boss fills it as it is made
    // The two waits lie on either side of the fill's end: 2.0 s is before 2.5 s, and 2.0 + 0.7 =
    // 2.7 s is after it.
    s.harness.Seconds(2.0);
    EXPECT_EQ(gc.bossAnimeCount, count + 1) << "the 2.5 s fill is not over";
    s.harness.Seconds(0.7);
    // Equality also catches a second release, which would take the count one below where it began.
    EXPECT_EQ(gc.bossAnimeCount, count) << "its end report releases the presentation once";
    EXPECT_FLOAT_EQ(gc.BossHpGuage->GetValue(), 500);
}

TEST(BossStage, TheEntranceZoomKeepsTheWholeScreenOnTheStage) {
    Stage s(3, 0);
    GameController& gc = s.controller();
    auto* boss = dynamic_cast<Boss*>(s.enemy(1, 1));
    ASSERT_NE(boss, nullptr);
    ASSERT_TRUE(untilFighting(s, *boss));
    // The corners run from the bottom left round by the top left, so 0 and 2 are the bottom left
    // and the top right, enough to describe an upright box.
    auto box = [](const eng::RectTransform& rt) {
        eng::Vec3 c[4];
        rt.GetWorldCorners(c);
        return std::pair{eng::Vec2(c[0]), eng::Vec2(c[2])};
    };
    eng::RectTransform* stage = gc.backGroundImage->gameObject().rectTransform();
    const auto [screenMin, screenMax] = box(*gc.CanvasRect);
    // Measured before the first zoom: the points of the cases and the zoom factor below are both
    // taken from the stage at rest.
    const auto [restMin, restMax] = box(*stage);
    eng::GameObject* at = eng::GameObject::Create("ZoomPoint", gc.StageRectWorldList[0].Get(), true);
    struct Case {
        const char* what;
        eng::Vec2 point;  // a fraction of the drawn stage at rest
    };
    // A negative fraction is the mark for zooming on the boss itself. The other points lie close
    // to an edge, where centring them on the screen would pull the end of the stage into view.
    const Case cases[] = {{"the boss itself", {-1, -1}},
                          {"the top edge", {0.5f, 0.98f}},
                          {"the bottom left corner", {0.02f, 0.02f}},
                          {"the right edge", {0.99f, 0.5f}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        eng::Transform* pos = boss->bodyAreaRect()->parent();
        if (c.point.x >= 0) {
            at->transform().SetPosition({restMin.x + (restMax.x - restMin.x) * c.point.x,
                                         restMin.y + (restMax.y - restMin.y) * c.point.y, 0});
            pos = &at->transform();
        }
        // Nothing zooms out between the cases, so from the second one on the zoom starts from an
        // already zoomed stage.
        gc.BossZoomAnime(pos, {1, 1, 1}, std::nullopt);
        ASSERT_TRUE(gc.IsBossZoomed());
        const auto [min, max] = box(*stage);
        EXPECT_GT(max.x - min.x, (restMax.x - restMin.x) * 2) << "zoomed in";
        // The stage has to reach past the screen on all four sides; half a unit is allowed for
        // rounding.
        EXPECT_LE(min.x, screenMin.x + 0.5f);
        EXPECT_LE(min.y, screenMin.y + 0.5f);
        EXPECT_GE(max.x, screenMax.x - 0.5f);
        EXPECT_GE(max.y, screenMax.y - 0.5f) << "no void above the stage";
    }
}

TEST(BossStage, TheSlimeSplitsLosesAFragmentsShareRegathersWithItsBonusAndDies) {
    Stage s(3, 0);
    GameController& gc = s.controller();
    auto* boss = dynamic_cast<Boss3Big*>(s.enemy(1, 1));
    ASSERT_NE(boss, nullptr);
    ASSERT_TRUE(untilFighting(s, *boss)) << "the pieces merged and the name was shown";
    constexpr float M = 700;  // its hit points
    expectPresented(s, "スライムゾンビー", M);

    // A hit of 30 % at 100 %: the whole; one at 70 % that would leave it at 20 % is cut to half - 1.
    Striker striker(gc);
    // In numbers: 30 % of 700 is 210 and leaves 490. The next hit of 350 would leave 140, but only
    // 141 of it count, so that 349 are left.
    striker.hit(*boss, static_cast<int>(0.3f * M));
    EXPECT_FLOAT_EQ(boss->Hp(), 0.7f * M);
    striker.hit(*boss, static_cast<int>(0.5f * M));
    EXPECT_FLOAT_EQ(boss->Hp(), 0.5f * M - 1);
    // The split is not finished with the hit, so the fragments are awaited, four of each colour.
    ASSERT_TRUE(s.harness.RunUntil(
        [&] { return eng::GameObject::FindObjectsOfType<Boss3Small>().size() == 12; }, 120))
        << "twelve fragments";
    s.harness.Frames(2);
    EXPECT_EQ(eng::GameObject::FindObjectsOfType<Boss3Big>().size(), 0u) << "the big one is gone";
    EXPECT_FALSE(gc.EnemyMgr->KillBossFlag) << "the split is no boss kill";

    // Killing the four red and two yellow ones: each takes 1/24 of the maximum off the gauge, and the sixth
    // brings it below a quarter: the rest (four blue, two yellow) run together into a new slime.
    ASSERT_TRUE(s.harness.RunUntil([&] { return gc.NowGameStatus() == GS::Playing; }, 60));
    std::vector<Boss3Small*> red, yellow;
    // The colour of a fragment is told by the sequence number of its row: 34 is red, 33 yellow,
    // and the rest are the blue ones.
    for (Boss3Small* f : eng::GameObject::FindObjectsOfType<Boss3Small>()) {
        if (f->GetPopData().SequenceNo == 34) red.push_back(f);
        if (f->GetPopData().SequenceNo == 33) yellow.push_back(f);
    }
    ASSERT_EQ(red.size(), 4u);
    ASSERT_EQ(yellow.size(), 4u);
    const float before = gc.BossHpGuage->GetValue();
    // A hit of 1000 takes no more off the gauge than the fragment's share of 700 / 24, about
    // 29.17; four of them make about 116.67.
    for (Boss3Small* f : red) striker.hit(*f, 1000);
    EXPECT_NEAR(gc.BossHpGuage->GetValue(), before - 4 * M / 24, 0.01f);
    striker.hit(*yellow[0], 1000);
    // The quarter is 175. Five shares leave 349 - 145.83 = 203.17, still above it; the sixth
    // leaves 174, so the regathering is called by exactly this hit.
    striker.hit(*yellow[1], 1000);
    EXPECT_TRUE(yellow[2]->IsRunningToGather()) << "called to the regathering";
    striker.hit(*yellow[2], 1000);
    EXPECT_GT(yellow[2]->Hp(), 0) << "no damage while it runs";
    Boss3Big* again = nullptr;
    // Three things must hold together: a new big slime stands, it has finished gathering, and no
    // fragment is left. Its hit points and its list are complete only then.
    ASSERT_TRUE(s.harness.RunUntil(
        [&] {
            again = eng::GameObject::FindObjectsOfType<Boss3Big>().empty()
                        ? nullptr
                        : eng::GameObject::FindObjectsOfType<Boss3Big>()[0];
            return again && !again->IsGathering() && eng::GameObject::FindObjectsOfType<Boss3Small>().empty();
        },
        120));
    // 350 - 1 - 175 = 174 points are left, and the bonus of 5 % of 700 adds 35, so the new slime
    // starts at 209.
    const float quarter = M * 0.5f - 1 - 6 * M / 24;
    EXPECT_NEAR(again->Hp(), quarter + 0.05f * M, 0.5f) << "more blue than red came: 5 %";
    // The list counts the returned fragments by colour: four blue, two yellow and no red, since
    // all four red ones were killed.
    EXPECT_EQ(again->AddEnemyIdList(), (std::array<int, 3>{4, 2, 0}));

    killIntoTheClear(s, striker, *again, 3);
}

// The slime regathers at a point drawn up to a tenth of a section below the stage's top (its boss stage and
// the last boss's, where it comes out of a statue). A wall there would hold the new body where no fire line
// reaches it and the fight could not end: from the middle of the stage, the line up to the highest point the
// draw can give (and a little of the body above it) meets no wall, across the width but the lone shelves.
TEST(BossStage, TheSlimesRegatheringPointsAreAllWithinTheFireLinesReach) {
    for (auto [area, stage] : {std::pair{3, 0}, std::pair{7, 0}}) {
        SCOPED_TRACE("stage " + std::to_string(area) + "-" + std::to_string(stage));
        Stage s(area, stage);
        s.harness.Frames(2);
        GameController& gc = s.controller();
        ASSERT_FALSE(gc.StageRectWorldList.empty());
        const eng::Transform* world = gc.StageRectWorldList[0].Get();
        ASSERT_NE(world, nullptr);
        const float W = gc.CanvasWidth(), S = gc.SceneSizeY();
        // The 0.9 is the section less the tenth that the draw keeps free, the offset is where the
        // section begins, and the 20 are the little of the body above the point.
        const float highest = 0.9f * S + IStage::SCENE_OFFSET_Y + 20;
        using L = ConstValue::GameLayer;
        // The filter takes one bit for each layer; these three are the layers on which a collider
        // counts as a wall for this test.
        const int blocking = (1 << static_cast<int>(L::Wall1F)) | (1 << static_cast<int>(L::SideWall1F)) |
                             (1 << static_cast<int>(L::HardGimmick1F));
        // The width is cut into 15 columns and the line runs up the middle of each. Two columns at
        // either side are left out; on a width of 750 the lines stand from x = 125 to x = 625.
        for (int column = 2; column <= 12; ++column) {
            const float x = W * (column + 0.5f) / 15;
            // Both ends are worked out in the section's own coordinates and then turned into world
            // ones, which the line cast needs.
            const eng::Vec3 from = world->TransformPoint({x, 0.5f * S + IStage::SCENE_OFFSET_Y, 0});
            const eng::Vec3 to = world->TransformPoint({x, highest, 0});
            const eng::RaycastHit2D hit =
                eng::Physics2D::Linecast({from.x, from.y}, {to.x, to.y}, eng::QueryFilter(blocking, false));
            EXPECT_EQ(hit.collider, nullptr) << "column " << column << ": a wall at "
                                             << (hit.collider ? hit.collider->gameObject().name : "");
        }
    }
}

TEST(BossStage, TheSummonedBossComesOnceFromItsGimmickGrowsFromAThirdAndShootsInPairs) {
    Stage s(4, 0);
    GameController& gc = s.controller();
    EXPECT_TRUE(gc.SpecialBgmFlag) << "the boss music plays slowed while the gimmick stands";
    auto* gimmick = only<Boss4BeforeGimmick2>();
    ASSERT_NE(gimmick, nullptr);
    // Each tap gets a frame of its own, so the second one meets the state that the first has left
    // behind.
    gimmick->SwitchValue();
    s.harness.Frames(1);
    gimmick->SwitchValue();
    s.harness.Frames(1);
    ASSERT_EQ(eng::GameObject::FindObjectsOfType<Boss4>().size(), 1u) << "the second tap does nothing";
    Boss4* boss = only<Boss4>();
    const float full = boss->GetPopData().Scale * gc.StageScale.x;
    EXPECT_FLOAT_EQ(boss->parent()->localScale().x, full / 3)
        << "it comes out at the size its growth starts from";
    ASSERT_TRUE(untilFighting(s, *boss));
    // Read before the first hit, it serves both as the expected maximum of the gauge and as the
    // base of the hit further down.
    const float hp = boss->Hp();  // its row's, untouched yet
    expectPresented(s, "クイーンゾンビー", hp);
    EXPECT_FALSE(gc.SpecialBgmFlag) << "the stage music again";
    EXPECT_FALSE(only<Boss4BeforeGimmick2>()) << "the gimmick is gone";

    // The shot timer stops with the game: a pause does not bring the pair early.
    ASSERT_TRUE(boss->shotTimer);
    auto shots = [] { return eng::GameObject::FindObjectsOfType<EnemyThrowItem>().size(); };
    const double interval = boss->shotInterval;
    // Half an interval, a pause of a whole one and the other half: with the pause counted, one and
    // a half intervals would have passed at the first check and the pair would already be there.
    // The extra 100 ms carry the second step safely past the end.
    s.harness.clock().AdvanceMs(interval / 2);
    gc.OnClick_PauseButton();
    s.harness.clock().AdvanceMs(interval);
    gc.OnClick_RestartButton();
    s.harness.Frames(1);
    EXPECT_EQ(shots(), 0u);
    s.harness.clock().AdvanceMs(interval / 2 + 100);
    s.harness.Frames(1);
    EXPECT_EQ(shots(), 2u) << "a pair";

    Striker striker(gc);
    // Six tenths in one hit leave four tenths, below half but not dead, which is what starts the
    // change.
    striker.hit(*boss, hp * 0.6f);
    ASSERT_TRUE(s.harness.RunUntil([&] { return boss->ChangeImageFlag(); }, 10));
    s.harness.Frames(1);
    // Taken one frame after the change: the size must not have dropped below the third it had, nor
    // jumped ahead to the full one.
    const float growing = boss->parent()->localScale().x;
    EXPECT_GE(growing, full / 3 - 1e-4f) << "the growth starts where it stood";
    EXPECT_LT(growing, full * 0.6f);
    s.harness.Seconds(1.5);
    EXPECT_FLOAT_EQ(boss->parent()->localScale().x, full);

    killIntoTheClear(s, striker, *boss, 4);
}

TEST(BossStage, NestedPresentationsHaltOnceAndTheSecondDefeatTakesNoPicture) {
    Stage s(1, 0);
    GameController& gc = s.controller();
    auto* boss = dynamic_cast<Boss1*>(s.enemy(1, 1));
    ASSERT_NE(boss, nullptr);
    ASSERT_TRUE(untilFighting(s, *boss));
    int pauses = 0;
    // The listener counts the halts. Only the first of the two starts may raise it, the second
    // just adds to the count of presentations.
    gc.PauseButtonAction.Add([&](bool) { ++pauses; });
    gc.BossAnimeStart();
    gc.BossAnimeStart();
    EXPECT_EQ(pauses, 1);
    // One presentation is still open after this end, so the state must stay; only the second end
    // leaves it.
    gc.BossAnimeEnd();
    EXPECT_EQ(gc.NowGameStatus(), GS::BossAnime);
    gc.BossAnimeEnd();
    EXPECT_NE(gc.NowGameStatus(), GS::BossAnime);
    // The 5 must be ignored, because the gauge is already on show: the same object comes back, its
    // maximum stays 220 and no presentation is added.
    EXPECT_EQ(gc.InitBossHpGuage(5), gc.BossHpGuage.Get()) << "the gauge is shown once";
    EXPECT_FLOAT_EQ(gc.BossHpGuage->GuageMaxValue, 220);
    EXPECT_EQ(gc.bossAnimeCount, 0);

    // A picture of this area's boss exists already: none is taken.
    const auto picture = eng::Device::DataFolder() / "Boss_1.png";
    // The content is a marker. If it reads the same after the defeat, the file was not written
    // again.
    ASSERT_TRUE(eng::Device::WriteFileAtomic(picture, "old"));
    EXPECT_FALSE(boss->IsCaptha());
    gc.StartCoroutine(gc.WaitBossZoomOut());
    s.harness.Frames(40);
    Striker striker(gc);
    // 1000 is far more than the 220 points of this boss, so a single hit kills it.
    striker.hit(*boss, 1000);
    ASSERT_TRUE(s.harness.RunUntil([&] { return gc.saveFlag; }, 900));
    EXPECT_EQ(eng::Device::ReadFile(picture), std::optional<std::string>("old"));
}

TEST(BossStage, ABossStageWhoseBossCannotBeMadeSaysSoAndLetsThePlayerLeave) {
    Stage s(1, 0);
    GameController& gc = s.controller();
    AbstractEnemy* boss = s.enemy(1, 1);
    ASSERT_NE(boss, nullptr);
    ASSERT_TRUE(gc.BossStageHasBoss());
    // As if the boss's row named an enemy the game cannot make: no boss stands.
    s.registry().EnemyList[1].erase(1);
    eng::GameObject::Destroy(&boss->parent()->gameObject());
    s.harness.Frames(1);
    EXPECT_FALSE(gc.BossStageHasBoss());
    // The check is called by hand, now that the stage has lost its boss.
    gc.checkBossStage();
    EXPECT_TRUE(gc.IsTextWindowOpen() || gc.textController->IsDisplay()) << "the stage says so";
    // The player's tap on the message is what lets the stage go on to its end, so the wait for the
    // retire comes after it.
    gc.OnClick_NextTextButton();
    ASSERT_TRUE(s.harness.RunUntil([&] { return gc.retireFlag; }, 120)) << "and ends as a retire";
}

}  // namespace
