// Thrown items in area 1 stage 1, headless on the fake clock: growth steps, the stretch along the flight,
// homing hold then steer, contacts by status and game status, lifetimes and the pause.
#include <gtest/gtest.h>

#include <cmath>

#include "core/MyLibrary.h"
#include "enemies/EnemyThrowItem.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Template.h"
#include "tests/enemies/EnemyTestSupport.h"

namespace {
using enemy_test::Stage;
using Status = EnemyThrowItem::TriggerActionStatus;

struct Thrown {
    EnemyThrowItem* item = nullptr;
    eng::Handle<eng::GameObject> root;
    int calls = 0;
};

/// Throws the template at a stage-local position with that velocity; the hit handler counts its calls.
Thrown throwAt(Stage& s, const std::string& name, eng::Vec3 local, eng::Vec2 velocity, Status status,
               float destroyTime = 5000) {
    auto templ = eng::Resources::Load<eng::Template>("Templates/S5/Enemies/ThrowItems/" + name);
    EXPECT_TRUE(templ) << name;
    GameController& gc = s.controller();
    eng::Transform* floor = gc.StageRectWorldList[0].Get();
    eng::GameObject* obj = templ->Instantiate(floor);
    eng::GameObject* script = MyLibrary::SelectChildByTag(*obj, "Script");
    Thrown t;
    t.item = script ? script->GetComponent<EnemyThrowItem>() : nullptr;
    EXPECT_NE(t.item, nullptr);
    t.root = eng::Handle<eng::GameObject>(obj);
    int* calls = &t.calls;
    t.item->Init(
        gc, [calls](eng::Collider2D&, EnemyThrowItem&) { ++*calls; }, destroyTime, floor, velocity, {},
        {1, 1, 1}, local, true, status);
    return t;
}

/// Far from the player, so nothing is touched.
constexpr eng::Vec3 away{375, 1200, 0};

TEST(ThrowItem, GrowingReachesFullScaleInFiftyStepsAndExtendStretchesAlongItsFlightOnly) {
    Stage s;
    Thrown grow = throwAt(s, "GrowingShot", away, {}, Status::Destroy);
    EXPECT_EQ(grow.item->ParentObj()->localScale(), eng::Vec3(0, 0, 0));
    s.harness.clock().AdvanceMs(250);
    s.harness.Frames(1);
    EXPECT_NEAR(grow.item->ParentObj()->localScale().x, 0.5f, 0.08f) << "half way after 250 of 500 ms";
    s.harness.Seconds(0.4);
    EXPECT_EQ(grow.item->ParentObj()->localScale(), eng::Vec3(1, 1, 1))
        << "full after 500 ms, even when steps of"
           " one frame jump past the 50th";
    s.harness.Seconds(0.5);
    EXPECT_EQ(grow.item->ParentObj()->localScale(), eng::Vec3(1, 1, 1)) << "and not scaled further";

    // The water gust grows 300 ms; thrown straight right it grows in width while its height is full.
    Thrown right = throwAt(s, "WaterGust", away, {200, 0}, Status::Destroy);
    EXPECT_EQ(right.item->ParentObj()->pivot, eng::Vec2(1, 0.5f)) << "the pivot on the leading edge";
    s.harness.clock().AdvanceMs(60);
    s.harness.Frames(1);
    eng::Vec3 early = right.item->ParentObj()->localScale();
    EXPECT_FLOAT_EQ(early.y, 1);
    EXPECT_GT(early.x, 0.1f);
    EXPECT_LT(early.x, 0.4f);
    s.harness.Seconds(0.4);
    EXPECT_EQ(right.item->ParentObj()->localScale(), eng::Vec3(1, 1, 1));

    // Without velocity there is no leading edge: no NaN, it grows from its centre on both axes.
    Thrown still = throwAt(s, "WaterGust", away, {}, Status::Destroy);
    EXPECT_EQ(still.item->ParentObj()->pivot, eng::Vec2(0.5f, 0.5f));
    s.harness.clock().AdvanceMs(150 - 1000.0 / 30);  // with the frame's own step: half of its 300 ms
    s.harness.Frames(1);
    eng::Vec3 half = still.item->ParentObj()->localScale();
    EXPECT_FALSE(std::isnan(half.x) || std::isnan(half.y));
    EXPECT_NEAR(half.x, 0.5f, 0.05f);
    EXPECT_NEAR(half.y, 0.5f, 0.05f);
}

TEST(ThrowItem, HomingHoldsItsCourseThenSteersAndGoesWhenPlayStops) {
    Stage s;
    GameController& gc = s.controller();
    auto templ = eng::Resources::Load<eng::Template>("Templates/S5/Enemies/ThrowItems/HomingShot");
    ASSERT_TRUE(templ);
    eng::Transform* floor = gc.StageRectWorldList[0].Get();
    // A target to the right of the shot, which starts flying straight up.
    eng::GameObject* target = eng::GameObject::Create("Target", floor, true);
    target->transform().SetLocalPosition({700, 1000, 0});
    eng::GameObject* obj = templ->Instantiate(floor);
    auto* item = MyLibrary::SelectChildByTag(*obj, "Script")->GetComponent<EnemyThrowItem>();
    item->HomingInit(gc, nullptr, 0, floor, {}, {1, 1, 1}, {300, 1000, 0}, &target->transform(), 300, true,
                     Status::Destroy, eng::Vec2{0, 300}, 300);
    s.harness.Frames(5);
    EXPECT_EQ(item->MoveVector(), eng::Vec2(0, 300)) << "straight during the 300 ms hold";
    s.harness.Seconds(0.3);
    EXPECT_GT(item->MoveVector().x, 50) << "bends toward the target once the hold is over";
    EXPECT_LT(item->MoveVector().y, 300);

    // Without a velocity it starts straight at its target; the boss presentation removes it at once.
    eng::Handle<eng::GameObject> second(templ->Instantiate(floor));
    auto* aimed = MyLibrary::SelectChildByTag(*second, "Script")->GetComponent<EnemyThrowItem>();
    aimed->HomingInit(gc, nullptr, 0, floor, {}, {1, 1, 1}, {300, 1000, 0}, &target->transform(), 300, true,
                      Status::Destroy, std::nullopt, 0);
    EXPECT_NEAR(aimed->MoveVector().x, 300, 0.5f);
    gc.bossAnimeCount = 1;
    s.harness.Frames(2);
    EXPECT_FALSE(second);
    gc.bossAnimeCount = 0;
}

TEST(ThrowItem, ContactsCallTheThrowerOnlyWhilePlayingAndActByStatus) {
    Stage s;
    GameController& gc = s.controller();
    eng::Vec3 onPlayer = gc.PlayerRect->localPosition() + eng::Vec3{0, 60, 0};

    // Resting on the player, a continuing item calls back on every step of the overlap.
    Thrown stay = throwAt(s, "Stone", onPlayer, {}, Status::Continuation);
    s.harness.Frames(10);
    EXPECT_GE(stay.calls, 8);
    EXPECT_TRUE(stay.root);
    gc.StopFlag = true;
    int before = stay.calls;
    s.harness.Frames(10);
    EXPECT_EQ(stay.calls, before) << "no callback while play is stopped";

    // While not playing a destroying item still goes on contact, without calling back.
    Thrown quiet = throwAt(s, "Stone", onPlayer, {}, Status::Destroy);
    s.harness.Frames(3);
    EXPECT_EQ(quiet.calls, 0);
    EXPECT_FALSE(quiet.root);
    gc.StopFlag = false;
    eng::GameObject::Destroy(stay.root.Get());
    s.harness.Frames(1);

    // While playing: one hit and gone; one hit and harmless, flying on.
    Thrown once = throwAt(s, "Stone", onPlayer, {}, Status::Destroy);
    Thrown spent = throwAt(s, "Stone", onPlayer, {}, Status::TriggerOff);
    s.harness.Frames(10);
    EXPECT_EQ(once.calls, 1);
    EXPECT_FALSE(once.root);
    EXPECT_EQ(spent.calls, 1);
    EXPECT_TRUE(spent.root);
    EXPECT_TRUE(spent.item->ExecuteFlag());
}

TEST(ThrowItem, LifetimePausesWithTheGameAndAnItemWithoutOneGoesOnceItStraysFar) {
    Stage s;
    GameController& gc = s.controller();
    Thrown timed = throwAt(s, "Stone", away, {0, 40}, Status::Destroy, 1000);
    s.harness.Seconds(0.5);
    gc.OnClick_PauseButton();
    s.harness.Frames(1);
    EXPECT_TRUE(timed.item->PauseFlag());
    EXPECT_EQ(timed.item->Rigid->velocity(), eng::Vec2(0, 0));
    s.harness.Seconds(2);
    EXPECT_TRUE(timed.root) << "the paused span does not count";
    gc.OnClick_RestartButton();
    EXPECT_NEAR(timed.item->Rigid->velocity().y, 40, 0.01f);
    s.harness.Seconds(0.3);
    EXPECT_TRUE(timed.root);
    s.harness.Seconds(0.4);
    EXPECT_FALSE(timed.root) << "gone at the end of its second of life";

    // Without lifetime it flies until the play controller culls it, far beyond the player's sight, and goes.
    Thrown endless = throwAt(s, "Stone", away, {0, 1000}, Status::Continuation, 0);
    s.harness.Frames(2);
    EXPECT_TRUE(endless.root);
    EXPECT_TRUE(s.harness.RunUntil([&] { return !endless.root; }, 150));
    // Nor does one that leaves the stage sideways, where culling by height never looks.
    Thrown aside = throwAt(s, "Stone", gc.PlayerRect->localPosition(), {3000, 0}, Status::Continuation, 0);
    s.harness.Frames(2);
    EXPECT_TRUE(aside.root);
    EXPECT_TRUE(s.harness.RunUntil([&] { return !aside.root; }, 30));
}

}  // namespace
