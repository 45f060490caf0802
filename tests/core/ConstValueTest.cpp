/*
 * Pins the lookup functions of ConstValue with small tables of inputs and expected results. The
 * cases call static functions and build no object; the one state they touch is the engine's target
 * frame rate, which the frame test changes and puts back.
 */
#include "core/ConstValue.h"

#include <gtest/gtest.h>

#include "engine/core/Time.h"

namespace {

// A layer and its twin swap by floor: 8 becomes 11 on floor 2, and 11 becomes 8 on floor 1. Floors
// 0 and 3 land on the same side as floor 2 (13 stays 13, 29 becomes 28). Layers 5, 10, 14 and 30
// come back unchanged.
TEST(ConstValue, GetFloorLayerMapsEachTwinToTheAskedFloor) {
    struct Case {
        int layer, floor, expected;
    };
    const Case cases[] = {
        {8, 2, 11},  {11, 1, 8},  {8, 1, 8},   {9, 2, 12},  {20, 2, 13}, {13, 0, 13},
        {15, 2, 17}, {16, 2, 18}, {31, 2, 27}, {27, 1, 31}, {28, 1, 29}, {29, 3, 28},
        {14, 2, 14}, {10, 1, 10}, {30, 2, 30}, {5, 1, 5},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ConstValue::GetFloorLayer(c.layer, c.floor), c.expected)
            << "layer " << c.layer << " floor " << c.floor;
}

TEST(ConstValue, GainStaminaShowMovieIsLargerOnTheBossStageAndStageFour) {
    const std::pair<int, float> cases[] = {{0, 0.7f}, {4, 0.7f}, {1, 0.5f}, {2, 0.5f}, {3, 0.5f}, {5, 0.5f}};
    for (auto [stage, share] : cases)
        EXPECT_FLOAT_EQ(ConstValue::GainStaminaShowMovie(stage), share) << stage;
}

TEST(ConstValue, ExecuteParFrameFollowsTheTargetFrameRate) {
    // The rate outlives this test, so it is saved here and restored after the loop. EXPECT_EQ
    // doesn't leave the function on a mismatch, so the restore is still reached.
    int before = eng::Application::targetFrameRate();
    // The results fit a whole division by 30: 29 gives 0, 90 gives 3.
    const std::pair<int, int> cases[] = {{30, 1}, {29, 0}, {60, 2}, {90, 3}};
    for (auto [fps, expected] : cases) {
        eng::Application::SetTargetFrameRate(fps);
        EXPECT_EQ(ConstValue::EXECUTE_PAR_FRAME(), expected) << fps;
    }
    eng::Application::SetTargetFrameRate(before);
}

TEST(ConstValue, MemberNamesAreTheClipAndLayerNames) {
    EXPECT_EQ(ConstValue::Name(ConstValue::BgmIndex::KingZombieCastle), "KingZombieCastle");
    EXPECT_EQ(ConstValue::Name(ConstValue::BgmIndex::Momotaro), "Momotaro");
    EXPECT_EQ(ConstValue::Name(ConstValue::SeIndex::ShotingMachineGun), "ShotingMachineGun");
    EXPECT_EQ(ConstValue::Name(ConstValue::SeIndex::Pistol), "Pistol");
    EXPECT_EQ(ConstValue::Name(ConstValue::GimmickSe::OpenSlideDoor), "OpenSlideDoor");
    EXPECT_EQ(ConstValue::Name(ConstValue::SortingLayerFloor::ObjTop), "ObjTop");
    EXPECT_EQ(ConstValue::Name(ConstValue::ResourcesPath::Gimmcik), "Gimmcik");
    EXPECT_EQ(ConstValue::Name(ConstValue::GameLayer::BGWall1F), "BGWall1F");
    EXPECT_EQ(ConstValue::Name(ConstValue::PopItem::MomotaroPeach), "MomotaroPeach");
    EXPECT_EQ(ConstValue::Name(ConstValue::GimmickId::StartSerif), "StartSerif");
    // 16 is cast in as a value without a name, and the answer is an empty string.
    EXPECT_EQ(ConstValue::Name(static_cast<ConstValue::BgmIndex>(16)), "");
}

TEST(ConstValue, GimmickKindsHaveNoMembersForTwentyTwoThirtySevenAndFortyTwo) {
    int members = 0;
    for (int id = 0; id <= 60; ++id) members += ConstValue::IsGimmickId(id) ? 1 : 0;
    // Ids 1 to 51 less the three gaps 22, 37 and 42 make 48; 0 and 52 are the neighbours just
    // outside the range.
    EXPECT_EQ(members, 48);
    for (int gap : {0, 22, 37, 42, 52}) EXPECT_FALSE(ConstValue::IsGimmickId(gap)) << gap;
    for (int id : {1, 21, 23, 36, 38, 41, 43, 51}) EXPECT_TRUE(ConstValue::IsGimmickId(id)) << id;
}

}  // namespace
