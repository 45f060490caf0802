// The registry's timed and extra pops and the machine-gun spawner: the roll walk, the caps of a section, the
// bonus filler, the cycle's extras by rank, the penalty copies, the zero-stamina chasers, and the spawner's
// distance, interval and bad rows.
#include <gtest/gtest.h>

#include <cmath>

#include "core/AppData.h"
#include "enemies/MachineGunEnemy.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Template.h"
#include "gimmicks/CreateMachineGunEnemy.h"
#include "gimmicks/PartsManager.h"
#include "tests/enemies/EnemyTestSupport.h"

namespace {
using enemy_test::Stage;

// Builds rows that differ only in section, number and probability. All stand at the same place,
// halfway across and 0.7 of the section's height up, so what a test sees comes from the roll and
// the caps, not from the position.
PopEnemyEntity timedRow(int sceneId, int seq, float probability) {
    return enemy_test::popRow(1, 1, sceneId, seq, 1, 0.5f, 0.7f, probability);
}

// The shares are laid end to end: row 0 owns draws up to 30, row 1 the next 20 up to 50. A band
// includes its upper edge, so 30 still picks row 0 and 30.01 picks row 1. Past the sum, as with
// 60, nothing is chosen and the result is -1, the same answer an empty list gives.
TEST(EnemyPops, TheRollWalkTakesEachRowsShareOfTheDrawInTurn) {
    const std::vector<PopEnemyEntity> rows{timedRow(2, 100, 30), timedRow(2, 101, 20)};
    const struct {
        float draw;
        int chosen;
    } cases[] = {{0, 0}, {25, 0}, {30, 0}, {30.01f, 1}, {45, 1}, {50, 1}, {60, -1}, {100, -1}};
    for (const auto& c : cases)
        EXPECT_EQ(EnemyManager::ChooseDelayPop(rows, c.draw), c.chosen) << "draw " << c.draw;
    EXPECT_EQ(EnemyManager::ChooseDelayPop({}, 10), -1);
}

TEST(EnemyPops, TimedPopsKeepTheSectionPopulatedUpToItsMaximumAndEveryRollCounts) {
    Stage s;
    GameController& gc = s.controller();
    EnemyManager& reg = s.registry();
    const int section = gc.NowScene;
    // The two limits differ: MaxEnemy bounds how many stand in the section at once, MaxPop how
    // many rolls it gets in the whole play. Room for three more and six rolls lets the test reach
    // each limit separately.
    SceneEntity scene;
    scene.MaxEnemy = reg.CountInSection(section) + 3;
    scene.MaxPop = 6;
    reg.delayPopEnemyList[section] = {timedRow(section, 100, 100)};
    reg.PopTimerList.insert_or_assign(section, Timer(100.0f));
    // The clock moves by the timer's full 100 ms before each call, so the interval has run out
    // each time and only the caps can hold a pop back.
    auto tick = [&] {
        s.harness.clock().AdvanceMs(100);
        reg.SetPopEnemy(scene);
    };
    // The first three ticks each roll and add an enemy. The other seven find the section full and
    // leave the roll count at 3.
    for (int i = 0; i < 10; ++i) tick();
    EXPECT_EQ(reg.CountInSection(section), scene.MaxEnemy) << "filled up to the maximum and no further";
    EXPECT_EQ(reg.popEnemyCountList[section], 3) << "full ticks spend no roll";

    // One dies: the next tick fills its place. Rolls that pick nothing still count toward MaxPop.
    AbstractEnemy* victim = reg.Find(section, -1);
    ASSERT_NE(victim, nullptr);
    // A blow of 1000 kills at once and opens a place. Number -1 is the first timed pop, as
    // run-time enemies are numbered downward from there.
    victim->hpCheck(1000, 0);
    tick();
    EXPECT_EQ(reg.CountInSection(section), scene.MaxEnemy);
    EXPECT_EQ(reg.popEnemyCountList[section], 4);
    // With probability 0 and a free place, rolls are spent without a pop. The count goes from 4 to
    // 6 in two of the five ticks, and the remaining three are refused by MaxPop.
    reg.delayPopEnemyList[section] = {timedRow(section, 100, 0)};
    reg.Find(section, -2)->hpCheck(1000, 0);
    for (int i = 0; i < 5; ++i) tick();
    EXPECT_EQ(reg.popEnemyCountList[section], 6) << "a roll without a pop still counts";
    EXPECT_EQ(reg.CountInSection(section), scene.MaxEnemy - 1);
    // The row is certain again and a place is still free, so the spent roll budget is all that can
    // prevent a pop here.
    reg.delayPopEnemyList[section] = {timedRow(section, 100, 100)};
    tick();
    EXPECT_EQ(reg.CountInSection(section), scene.MaxEnemy - 1) << "MaxPop reached: no more rolls this play";
}

TEST(EnemyPops, TheCyclesExtrasComeByRankNeverOnABossStageAndInSectionThenHeightOrder) {
    Stage s;
    EnemyManager& reg = s.registry();
    SaveData& save = s.app().SaveData();
    // Each rank above the first adds three in these samples: 0, 3, 9. The exact sizes also show
    // that a call replaces the queue, since appending would leave 12 after the last one.
    for (auto [rank, count] : {std::pair{1, 0}, {2, 3}, {4, 9}}) {
        save.SetCirclingRank(rank);
        reg.SetCirclinPopEnemy(5);
        EXPECT_EQ(reg.circlingPopEnemyList.size(), static_cast<size_t>(count)) << "rank " << rank;
    }
    // A reference, not a copy: the later size checks read the registry's live queue after extras
    // have been taken from it. The order matters because the queue is used up by section and then
    // by height.
    const auto& q = reg.circlingPopEnemyList;
    for (size_t i = 1; i < q.size(); ++i) {
        EXPECT_LE(q[i - 1].SceneId, q[i].SceneId);
        if (q[i - 1].SceneId == q[i].SceneId) {
            EXPECT_LE(q[i - 1].PopPositionY, q[i].PopPositionY);
        }
    }
    for (const auto& r : q) EXPECT_TRUE(r.SceneId != 1 || r.PopPositionY >= 0.5f) << "above the start";

    // The extras of the next two sections come as the player reaches their height.
    const size_t queued = q.size();
    // Standing at the top of section 0 covers the two sections above it. If an entry for section 1
    // or 2 were left, the queue would be longer than its count of entries beyond section 2.
    reg.CreateCirclingEnemy(0, 1.0f);
    const size_t upToTwo = static_cast<size_t>(
        std::count_if(q.begin(), q.end(), [](const PopEnemyEntity& r) { return r.SceneId > 2; }));
    EXPECT_EQ(q.size(), upToTwo) << "sections 1 and 2 handled";
    EXPECT_LE(q.size(), queued);

    const int stage = s.app().StageId;
    // The rank is still 4, which gave nine extras a moment ago, so the empty queue is due to the
    // stage number 0 alone.
    s.app().StageId = 0;
    reg.SetCirclinPopEnemy(5);
    EXPECT_TRUE(reg.circlingPopEnemyList.empty()) << "none on a boss stage";
    s.app().StageId = stage;
    save.SetCirclingRank(1);
}

TEST(EnemyPops, PenaltyCopiesFollowThePlayerOnceAndTheZeroStaminaChasersStandAroundThePlayer) {
    Stage s;
    GameController& gc = s.controller();
    EnemyManager& reg = s.registry();
    PopEnemyEntity flagged = timedRow(2, 70, 100);
    flagged.PenaltyPopFlag = true;
    flagged.PopPositionY = 0.5f;
    reg.SetPopEnemyListFirst(2, {flagged});
    // Asking as a door does creates the fixed enemy at once, without moving the player up to its
    // height.
    ASSERT_NE(reg.DoorTargetCheck(2, 70), nullptr);
    // Copies are told from fixed enemies by their negative numbers. Handles whose enemy is gone
    // are skipped.
    auto copiesIn = [&](int section) {
        int n = 0;
        for (auto& [seq, e] : reg.EnemyList[section])
            if (e && seq < 0) ++n;
        return n;
    };
    gc.NowScene = 1;
    reg.PenaltyEnemyCheck(5);
    EXPECT_EQ(copiesIn(2) + copiesIn(3), 0) << "leaving section 1 makes none";
    // The check looks one section behind the player and fills the one ahead: from 3 it copies
    // survivors of 2 into 4. From 5 the target would be 6, beyond the last section passed in.
    gc.NowScene = 3;
    reg.PenaltyEnemyCheck(5);
    EXPECT_EQ(copiesIn(4), 1) << "the flagged survivor of section 2 follows into section 4";
    EXPECT_NE(reg.Find(2, 70), nullptr) << "and stays where it is";
    reg.PenaltyEnemyCheck(5);
    EXPECT_EQ(copiesIn(4), 1) << "a section gets its copies once";
    gc.NowScene = 5;
    reg.PenaltyEnemyCheck(5);
    EXPECT_EQ(copiesIn(6), 0) << "no section above the last";

    const eng::Vec3 at = gc.PlayerRect->localPosition();
    // newSequenceNo holds the last number given out, so the next enemy gets one less. It must be
    // read before the call, and chaser i is then first - i.
    const int first = reg.newSequenceNo - 1;
    reg.ZeroStaminaPenaltyEnemy();
    for (int i = 0; i < 8; ++i) {
        const int seq = first - i;
        AbstractEnemy* e = nullptr;
        // The ring has a radius of 300 and may cross a section border, so a chaser can be
        // registered under another section than the player's. All tables are searched.
        for (auto& [section, table] : reg.EnemyList)
            if (auto it = table.find(seq); it != table.end()) e = it->second.Get();
        ASSERT_NE(e, nullptr) << "chaser " << i;
        EXPECT_EQ(e->EnemyData().EnemyId, 35);
        const eng::Vec3 p = e->LocalPos();
        // Chaser 0 stands straight above the player. For i = 2 the angle is 90 degrees, which
        // gives x - 300 and an unchanged y: directly to the left.
        const float a = static_cast<float>(i) * 45 * eng::kDeg2Rad;
        EXPECT_NEAR(p.x, at.x - 300 * std::sin(a), 1) << "counter-clockwise from straight up";
        EXPECT_NEAR(p.y, at.y + 300 * std::cos(a), 1);
    }
}

TEST(EnemyPops, TheBonusFillerDealsOneSharedHundredAndGivesUpDrawingInABlockedSection) {
    Stage s;
    GameController& gc = s.controller();
    EnemyManager& reg = s.registry();
    SaveData& save = s.app().SaveData();
    save.SetLastMomotaro(Timer::Now() - 360 * 60000);  // magnification 0.5
    // The 25 rows at 4 each add up to one full hundred for the roll walk. Their SceneId stays 2,
    // and a height of 1 or more, counted from that section's bottom, puts them in the section
    // above.
    auto rows = reg.getMomotaroDelayPop(2);
    ASSERT_EQ(rows.size(), 25u);
    for (const auto& r : rows) {
        EXPECT_FLOAT_EQ(r.PopProbability, 4);
        EXPECT_GE(r.PopPositionY, 1) << "they stand in the section above";
        EXPECT_EQ(r.SceneId, 2);
    }
    EXPECT_TRUE(reg.getMomotaroDelayPop(9).empty());
    // The section above filled with a block: the draws stop at their limit instead of running forever.
    PartsEntity block;
    block.TemplateIndex = 8;
    block.SceneAnchorMinX = block.SceneAnchorMinY = 0;
    block.SceneAnchorMaxX = block.SceneAnchorMaxY = 1;
    // Rows for section 3 are placed in section 4, so the block that spans the whole of 4 leaves no
    // free position. All 25 rows must still come back.
    gc.PartsMgr->PartsDict[4] = {block};
    EXPECT_EQ(reg.getMomotaroDelayPop(3).size(), 25u);
    gc.PartsMgr->PartsDict.erase(4);
}

// The handle tests false once its object is removed, while the raw pointer isn't cleared. Ask the
// root for the component when the spawner may have gone.
struct Spawner {
    CreateMachineGunEnemy* gimmick = nullptr;
    eng::Handle<eng::GameObject> root;
};

Spawner placeSpawner(Stage& s, float y, int count, int key, bool breakRoute = false) {
    GameController& gc = s.controller();
    auto templ = eng::Resources::Load<eng::Template>("Templates/S5/Gimmicks/CreateMachineGunEnemy");
    EXPECT_TRUE(templ);
    eng::GameObject* obj = templ->Instantiate(gc.StageRectWorldList[0].Get());
    obj->transform().SetLocalPosition(gc.GetPos(0.5f, y, 1));
    Spawner sp{obj->GetComponent<CreateMachineGunEnemy>(), eng::Handle<eng::GameObject>(obj)};
    // The node is taken away before Init, so the spawner is never set up with the complete route.
    if (breakRoute) sp.gimmick->TargetPoints[1] = nullptr;
    sp.gimmick->Init(gc, count, key);
    return sp;
}

TEST(EnemyPops, TheSpawnerSendsItsCountOneIntervalApartOnlyWithinSixTenthsOfASectionOfThePlayer) {
    Stage s(3, 3);
    GameController& gc = s.controller();
    const float H = gc.SceneSizeY();
    Spawner sp = placeSpawner(s, 0.9f, 3, 2);
    ASSERT_NE(sp.gimmick, nullptr);
    const float interval = sp.gimmick->createInterval;
    s.harness.Frames(1);
    EXPECT_EQ(sp.gimmick->TargetPatternArray().size(), sp.gimmick->TargetPoints.size());

    // At 0.6 section heights it runs (half a unit inside, clear of rounding); farther it waits, and the
    // waiting does not count. The player is held in place and kept alive: the section's own enemies push
    // and strike it.
    const eng::Vec3 spot = sp.root->transform().localPosition();
    // Holds the player the given distance below the spawner, at 30 frames a second. Position and
    // hit points are set again before each frame, as one frame is enough for the enemies to
    // disturb them.
    auto hold = [&](float below, double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 30); ++i) {
            s.playerAt({375, spot.y - below + 0.5f, 0});
            s.player().NowHp = 100;
            s.harness.Frames(1);
        }
    };
    // Half an interval near, three intervals away, then the other half plus 0.1 s near. The first
    // soldier appears only if the time away is left out and the first half is kept.
    hold(0.6f * H, interval / 1000 * 0.5);
    hold(0.6f * H + 50, 3 * interval / 1000);
    EXPECT_TRUE(sp.gimmick->PauseFlag());
    EXPECT_EQ(sp.gimmick->CreatedCount(), 0);
    hold(0.6f * H, interval / 1000 * 0.5 + 0.1);
    EXPECT_EQ(sp.gimmick->CreatedCount(), 1) << "one whole interval of nearness";
    // Time for three more soldiers, but only two are left of the count of 3.
    hold(0.6f * H, 3 * interval / 1000);
    EXPECT_EQ(sp.gimmick->CreatedCount(), 3) << "and no more than its count";
    int soldiers = 0;
    for (auto& [seq, e] : s.registry().EnemyList[sp.gimmick->PopPosSceneId()])
        if (auto* m = dynamic_cast<MachineGunEnemy*>(e.Get()); m && m->Route()) ++soldiers;
    EXPECT_EQ(soldiers, 3) << "each handed the route";
}

TEST(EnemyPops, ASpawnerOfNoSoldiersGoesAndBadRowsOrRoutePointsAreReportedAndSkipped) {
    Stage s(3, 1);
    Spawner none = placeSpawner(s, 0.2f, 0, 2);
    s.harness.Frames(1);
    EXPECT_EQ(none.root->GetComponent<CreateMachineGunEnemy>(), nullptr)
        << "a count of 0 removes the spawner";

    Spawner missing = placeSpawner(s, 0.2f, 3, 77, true);
    // The player stands on the spawner for three intervals, so neither distance nor time explains
    // the missing soldiers.
    s.playerAt(missing.root->transform().localPosition());
    s.harness.Seconds(3 * missing.gimmick->createInterval / 1000);
    EXPECT_EQ(missing.gimmick->CreatedCount(), 0) << "no row 77: nothing is sent out";
    EXPECT_EQ(missing.gimmick->TargetPatternArray().size(), missing.gimmick->TargetPoints.size() - 1)
        << "the point without its node is left out";
}

}  // namespace
