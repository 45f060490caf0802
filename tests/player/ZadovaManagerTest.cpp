// The follower registry: the clear's score table, the player's trail at 14 and 16 units, the disband, the
// boss-stage hand-over, rows naming missing rows, and the sprite caches' mirrored directions.
#include <gtest/gtest.h>

#include "ZadovaTestSupport.h"
#include "engine/core/Log.h"
#include "engine/render/Sprite.h"

namespace {

using zadova_test::FollowerFixture;
using Pattern = ZadovaManager::ImagePattern;

TEST(ZadovaManager, ScoreTable) {
    struct Case {
        int area, rescued, perFollower, dead, score;
    };
    // The score is rescued × perFollower − 100 × dead: 4 × 200 − 100 = 700 in the first row, and 0
    // × 200 − 200 = −200 in the second, so the result may go below zero. Area 8 gives 0 whatever
    // the counts, even with three dead.
    const Case cases[] = {
        {3, 4, 200, 1, 700}, {3, 0, 200, 2, -200}, {1, 1, 100, 0, 100},
        {7, 2, 300, 0, 600}, {8, 5, 100, 0, 0},    {8, 0, 100, 3, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ZadovaManager::ScoreOf(c.area, c.rescued, c.perFollower, c.dead), c.score)
            << "area " << c.area << ", " << c.rescued << " rescued, " << c.dead << " dead";

    FollowerFixture f;  // area 1 (100 a follower in m_area)
    f.Add({375, 650})->Rescue();
    f.Add({200, 650}, 2, 102);
    f.registry->SetDeadCount(1);
    // One rescue at 100 less one death at 100 gives 0. The second follower is still waiting and
    // adds nothing.
    EXPECT_EQ(f.registry->AddScore(), 0);
    f.app->AreaId = 8;
    EXPECT_EQ(f.registry->AddScore(), 0) << "the bonus area scores no followers";
}

// Distance is measured from the last recorded point, not from the previous call. The step from 14
// to 16 is just 2 units, yet it records a point because 16 is counted from 0.
TEST(ZadovaManager, TheTrailGrowsEveryFifteenUnitsForRescuedFollowersOnly) {
    FollowerFixture f;
    Zadova* rescued = f.Add({375, 650});
    Zadova* waiting = f.Add({200, 650}, 2, 102);
    rescued->Rescue();
    f.PlacePlayer({0, 0});
    f.registry->SetMoveTargetPos();  // at the recorded point: nothing
    f.PlacePlayer({14, 0});
    f.registry->SetMoveTargetPos();
    EXPECT_TRUE(rescued->MoveTargetPosList->empty()) << "14 units: no point";
    f.PlacePlayer({16, 0});
    f.registry->SetMoveTargetPos();
    ASSERT_EQ(rescued->MoveTargetPosList->size(), 1u) << "16 units: one point";
    EXPECT_EQ(rescued->MoveTargetPosList->front(), eng::Vec2(16, 0));
    // A waiting follower has no list at all, which differs from the empty list a rescued one
    // starts with. Code that reads the trail must check for its presence first.
    EXPECT_FALSE(waiting->MoveTargetPosList.has_value());
    f.PlacePlayer({30, 0});
    f.registry->SetMoveTargetPos();
    // The player is 30 units from the start but 30 − 16 = 14 from the recorded point, so the list
    // stays at one entry.
    EXPECT_EQ(rescued->MoveTargetPosList->size(), 1u) << "14 units from the last point recorded";
}

TEST(ZadovaManager, DisbandedFollowersStayCountedAndWalkAway) {
    FollowerFixture f;
    Zadova* a = f.Add({375, 650});
    Zadova* b = f.Add({200, 650}, 2, 102);
    Zadova* c = f.Add({550, 650}, 3, 103);
    a->Rescue();
    b->Rescue();
    f.registry->DissolutionZadova();
    EXPECT_EQ(a->nowState, GimmickCharacter::GimmickCharaState::AfterSwitch) << "nothing without the flag";
    f.registry->SetDissolutionFlag(true);
    f.registry->DissolutionZadova();
    // The rescue count stays at 2 while the registry shrinks to one entry, so it must not be
    // derived from the size of ZadovaList.
    EXPECT_EQ(f.registry->RescueCount(), 2);
    EXPECT_EQ(f.registry->ZadovaList.size(), 1u);
    // Registry keys follow the order of creation, so the third follower made is found under 3.
    EXPECT_EQ(f.registry->ZadovaList.count(3), 1u) << "the waiting one stays registered";
    EXPECT_EQ(a->nowState, GimmickCharacter::GimmickCharaState::Dissolution);
    EXPECT_EQ(a->dissolutionDirection, b->dissolutionDirection) << "one coin for all";
    EXPECT_FALSE(a->bodyCollider->enabled());
    // Disbanding sets the state and direction; the followers need frames to run before their
    // bodies carry the walking velocity.
    f.h.Frames(2);
    const float x = a->parentRigid->velocity().x;
    // The direction is drawn at random, so just the magnitude of the horizontal speed can be
    // compared.
    EXPECT_FLOAT_EQ(std::fabs(x), f.player->Speed());
    EXPECT_FLOAT_EQ(a->parentRigid->velocity().y, 0);
    (void)c;
}

TEST(ZadovaManager, ABossStageTakesOverThePrecedingStagesFollowers) {
    FollowerFixture f;
    f.app->RescueSequenceNoList = {1, 3, 4};
    f.app->DeadCount = 1;
    f.app->RescueMaxCount = 5;
    ZadovaManager boss(*f.gc, true);
    // The count equals the length of the handed-over list {1, 3, 4}, while the dead and the
    // maximum are taken over as plain numbers.
    EXPECT_EQ(boss.RescueCount(), 3);
    EXPECT_EQ(boss.DeadCount(), 1);
    EXPECT_EQ(boss.GetRescueMaxCount(), 5);
    EXPECT_EQ(boss.RescueSequenceNoList(), (std::vector<int>{1, 3, 4}));
    // Taking over also empties the app's fields, so the same followers can't be handed on twice.
    EXPECT_TRUE(f.app->RescueSequenceNoList.empty());
    EXPECT_EQ(f.app->DeadCount, 0);
    EXPECT_EQ(f.app->RescueMaxCount, 0);

    ZadovaManager normal(*f.gc, false);
    EXPECT_EQ(normal.RescueCount(), 0);
}

TEST(ZadovaManager, ARowNamingMissingRowsIsReportedAndLeftOut) {
    FollowerFixture f;
    // The error counter is shared by the whole process, so the test compares the difference and
    // not an absolute number.
    const int errorsBefore = eng::Log::ErrorCount();
    ::testing::internal::CaptureStderr();
    // Add returns null when CreateZadova leaves ZadovaSequenceNo unchanged, which is how a refused
    // row shows here.
    EXPECT_EQ(f.Add({375, 650}, 31), nullptr) << "no m_zadova row 31 in area 1";
    const std::string log = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(eng::Log::ErrorCount(), errorsBefore + 1);
    // The fixture numbers its gimmick rows 900 + seq, hence 931 for follower 31.
    EXPECT_NE(log.find("m_gimmick (1, 1, 1, 1, 931) target_pattern_and_id_list"), std::string::npos) << log;
    EXPECT_NE(log.find("SequanceNo 31"), std::string::npos) << log;
    // A refused row must not raise the stage's maximum, or the total would include a follower that
    // can't be rescued.
    EXPECT_EQ(f.registry->GetRescueMaxCount(), 0);
    EXPECT_TRUE(f.registry->ZadovaList.empty());
    EXPECT_NE(f.Add({375, 650}, 1), nullptr) << "a good row after it is registered";
}

TEST(ZadovaManager, SpriteCachesMirrorTheRightHandDirections) {
    FollowerFixture f;
    auto& reg = *f.registry;
    // Directions are numbered as on a numeric keypad: 3, 6 and 9 lie on the right and share the
    // sprite of 1, 4 and 7 in the same row.
    const std::pair<int, int> mirrored[] = {{3, 1}, {6, 4}, {9, 7}};
    for (auto [right, left] : mirrored)
        EXPECT_EQ(reg.GetDefaultImage(Pattern::Hair, 1, right), reg.GetDefaultImage(Pattern::Hair, 1, left))
            << right;
    ASSERT_NE(reg.GetDefaultImage(Pattern::Body, 1, 2), nullptr);
    EXPECT_NE(reg.GetDefaultImage(Pattern::Body, 1, 2), reg.GetDefaultImage(Pattern::Body, 1, 8));
    EXPECT_EQ(reg.GetDefaultImage(Pattern::Body, 99, 2), nullptr) << "a missing file caches an empty sprite";
    EXPECT_NE(reg.GetDodgeImage(Pattern::Clothes, 1), nullptr);
    EXPECT_EQ(ZadovaManager::GetDefaultHairColor(3), eng::Color(128 / 255.0f, 78 / 255.0f, 33 / 255.0f, 1));
    EXPECT_EQ(ZadovaManager::GetDefaultClothesColor(8),
              eng::Color(42 / 255.0f, 107 / 255.0f, 181 / 255.0f, 1));
    // Index 12 yields black with full alpha, not a transparent colour.
    EXPECT_EQ(ZadovaManager::GetDefaultHairColor(12), eng::Color(0, 0, 0, 1));
}

}  // namespace
