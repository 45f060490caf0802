// Doors, keys and lockers built from their shipped templates by the factory and tapped as the touch
// dispatch taps them (SwitchCheck with the touch point and the player's position).
#include <gtest/gtest.h>

#include "gimmicks/Door.h"
#include "gimmicks/GetKey.h"
#include "gimmicks/Locker.h"
#include "tests/play/GimmickTestSupport.h"

namespace {
using play_test::gimmickRow;

template <class T>
T* componentOf(eng::Transform* t) {
    if (!t) return nullptr;
    if (auto* c = t->gameObject().GetComponent<T>()) return c;
    return t->gameObject().GetComponentInChildren<T>(true);
}

/// A tap within reach of the player on floor 1.
bool tap(IGimmick* g) { return g && g->SwitchCheck({100, 100}, {100, 0}, 1); }
}  // namespace

TEST(Doors, LockedDoorOpensWithAKeyThenAsksForTheNext) {
    play_test::GimmickStage s;
    s.gc->KeyCount = 1;
    s.gc->createGimmick(gimmickRow(20, {0.4f, 0.95f}, {0.6f, 1.0f}, "21/1"));
    s.gc->createGimmick(gimmickRow(20, {0.4f, 0.95f}, {0.6f, 1.0f}, "21/1", 2));
    auto* first = componentOf<LockDoor>(s.created(0));
    auto* second = componentOf<LockDoor>(s.created(1));
    ASSERT_TRUE(first && second);

    EXPECT_TRUE(tap(first));
    EXPECT_EQ(s.gc->KeyCount, 0);
    EXPECT_EQ(s.shownText(), LockDoor::OPENED_TEXT);
    s.closeTexts();
    s.harness.Frames(1);
    EXPECT_EQ(s.createdCount(), 1);  // the first door is gone

    eng::Handle<LockDoor> locked(second);
    EXPECT_TRUE(tap(second));
    EXPECT_EQ(s.shownText(), LockDoor::LOCKED_TEXT);
    EXPECT_TRUE(tap(second));  // busy while its text is open: nothing more
    s.closeTexts();
    s.harness.Frames(1);
    ASSERT_TRUE(locked);

    // A key found on the floor opens it.
    s.gc->createGimmick(gimmickRow(43, {0.25f, 0.45f}, {0.25f, 0.45f}));
    auto* key = componentOf<GetKey>(s.created(1));
    ASSERT_NE(key, nullptr);
    EXPECT_TRUE(tap(key));
    EXPECT_TRUE(tap(key));  // taken once only
    EXPECT_EQ(s.gc->KeyCount, 1);
    EXPECT_TRUE(tap(locked.Get()));
    EXPECT_EQ(s.gc->KeyCount, 0);
    s.closeTexts();
    s.harness.Frames(1);
    EXPECT_FALSE(locked);
}

TEST(Doors, APlainDoorTogglesItsRoomsDarknessAndIsGone) {
    play_test::GimmickStage s;
    s.gc->DarkMaskMgr->Change(3, true);
    s.gc->createGimmick(gimmickRow(1, {0.3f, 0.95f}, {0.5f, 1.0f}, "1/3,1/4"));
    auto* door = componentOf<Door>(s.created(0));
    ASSERT_NE(door, nullptr);
    EXPECT_FALSE(door->SwitchCheck({0, 0}, {0, 300.5f}, 1));  // out of reach
    EXPECT_FALSE(door->SwitchCheck({0, 0}, {0, 10}, 2));      // the other floor
    EXPECT_TRUE(door->SwitchCheck({0, 0}, {0, 300}, 1));
    EXPECT_FALSE(s.gc->DarkMaskMgr->Find(3)->ActiveFlag());
    EXPECT_FALSE(s.gc->DarkMaskMgr->Find(4)->ActiveFlag());  // a key not yet built is recorded hidden
    s.harness.Frames(1);
    EXPECT_EQ(s.createdCount(), 0);
}

TEST(Lockers, FirstOpeningReleasesItsContentsReopeningNothingMore) {
    play_test::GimmickStage s;
    PopItemEntity pool;
    pool.SceneId = 0;
    pool.PopItemId = {13};
    pool.Probability = {100};
    s.gc->PopItemList[0] = {pool};
    s.gc->createGimmick(gimmickRow(12, {0.1f, 0.5f}, {0.1f, 0.5f}, "5/101,5/102,13/1,21/2"));
    auto* locker = componentOf<Locker>(s.created(0));
    ASSERT_NE(locker, nullptr);
    auto* closedSprite = locker->ThisImage->GetSprite();
    EXPECT_NE(closedSprite, nullptr);

    EXPECT_TRUE(tap(locker));  // opens: the key in it is taken at once
    EXPECT_TRUE(locker->openFlag);
    EXPECT_EQ(s.gc->KeyCount, 1);
    EXPECT_EQ(s.shownText(), "どこかの鍵を入手した。");
    EXPECT_NE(locker->ThisImage->GetSprite(), closedSprite);
    EXPECT_TRUE(tap(locker));  // closes
    EXPECT_EQ(locker->ThisImage->GetSprite(), closedSprite);
    EXPECT_TRUE(tap(locker));  // opens again: empty
    EXPECT_EQ(s.gc->KeyCount, 1);
}

TEST(Lockers, ARareItemPoolGivesTheRareItemOnceAndMarksItTaken) {
    play_test::GimmickStage s;
    PopItemEntity pool;
    pool.PopItemId = {13, 5};
    pool.Probability = {0, 0};
    s.gc->PopItemList[0] = {pool};
    EXPECT_EQ(s.gc->DrawPoolItem(1), 13);
    EXPECT_TRUE(s.app->SaveData().IsGetRareItem(2, 2));
    EXPECT_EQ(s.gc->DrawPoolItem(1), -1);  // then the draw, which gives nothing here
    EXPECT_EQ(s.gc->DrawPoolItem(2), -1);  // no such row
}
