// The road stage of the countryside: boarding the truck, the ride up the stage in its fixed time (a pause
// not counted), a parked car that hits the truck once, and the cars leaving the truck's event when they go.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/physics/Collider2D.h"
#include "gimmicks/Cars.h"
#include "gimmicks/StageTexts.h"
#include "player/Player.h"
#include "screens/Guage.h"
#include "tests/play/GameSceneHarness.h"

namespace {
/// Taps the text window shut as a player does.
void closeTexts(eng::HeadlessHarness& h, GameController& gc) {
    for (int i = 0; i < 300 && gc.textController && gc.textController->IsDisplay(); ++i) {
        gc.OnClick_NextTextButton();
        h.Frames(1);
    }
}

/// The stage without its goal (its rows not made yet), so that the ride runs its whole length.
void removeGoal(GameController& gc) {
    for (auto& [scene, rows] : gc.GimmickList)
        std::erase_if(rows, [](const GimmickEntity& r) { return r.GimmickId == 26 || r.GimmickId == 32; });
}

/// Boards the truck of the first section at once (the player is put within 20 units of it first); returns
/// the local y where the ride starts, on the frame it starts.
float board(play_test::GameScene& scene) {
    GameController& gc = scene.controller();
    closeTexts(scene.harness, gc);
    auto trucks = eng::GameObject::FindObjectsOfType<RaidCar>();
    EXPECT_EQ(trucks.size(), 1u);
    if (trucks.empty()) return 0;
    eng::Transform* space = gc.PlayerRect->parent();
    eng::Vec3 at = space->InverseTransformPoint(trucks[0]->transform().position());
    gc.PlayerRect->SetLocalPosition({at.x + 12, at.y - 10, 0});
    gc.PlayerData->StopBody();
    trucks[0]->SwitchValue();
    EXPECT_EQ(gc.textController->DisplayText().value_or(""), GameController::RIDE_CALL) << "the driver calls";
    scene.harness.Seconds(0.5);
    EXPECT_TRUE(scene.harness.RunUntil([&] { return gc.IsCarObjActive(); }, 3));
    return at.y;
}
}  // namespace

TEST(TruckRide, ThePlayerBoardsAtOnceAndClimbsAtTheRateThatTakes117SecondsAPauseNotCounted) {
    play_test::GameScene scene(4, 1);
    GameController& gc = scene.controller();
    removeGoal(gc);
    const float start = board(scene);
    EXPECT_TRUE(gc.IsCarObjActive()) << "within 20 units the player boards without walking";
    EXPECT_TRUE(eng::GameObject::FindObjectsOfType<RaidCar>().empty()) << "the truck gimmick goes";
    ASSERT_NE(gc.BossHpGuage.Get(), nullptr);
    EXPECT_TRUE(gc.BossHpGuage->gameObject().activeSelf()) << "the endurance gauge";
    const float target = gc.RideTargetY();
    EXPECT_FLOAT_EQ(target, gc.SceneSizeY() * 45 + 150);

    // The climb is linear: at the rate that reaches the target in 117 s (checked while the stage lasts).
    const float perSecond = (target - start) / GameController::RIDE_SECONDS;
    scene.harness.Seconds(5);
    const float before = gc.PlayerRect->localPosition().y;
    EXPECT_NEAR(before - start, perSecond * 5, perSecond / 15) << "5 s in";
    gc.OnClick_PauseButton();
    scene.harness.Seconds(10);
    EXPECT_NEAR(gc.PlayerRect->localPosition().y, before, 1.0f) << "paused: the truck stands";
    gc.OnClick_RestartButton();
    scene.harness.Seconds(5);
    EXPECT_NEAR(gc.PlayerRect->localPosition().y - start, perSecond * 10, perSecond / 10)
        << "10 s of play: the paused time is not made up";
}

TEST(TruckRide, AParkedCarInTheRoadHitsTheTruckOnceAndEveryCarLeavesTheTrucksEventWhenItGoes) {
    play_test::GameScene scene(4, 1);
    GameController& gc = scene.controller();
    removeGoal(gc);
    board(scene);
    Player* player = gc.PlayerData;
    ASSERT_NE(player, nullptr);
    auto cars = eng::GameObject::FindObjectsOfType<DamageCar>();
    ASSERT_FALSE(cars.empty()) << "the parked cars of the first sections";
    for (auto* car : cars)
        EXPECT_TRUE(car->gameObject().GetComponent<eng::Collider2D>()->isTrigger())
            << "obstacles while riding";
    const size_t listeners = player->RaidCarAction.count();
    eng::GameObject::Destroy(&cars[0]->gameObject());
    scene.harness.Frames(1);
    EXPECT_EQ(player->RaidCarAction.count(), listeners - 1) << "a car removed without a hit unsubscribes too";

    // The one car in the truck's lane (section 3, pattern 3: a fifth of the gauge, give or take).
    EXPECT_TRUE(
        scene.harness.RunUntil([&] { return player->carEndurance < Player::CAR_ENDURANCE; }, 30 * 20));
    scene.harness.Seconds(3);
    const float lost = Player::CAR_ENDURANCE - player->carEndurance;
    EXPECT_GE(lost, 10.0f / 5 * 0.85f - 0.01f);
    EXPECT_LE(lost, 10.0f / 5 * 1.1f + 0.01f) << "hit once, not on every step";
}
