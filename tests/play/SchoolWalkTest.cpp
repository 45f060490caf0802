// Area 2 stage 2 played as a new player plays it, from an empty data folder: the touch script of
// tests/gimmicks/check picks a character, switches the automatic attack on, takes the key, opens the locked
// door with it, opens the locker and takes what is inside, turns on the light of the dark hall, opens the
// next door, walks through the hall and crosses the goal line. Nothing is done for it from the outside.
#include <gtest/gtest.h>

#include "core/AppData.h"
#include "engine/app/HeadlessHarness.h"
#include "engine/scene/GameObject.h"
#include "gimmicks/DarkMaskManager.h"
#include "gimmicks/Door.h"
#include "gimmicks/Locker.h"
#include "gimmicks/SwitchDarkMask.h"
#include "play/DirectStart.h"
#include "play/GameController.h"
#include "player/Player.h"

TEST(SchoolWalk, TheScriptUsesKeyDoorLockerAndSwitchAndReachesTheGoal) {
    eng::EngineOptions o;
    o.touchesFile = ZOMBIE_SOURCE_DIR "/tests/gimmicks/check/area2-walk.touches";
    eng::HeadlessHarness h(ZOMBIE_TEST_ASSETS, o);
    std::string error;
    ASSERT_TRUE(DirectStart::StartGameScene(h.engine(), 2, 2, &error)) << error;
    AppData* app = AppData::Instance();
    ASSERT_NE(app, nullptr);
    EXPECT_EQ(app->SaveData().OpenStage(), (SaveData::IntPair{1, 1}));  // a new player

    using S = ConstValue::GameStatus;
    bool keyHeld = false, lockedDoorSeen = false, lockerOpened = false, switchUsed = false;
    bool hallWasDark = false, hallLit = false;
    GameController* gc = nullptr;
    const bool cleared = h.RunUntil(
        [&] {
            if (!gc) gc = eng::GameObject::FindObjectOfType<GameController>();
            if (!gc || !gc->startFlag) return false;
            keyHeld = keyHeld || gc->KeyCount == 1;
            lockedDoorSeen = lockedDoorSeen || eng::GameObject::FindObjectOfType<LockDoor>() != nullptr;
            for (Locker* l : eng::GameObject::FindObjectsOfType<Locker>())
                lockerOpened = lockerOpened || l->executeFlag;
            for (SwitchDarkMask* s : eng::GameObject::FindObjectsOfType<SwitchDarkMask>())
                switchUsed = switchUsed || s->executeFlag;
            if (const DarkMask* hall = gc->DarkMaskMgr ? gc->DarkMaskMgr->Find(1) : nullptr) {
                hallWasDark = hallWasDark || (hall->ActiveFlag() && !switchUsed);
                hallLit = hallLit || (switchUsed && !hall->ActiveFlag());
            }
            EXPECT_NE(gc->NowGameStatus(), S::Hp0);
            return gc->NowGameStatus() == S::GameClear;
        },
        1400);
    ASSERT_TRUE(cleared) << "the goal was not reached";
    EXPECT_TRUE(keyHeld);
    EXPECT_TRUE(lockedDoorSeen);
    EXPECT_EQ(eng::GameObject::FindObjectOfType<LockDoor>(), nullptr);  // opened with the key
    EXPECT_EQ(gc->KeyCount, 0);
    EXPECT_TRUE(lockerOpened);
    EXPECT_TRUE(switchUsed);
    EXPECT_TRUE(hallWasDark);
    EXPECT_TRUE(hallLit);
    EXPECT_GT(gc->PlayerData->NowHp, 0);
    // The clear is stored at once: a score and at least one star for area 2 stage 2.
    EXPECT_GT(app->SaveData().HighScores()[1][1], 0);
    EXPECT_GE(app->SaveData().HighEvaluations()[1][1], 1);
}
