// The character in play on the fake clock: invulnerability after a hit, poison and its remedies, passive
// healing and pauses, movement at zero stamina, the fall from the upper floor, and the end of a play.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "PlayerTestSupport.h"
#include "enemies/Enemy.h"
#include "engine/physics/EdgeCollider2D.h"
#include "engine/render/Sprite.h"

namespace {

using player_test::PlayFixture;

TEST(PlayerDamage, InvulnerabilityAfterAHitAndItsPoison) {
    PlayFixture f;
    f.Begin(100);
    f.player->ChangeImage(0.0f);
    f.player->Damage(10, 5, 1, 5, 180);  // from the front, poison 5 per second for 3000 ms
    EXPECT_FLOAT_EQ(f.player->NowHp, 90);
    EXPECT_FLOAT_EQ(f.Image()->color.a, Player::DAMAGED_ALPHA);
    EXPECT_TRUE(f.player->SlipDamageMgr->IsSlipDamage());
    f.player->Damage(50, 9, 3, 0, 0);  // within the 1000 ms: nothing, not its poison either
    EXPECT_FLOAT_EQ(f.player->NowHp, 90);
    EXPECT_EQ(f.player->SlipDamageMgr->CountOf(3), 0);

    f.h.Seconds(1.05);  // the first tick of the poison, and the end of the invulnerability
    EXPECT_FLOAT_EQ(f.player->NowHp, 85);
    EXPECT_FALSE(f.player->invincibleTimer.has_value());
    EXPECT_FLOAT_EQ(f.Image()->color.a, 1);
    f.h.Seconds(3);  // two more ticks, then the poison is gone
    EXPECT_FLOAT_EQ(f.player->NowHp, 75);
    EXPECT_FALSE(f.player->SlipDamageMgr->IsSlipDamage());
    EXPECT_FLOAT_EQ(f.player->TotalDamage, -25);

    // The vaccine lets the impact through but no poison; the star lets nothing through.
    f.player->VaccineFlag = true;
    f.player->Damage(10, 5, 1, 5, 180);
    EXPECT_FLOAT_EQ(f.player->NowHp, 65);
    EXPECT_FALSE(f.player->SlipDamageMgr->IsSlipDamage());
    f.player->invincibleTimer.reset();
    f.player->StarItemFlag = true;
    f.player->Damage(10, 5, 1, 5, 180);
    EXPECT_FLOAT_EQ(f.player->NowHp, 65);
}

TEST(PlayerDamage, TheKillingBlowLeavesNoInvulnerabilityAndNothingHurtsAtZero) {
    PlayFixture f;
    f.Begin(15);
    f.player->Damage(10, 5, 1, 5, 0);  // from behind: 20
    EXPECT_FLOAT_EQ(f.player->NowHp, 0);
    EXPECT_FALSE(f.player->invincibleTimer.has_value());
    EXPECT_FALSE(f.player->SlipDamageMgr->IsSlipDamage());
    EXPECT_FLOAT_EQ(f.player->ChangeHp(-5), 0);
    EXPECT_FLOAT_EQ(f.player->TotalDamage, -20);  // the requested amount, though cut at 0
    EXPECT_EQ(f.gc->NowGameStatus(), ConstValue::GameStatus::Hp0);
}

TEST(PlayerDamage, RemediesClearPoisonUpToTheirStrength) {
    PlayFixture f;
    f.Begin(100);
    f.player->Damage(1, 4, 2, 0, 180);
    f.player->invincibleTimer.reset();
    f.player->Damage(1, 6, 3, 0, 180);
    f.player->ClearSlipDamage(2);
    EXPECT_EQ(f.player->SlipDamageMgr->CountOf(3), 1);
    f.h.Seconds(1.05);
    EXPECT_FLOAT_EQ(f.player->NowHp, 98 - 6);
    f.player->ClearSlipDamage(3);
    EXPECT_FALSE(f.player->SlipDamageMgr->IsSlipDamage());
}

TEST(PlayerHealing, HalfAPercentEveryFiveSecondsDoubledByTheStarAndNotWhilePaused) {
    PlayFixture f;
    f.Begin(50);  // of 100
    f.h.Seconds(5.02);
    EXPECT_FLOAT_EQ(f.player->NowHp, 50.5f);
    f.player->StarItemFlag = true;
    f.h.Seconds(5);
    EXPECT_FLOAT_EQ(f.player->NowHp, 51.5f);
    f.player->StarItemFlag = false;

    f.player->Pause();
    f.h.Seconds(60);
    f.player->Restert();
    f.h.Frames(1);
    EXPECT_FLOAT_EQ(f.player->NowHp, 51.5f);  // paused time never heals
    f.h.Seconds(5);
    EXPECT_FLOAT_EQ(f.player->NowHp, 52);  // and healing goes on after the pause

    // Overdue ticks arrive together.
    f.driver->SetEnabled(false);
    f.AdvanceMs(15000);
    f.driver->SetEnabled(true);
    f.h.Frames(1);
    EXPECT_FLOAT_EQ(f.player->NowHp, 53.5f);
    // Never above the maximum.
    f.player->NowHp = 99.9f;
    f.h.Seconds(5);
    EXPECT_FLOAT_EQ(f.player->NowHp, 100);
    EXPECT_FLOAT_EQ(f.player->ChangeHp(5), 0);
}

TEST(PlayerMove, AtZeroStaminaTheStickTurnsTheCharacterButMovesAndSpendsNothing) {
    PlayFixture f;
    f.Begin();
    f.app->Stamina = 0;
    ASSERT_NE(f.Body(), nullptr);
    f.Body()->SetVelocity({0, 0});
    const eng::Vec3 before = f.player->DirectionVector3;
    EXPECT_TRUE(f.player->Move({-100, 0, 0}, -0.01f));  // the stick centre is the origin here
    EXPECT_EQ(f.player->DirectionVector3, before);
    EXPECT_EQ(f.Body()->velocity(), eng::Vec2(0, 0));
    EXPECT_EQ(f.player->directionTenKey, 4);  // turned left
    EXPECT_FLOAT_EQ(f.app->Stamina, 0);

    f.app->Stamina = 10;
    EXPECT_FALSE(f.player->Move({0, 100, 0}, -0.01f));
    EXPECT_NEAR(f.Body()->velocity().y, f.player->RealSpeed(), 1e-3);
    EXPECT_NEAR(f.app->Stamina, 9.99f, 1e-4);
    // The spend that reaches 0 reports it.
    EXPECT_TRUE(f.player->Move({0, 100, 0}, -20));
    EXPECT_FLOAT_EQ(f.app->Stamina, 0);
    // The time-stop line makes walking free.
    f.app->Stamina = 5;
    f.gc->StopStaminaFlag = true;
    f.player->Move({0, 100, 0}, -1);
    EXPECT_FLOAT_EQ(f.app->Stamina, 5);
}

TEST(PlayerMove, AWeaponUseHoldsTheFacingFor500Ms) {
    PlayFixture f;
    f.Begin();
    f.player->ChangeImage(0.0f);
    f.player->DirectionVector3 = {0, 1, 0};
    f.player->SetPlayerHoldDirection(Player::UseWeaponPattern::Button);
    f.player->Move({-100, 0, 0}, 0);
    EXPECT_EQ(f.player->directionTenKey, 8);  // still facing the aim
    EXPECT_NEAR(f.player->PlayerRotate(), 0, 1e-3);
    f.h.Seconds(0.55);
    EXPECT_FALSE(f.player->PlayerHoldDirection.has_value());
    f.player->Move({-100, 0, 0}, 0);
    EXPECT_EQ(f.player->directionTenKey, 4);
}

TEST(PlayerFloor, PushedOffTheUpperFloorItFallsUnlessOnARaisedStep) {
    PlayFixture f;
    f.Begin();
    f.player->SetNowFloor(2);
    EXPECT_EQ(f.parts->PlayerBodyCollider->gameObject().layer(),
              static_cast<int>(ConstValue::GameLayer::Player2F));
    f.player->SetDanjoFlag(true);
    f.player->SetExtrudingFlag(true);
    EXPECT_FALSE(f.player->fallFlag);  // the raised step holds it
    f.player->SetExtrudingFlag(false);
    f.player->SetDanjoFlag(false);

    int floorTold = 0;
    f.player->MoveFloorAction.Add([&](int floor) { floorTold = floor; });
    const float y0 = f.gc->PlayerRect->localPosition().y;
    f.player->SetExtrudingFlag(true);
    EXPECT_TRUE(f.player->fallFlag);
    EXPECT_TRUE(f.player->NoOperationFlag());
    f.h.Frames(3);  // held still while the push lasts
    EXPECT_EQ(f.player->NowFloor(), 1);
    EXPECT_EQ(floorTold, 1);
    EXPECT_FLOAT_EQ(f.gc->PlayerRect->localPosition().y, y0);
    f.player->SetExtrudingFlag(false);
    ASSERT_TRUE(f.h.RunUntil([&] { return !f.player->fallFlag; }, 100));
    EXPECT_NEAR(f.gc->PlayerRect->localPosition().y, y0 - 200, 1);
    EXPECT_NEAR(f.gc->PlayerRect->localScale().x, f.gc->DansitaScale, 1e-4);
    EXPECT_FALSE(f.player->NoOperationFlag());
    EXPECT_EQ(f.parts->PlayerBodyCollider->gameObject().layer(),
              static_cast<int>(ConstValue::GameLayer::Player1F));
}

TEST(PlayerEnd, ClearStoresTheHitPointsGameOverRestoresThemAndTheFallOverAnimation) {
    PlayFixture f;
    f.Begin(80);
    auto savedHp = [&] {
        const auto& hp = f.app->SaveData().PlayerHp();
        auto it = hp.find(1);
        return it == hp.end() ? -1.0f : it->second;
    };
    const float before = savedHp();
    f.player->ChangeHp(-30);
    f.player->GameClear(true);  // the boss part follows: nothing stored
    EXPECT_FLOAT_EQ(savedHp(), before);
    f.player->InitPlay(*f.gc);
    f.player->GameClear(false);
    EXPECT_FLOAT_EQ(savedHp(), 50);

    f.player->InitPlay(*f.gc);
    f.player->NowHp = 50;
    f.player->ChangeHp(40);  // healed during the stage
    f.player->ChangeImage(0.0f);
    f.player->ChangeHp(-90);
    ASSERT_EQ(f.gc->NowGameStatus(), ConstValue::GameStatus::Hp0);
    f.player->GameOver();
    EXPECT_FLOAT_EQ(f.player->NowHp, 50);  // the hit points saved before the stage
    const std::string dead = "Sprites/S5/Players/Player1/GameOver/dead_";
    EXPECT_EQ(f.Image()->GetSprite()->path, dead + "1");
    EXPECT_FALSE(f.player->GameOverAnime());
    EXPECT_EQ(f.Image()->GetSprite()->path, dead + "2");
    EXPECT_FALSE(f.player->GameOverAnime());
    EXPECT_EQ(f.Image()->GetSprite()->path, dead + "3");
    EXPECT_TRUE(f.player->GameOverAnime());
    EXPECT_EQ(f.Image()->GetSprite()->path, dead + "4");
}

TEST(PlayerBalloons, LowStaminaShowsTwoBalloonsApartThatRepeat) {
    PlayFixture f;
    f.app->Stamina = 0.1f * static_cast<float>(f.app->LvData().Stamina);  // 10 %: pinch
    f.Begin();
    auto state = [&](int i) {
        eng::Animator* a = f.parts->StaminaSerifAnimator[i].Get();
        return a->GetCurrentAnimatorStateInfo().IsName("StaminaSerif");
    };
    ASSERT_EQ(f.parts->StaminaSerifAnimator.size(), 2u);
    EXPECT_EQ(f.parts->StaminaSerifImage[0]->GetSprite()->path, "Sprites/S5/S5_stamina_1");
    EXPECT_TRUE(state(0));
    EXPECT_FALSE(state(1));
    f.h.Seconds(0.8);
    EXPECT_TRUE(state(1));  // 750 ms after the first
    // 20 %: the slower pair with the second sprite; above 30 % none.
    f.player->ChangeStamina(0.1f * static_cast<float>(f.app->LvData().Stamina));
    EXPECT_EQ(f.parts->StaminaSerifImage[1]->GetSprite()->path, "Sprites/S5/S5_stamina_2");
    EXPECT_FLOAT_EQ(f.player->staminaSerifTimer[0]->ElapMilliseconds, 7000);
    f.player->ChangeStamina(0.5f * static_cast<float>(f.app->LvData().Stamina));
    EXPECT_FALSE(f.player->staminaSerifTimer[0].has_value());
    EXPECT_FALSE(f.player->staminaSerifTimer[1].has_value());
}

}  // namespace

