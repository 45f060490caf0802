// Doors, keys and lockers built from their shipped templates by the factory and tapped as the touch
// dispatch taps them (SwitchCheck with the touch point and the player's position).
#include <gtest/gtest.h>

#include "enemies/EnemyManager.h"
#include "gimmicks/Door.h"
#include "gimmicks/GetKey.h"
#include "gimmicks/Locker.h"
#include "gimmicks/SafetyZoneDoor.h"
#include "gimmicks/SlideDoor.h"
#include "play/PlaySeams.h"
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

namespace {
/// Followers with one under escort at a given place (the follower registry's part the shelter asks).
struct Escort : IZadovaManager {
    void Pause() override {}
    int RescueCount() const override { return 0; }
    void SetDissolutionFlag(bool) override {}
    void DissolutionZadova() override {}
    eng::Transform* escorted = nullptr;
    eng::Transform* FirstEscortedZadova() const override { return escorted; }
};
struct AnyEnemyActive : EnemyManager {
    using EnemyManager::EnemyManager;
    bool active = false;
    bool IsActiveEnemys() const override { return active; }
};
}  // namespace

TEST(Doors, ShelterOpensOnlyForAnEscortedFollowerCloseByWithNoZombieAbout) {
    struct Case {
        float sections;  // the follower's distance from the player, in section heights
        bool enemy;
        const char* said;
        bool opens;
    } cases[] = {{0.41f, false, SafetyZoneDoor::REFUSED_TEXT.c_str(), false},
                 {0.4f, true, SafetyZoneDoor::ZOMBIES_ABOUT_TEXT.c_str(), false},
                 {0.4f, false, SafetyZoneDoor::OPEN_TEXT.c_str(), true}};
    for (const Case& c : cases) {
        play_test::GimmickStage s;
        auto escort = std::make_unique<Escort>();
        auto* follower = play_test::makeRect("Follower", s.worlds[0], {50, 50});
        s.playerAt(400);
        follower->SetLocalPosition({375, 400 + c.sections * s.S(), 0});
        escort->escorted = follower;
        s.gc->ZadovaMgr = std::move(escort);
        auto enemies = std::make_unique<AnyEnemyActive>(*s.gc, 5);
        enemies->active = c.enemy;
        s.gc->EnemyMgr = std::move(enemies);
        s.gc->createGimmick(gimmickRow(31, {0.13f, 0.55f}, {0.27f, 0.6f}, "5/4,21/1"));
        auto* door = componentOf<SafetyZoneDoor>(s.created(0));
        ASSERT_NE(door, nullptr);
        EXPECT_TRUE(tap(door));
        EXPECT_EQ(s.shownText(), c.said) << c.sections;
        s.closeTexts();
        s.harness.Frames(1);
        EXPECT_EQ(s.createdCount(), c.opens ? 0 : 1) << c.sections;
        if (!c.opens) {
            EXPECT_FALSE(door->executeFlag);  // asked again after its text
        }
    }
}

TEST(Doors, SlidingDoorSlidesOpenThenBackAndItsArrowIsGoneForGood) {
    play_test::GimmickStage s;
    s.gc->createGimmick(gimmickRow(13, {0.4f, 0.5f}, {0.6f, 0.55f}, "5/3,9/4,12/2,6/0"));
    auto* door = componentOf<SlideDoor>(s.created(0));
    ASSERT_NE(door, nullptr);
    ASSERT_FALSE(door->arrowArray.empty());
    eng::Image* arrow = door->arrowArray[0].Get();
    ASSERT_NE(arrow, nullptr);
    EXPECT_TRUE(arrow->gameObject().activeSelf());
    auto* handle = arrow->GetComponent<AtherParentGimmick>();
    ASSERT_NE(handle, nullptr);
    const float start = door->transform().localPosition().x;
    EXPECT_TRUE(handle->SwitchCheck({0, 0}, {0, 0}, 1));  // a tap on the arrow slides the door
    EXPECT_TRUE(door->IsSliding());
    EXPECT_TRUE(tap(door));  // during the slide: ignored
    s.harness.Seconds(0.6);
    EXPECT_FALSE(door->IsSliding());
    EXPECT_NEAR(door->transform().localPosition().x, start - 150, 1);
    EXPECT_FALSE(arrow->gameObject().activeSelf());
    EXPECT_TRUE(tap(door));
    s.harness.Seconds(0.6);
    EXPECT_NEAR(door->transform().localPosition().x, start, 1);  // back where it started
    EXPECT_FALSE(arrow->gameObject().activeSelf());
}