namespace {

using player_test::PlayFixture;

TEST(PlayerMove, KnockBackAndForcedMoveTakeTheControlsForTheirTime) {
    PlayFixture f;
    f.Begin();
    f.h.Frames(1);  // the body exists
    f.parts->PlayerBodyCollider->gameObject().SetLayer(
        static_cast<int>(ConstValue::GameLayer::HitToBulletOnly));
    f.player->KnockBack({0, 300}, 400);
    EXPECT_TRUE(f.player->NoOperationFlag());
    f.h.Frames(2);
    EXPECT_GT(f.Body()->velocity().y, 0);  // the impulse
    f.h.Seconds(0.45);
    EXPECT_FALSE(f.player->NoOperationFlag());
    // The hit collider is back on the player's layer of its floor.
    EXPECT_EQ(f.parts->PlayerBodyCollider->gameObject().layer(),
              static_cast<int>(ConstValue::GameLayer::Player1F));

    f.player->ForcedMove({-200, 0}, 300);
    EXPECT_EQ(f.player->directionTenKey, 4);  // turned along the push
    EXPECT_EQ(f.Body()->velocity(), eng::Vec2(-200, 0));
    EXPECT_TRUE(f.player->NoOperationFlag());
}

// The fastest throw there is (a tackle of the fastest enemy kind: 160 a second, times the tackle's 6 x 1.5)
// carries the body farther in a step than its own depth; it still stops at the thinnest wall there is (an
// edge of a stage part, with no thickness), head on and at a slant.
TEST(PlayerMove, TheFastestKnockBackStopsAtTheThinnestWall) {
    const float fastest = 160.0f * Enemy::JUMP_SPEED_MAGNIFICATION * 1.5f;
    // Head on and at a slant; the wall at distances that put the step that reaches it at every depth of
    // the body's outline.
    for (float degrees : {90.0f, -90.0f, 0.0f, 35.0f})
        for (float distance = 44; distance < 90; distance += 6) {
            SCOPED_TRACE(std::to_string(degrees) + " degrees, wall at " + std::to_string(distance));
            PlayFixture f;
            f.Begin();
            f.h.Frames(1);  // the body exists
            const eng::Vec2 way{std::cos(degrees * eng::kDeg2Rad), std::sin(degrees * eng::kDeg2Rad)};
            // The middle of the body's solid outline, whatever its shape.
            eng::Collider2D* solid = nullptr;
            for (eng::Collider2D* c : f.gc->PlayerRect->gameObject().GetComponents<eng::Collider2D>())
                if (!c->isTrigger()) solid = c;
            ASSERT_NE(solid, nullptr);
            const eng::Vec2 wallAt = solid->bounds().center + way * distance;
            eng::GameObject* wall = eng::GameObject::Create("Wall");
            wall->SetLayer(static_cast<int>(ConstValue::GameLayer::Wall1F));
            wall->transform().SetPosition({wallAt.x, wallAt.y, 0});
            wall->transform().SetLocalEulerAngles({0, 0, degrees + 90});
            wall->AddComponent<eng::EdgeCollider2D>()->SetPoints({{-400, 0}, {400, 0}});
            f.h.Frames(1);
            f.player->KnockBack(way * fastest, 400);
            float nearest = 1e9f;
            for (int i = 0; i < 20; ++i) {
                f.h.Frames(1);
                nearest = std::min(nearest, eng::Vec2::Dot(wallAt - solid->bounds().center, way));
            }
            EXPECT_GT(nearest, 0) << "the body went through the wall";
            EXPECT_LT(nearest, 45) << "the throw did not reach the wall";
        }
}

TEST(PlayerMove, TheGoalWalkFollowsItsPointsThenGoesStraightUpUntilSection11) {
    PlayFixture f;
    f.Begin();
    f.gc->GoalMovePoint = std::vector<eng::Vec3>{{375, 500, 0}, {500, 600, 0}};
    f.player->GoalMove();
    EXPECT_FLOAT_EQ(f.Body()->drag(), 0);
    ASSERT_TRUE(f.h.RunUntil([&] { return f.gc->GoalMovePoint->empty(); }, 300));
    f.h.Frames(1);
    EXPECT_NEAR(f.Body()->velocity().x, 0, 1e-3);
    EXPECT_NEAR(f.Body()->velocity().y, f.player->RealSpeed(), 1e-3);
    f.gc->PlayerRect->SetLocalPosition({500, f.gc->SceneSizeY() * 10 + 160, 0});  // section 11
    f.h.Frames(2);
    EXPECT_FALSE(f.gc->GoalMovePoint.has_value());
    EXPECT_EQ(f.Body()->velocity(), eng::Vec2(0, 0));
}

TEST(PlayerTruck, TheTruckMovesMostlySidewaysTakesHitsAndBreaksForGood) {
    PlayFixture f;
    f.Begin(100);
    Guage* endurance = eng::GameObject::Create("BossHpGuage")->AddComponent<Guage>();
    endurance->ChangedAnimation = false;
    endurance->Init(10, 10);
    f.gc->BossHpGuage = endurance;
    bool told = false;
    f.player->RaidCarAction.Add([&](bool ride) { told = ride; });
    f.player->RaidCar();
    EXPECT_TRUE(told);
    EXPECT_TRUE(f.player->StarItemFlag);  // the character takes no damage meanwhile
    f.player->Damage(50, 0, 0, 0, 0);
    EXPECT_FLOAT_EQ(f.player->NowHp, 100);

    f.player->Move({0, 100, 0}, 0);  // straight up: a quarter of the speed
    EXPECT_NEAR(f.Body()->velocity().y, 0.25f * f.player->RealSpeed(), 1e-3);
    EXPECT_NEAR(f.Body()->velocity().x, 0, 1e-3);

    int hits = 0;
    while (f.player->carEndurance > 0 && hits < 20) {
        f.player->invincibleTimer.reset();
        f.player->DamageForCar(1);  // a tenth of the gauge, give or take
        ++hits;
    }
    EXPECT_GE(hits, 9);
    EXPECT_LE(hits, 12);
    EXPECT_FALSE(told);  // broken
    EXPECT_TRUE(f.player->breakCarFlag);
    EXPECT_FALSE(f.player->StarItemFlag);
    f.h.Seconds(1.1);
    EXPECT_FALSE(f.parts->CarObj->gameObject().activeSelf());
    // The stick no longer moves the character for the rest of the play.
    f.player->Move({0, 100, 0}, 0);
    EXPECT_EQ(f.Body()->velocity(), eng::Vec2(0, 0));
}

}  // namespace
