// Followers on the fake clock: set-up and rescue, the movement decision (trail, sight, waypoints, pitfall),
// the player's weapons (one hurt per swing, the 500 ms guard, dodging once rescued), death and the zombie
// it becomes, and the speech balloon's timing.
#include <gtest/gtest.h>

#include <cmath>

#include "ZadovaTestSupport.h"
#include "engine/core/Random.h"
#include "player/DetouringPosManager.h"

namespace {

using zadova_test::FollowerFixture;
using State = GimmickCharacter::GimmickCharaState;

eng::Vec2 velocityOf(Zadova* z) { return z->parentRigid->velocity(); }

/// Whether v points from `from` to `to` (within a degree) with the given magnitude (within 1 %).
::testing::AssertionResult heads(eng::Vec2 v, eng::Vec2 from, eng::Vec2 to, float speed) {
    const eng::Vec2 want = (to - from).normalized() * speed;
    if (eng::Vec2::Distance(v, want) <= std::max(0.02f * speed, 0.5f)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "velocity (" << v.x << ", " << v.y << ") instead of (" << want.x << ", " << want.y << ")";
}

TEST(Zadova, SetUpTapAndRescue) {
    FollowerFixture f;
    Zadova* waiting = f.Add({375, 650});
    ASSERT_NE(waiting, nullptr);
    EXPECT_FLOAT_EQ(waiting->nowHp, 5);
    EXPECT_FLOAT_EQ(waiting->maxHp(), 15);
    EXPECT_FLOAT_EQ(waiting->hpGuage->FillFraction(), 1.0f / 3);
    EXPECT_EQ(waiting->parent()->gameObject().name, "1") << "the root is named by its sequence number";
    EXPECT_EQ(f.registry->GetRescueMaxCount(), 1);

    Zadova* lockedIn = f.Add({200, 650}, 2, 102, false);
    ASSERT_NE(lockedIn, nullptr);
    f.h.Frames(2);
    EXPECT_FALSE(lockedIn->touchArea) << "Flag 1: only a gimmick can free it";

    EXPECT_FALSE(waiting->SwitchCheck({375, 650}, {375, 300}, 1)) << "350 units from the player";
    EXPECT_TRUE(waiting->SwitchCheck({375, 650}, {375, 400}, 1));
    EXPECT_EQ(waiting->nowState, State::AfterSwitch);
    EXPECT_EQ(f.registry->RescueCount(), 1);
    EXPECT_TRUE(waiting->MoveTargetPosList.has_value());
    waiting->SwitchValue();
    EXPECT_EQ(f.registry->RescueCount(), 1) << "a second tap changes nothing";

    lockedIn->Rescue();
    EXPECT_EQ(f.registry->RescueSequenceNoList(), (std::vector<int>{1, 2}));
}

TEST(Zadova, RescuedFollowerChoosesItsWay) {
    FollowerFixture f;
    Zadova* z = f.Add({375, 700});
    ASSERT_NE(z, nullptr);
    z->Rescue();
    f.Body()->SetBodyType(eng::RigidbodyType2D::Kinematic);
    f.Body()->SetVelocity({0, 300});  // the follower walks at the player's speed
    f.h.Frames(1);
    const float tol = z->errorToleranceLocal;
    ASSERT_GT(tol, 10);
    auto here = [&] { return eng::Vec2(z->parent()->localPosition()); };
    // Puts the follower at rest at pos; the frame after decides its way from there.
    auto stand = [&](eng::Vec2 pos) {
        z->parent()->SetLocalPosition({pos.x, pos.y, 0});
        z->parentRigid->SetVelocity({0, 0});
        f.h.Frames(1);
    };
    auto player = [&] { return eng::Vec2(f.gc->PlayerRect->localPosition()); };

    // No waypoints in the section: the player itself, then the first breadcrumb not yet reached.
    f.PlacePlayer({375, 300});
    stand({375, 700});
    EXPECT_TRUE(heads(velocityOf(z), here(), player(), 300)) << "far, no trail: straight at the player";
    z->MoveTargetPosList = std::vector<eng::Vec2>{here() + eng::Vec2{0, -tol / 2}, {600, 500}, {375, 400}};
    f.h.Frames(1);
    EXPECT_EQ(z->MoveTargetPosList->size(), 2u) << "the reached breadcrumb is dropped";
    EXPECT_TRUE(heads(velocityOf(z), here(), {600, 500}, 300)) << "the next breadcrumb";
    f.PlacePlayer(here() + eng::Vec2{0, -tol / 2});
    f.h.Frames(1);
    EXPECT_TRUE(z->MoveTargetPosList->empty()) << "within tolerance the trail is cleared";
    EXPECT_TRUE(heads(velocityOf(z), here(), player(), 150)) << "and it closes in at half speed";

    // Waypoints in the section: sight first, else the waypoint the route search gives.
    f.gc->DetouringPosMgr = std::make_unique<DetouringPosManager>(
        [&](float x, float y, int section) { return f.gc->GetPos(x, y, section); },
        [](int section, int) {
            std::vector<DetouringPosEntity> rows;
            if (section != 1) return rows;
            DetouringPosEntity w;
            w.SceneId = 1;
            w.FloorId = 1;
            w.SequenceNo = 1;
            w.PosX = 0.2f;  // x 150
            w.PosY = 0.3f;  // y 150 + 0.3 x 1034
            rows.push_back(w);
            return rows;
        });
    eng::GameObject* markers = eng::GameObject::Create("Markers");
    f.gc->DetouringPosMgr->SetDetouringPos(markers->transform(), 1, 1);
    f.PlacePlayer({375, 300});
    stand({375, 700});
    EXPECT_FALSE(z->detouringPos.has_value());
    EXPECT_TRUE(heads(velocityOf(z), here(), player(), 300)) << "the player in sight";

    f.Wall({500, 560}, {300, 40});  // across the line of sight, clear of the way round by the waypoint
    f.h.Frames(1);
    f.PlacePlayer({375, 300});
    stand({375, 700});
    ASSERT_TRUE(z->detouringPos.has_value()) << "a wall between: a waypoint";
    EXPECT_NEAR(z->detouringPos->x, 150, 1);
    EXPECT_TRUE(heads(velocityOf(z), eng::Vec2(z->parent()->position()), eng::Vec2(*z->detouringPos), 300));

    // A pitfall holds it still until it ends.
    z->PitfallsAction(500);
    f.h.Frames(1);
    EXPECT_EQ(velocityOf(z), eng::Vec2(0, 0));
    f.AdvanceMs(600);
    f.h.Frames(2);
    EXPECT_FALSE(z->pitfallsTimer.has_value());
    EXPECT_NE(velocityOf(z), eng::Vec2(0, 0));
}

TEST(Zadova, WeaponsHurtAWaitingFollowerOncePerStrikeAndARescuedOneDodges) {
    eng::Random::Seed(7);
    FollowerFixture f;
    Zadova* z = f.Add({375, 650});
    ASSERT_NE(z, nullptr);
    f.h.Frames(1);

    // A swing touching it over several frames hurts it once (its use count); so does a blast.
    zadova_test::TestStrike* swing = f.Strike(eng::Vec2(z->bodyAreaRect()->position()));
    swing->hitType = HitWeaponType::Hammer;
    swing->type = WeaponType::MetalBat;
    f.h.Frames(5);
    EXPECT_EQ(swing->hits, 1);
    const float afterSwing = z->nowHp;
    EXPECT_GE(5 - afterSwing, 0.5f - 1e-4f);
    EXPECT_LE(5 - afterSwing, 2.5f + 1e-4f) << "0.1 to 0.5 of its starting hit points, from the front";

    // The next swing within 500 ms of that blow does nothing; after it, it hurts again.
    swing->useCount = 2;
    f.h.Frames(3);
    EXPECT_FLOAT_EQ(z->nowHp, afterSwing);
    f.AdvanceMs(520);
    f.h.Frames(2);
    EXPECT_LT(z->nowHp, afterSwing);
    EXPECT_EQ(swing->hits, 2);
    swing->gameObject().SetActive(false);

    // A laser or blast of another kind than bomb or mine is asked with the follower's own object, the
    // explosion of a weapon that is not a bomb or a mine not at all.
    zadova_test::TestStrike* blast = f.Strike(eng::Vec2(z->bodyAreaRect()->position()));
    blast->hitType = HitWeaponType::Explosion;
    blast->type = WeaponType::LaserGun;
    f.AdvanceMs(600);
    f.h.Frames(2);
    EXPECT_EQ(blast->hits, 0);
    blast->gameObject().SetActive(false);

    // Rescued: the player's weapons make it dodge, never hurt it.
    z->Rescue();
    const float hp = z->nowHp;
    zadova_test::TestStrike* shot = f.Strike(eng::Vec2(z->bodyAreaRect()->position()));
    f.strikeCollider->gameObject().name = "Explosion";
    f.h.Frames(2);
    EXPECT_EQ(shot->hits, 0);
    EXPECT_FLOAT_EQ(z->nowHp, hp);
    EXPECT_TRUE(z->avoidTimer.has_value()) << "dodging";
    EXPECT_EQ(z->thisImage->sprite,
              f.registry->GetDodgeImage(ZadovaManager::ImagePattern::Body, z->ImageId()));
    shot->gameObject().SetActive(false);
    f.AdvanceMs(320);
    f.h.Frames(2);
    EXPECT_FALSE(z->avoidTimer.has_value());
    EXPECT_EQ(z->thisImage->sprite, f.registry->GetDefaultImage(ZadovaManager::ImagePattern::Body,
                                                                z->ImageId(), z->directionTenKey));
}

TEST(Zadova, DeathByAnEnemyMakesAZombieButTheirOwnWeaponDoesNot) {
    FollowerFixture f;
    Zadova* byEnemy = f.Add({200, 650});
    Zadova* byPlayer = f.Add({550, 650}, 2, 102);
    ASSERT_TRUE(byEnemy && byPlayer);
    byEnemy->Rescue();
    f.h.Frames(1);
    const eng::Vec3 where = byEnemy->parent()->localPosition();

    byEnemy->Damage(20, 0);
    EXPECT_EQ(byEnemy->nowState, State::Dead);
    EXPECT_EQ(f.registry->DeadCount(), 1);
    EXPECT_EQ(f.registry->RescueCount(), 0) << "a dead follower leaves the caravan";
    EXPECT_EQ(f.registry->ZadovaList.count(1), 0u);
    byPlayer->nowHp = 0.2f;
    f.Strike(eng::Vec2(byPlayer->bodyAreaRect()->position()));
    f.h.Frames(2);
    EXPECT_EQ(byPlayer->nowState, State::Dead);
    EXPECT_TRUE(f.enemies->made.empty()) << "nothing before a second has passed";

    f.h.Seconds(1.2);
    ASSERT_EQ(f.enemies->made.size(), 1u) << "only the one an enemy killed turns";
    EXPECT_EQ(f.enemies->made[0].key, 901);
    EXPECT_EQ(f.enemies->made[0].pos, where);
    EXPECT_EQ(f.registry->DeadCount(), 2);
    EXPECT_EQ(f.registry->GetRescueMaxCount(), 2) << "the dead still count in the stage's total";
    f.h.Frames(1);
    EXPECT_TRUE(eng::GameObject::FindObjectsOfType<Zadova>().empty()) << "both objects are gone";
}

TEST(Zadova, BalloonTiming) {
    FollowerFixture f;
    Zadova* z = f.Add({375, 650});  // speech 101: two calls for help (looping), then two thanks
    ASSERT_NE(z, nullptr);
    f.h.Frames(1);
    auto balloon = [&] {
        return z->helpTextFrame->gameObject().activeSelf() ? z->helpText->text : std::string("-");
    };
    // Text speed 0: whole lines every 500 ms; the calls for help loop. at(ms): one frame seen ms after the
    // start of the running 500 ms.
    auto at = [&](Zadova* who, double ms) {
        const double since = static_cast<double>(Timer::Now() - who->displayTextIntervalTimer->LastTime);
        f.AdvanceMs(ms - since - 1000.0 / 30);
        f.h.Frames(1);
    };
    EXPECT_EQ(balloon(), "たすけて〜！");
    const std::vector<std::string> calls = {"ゾンビに囲まれちゃった…", "たすけて〜！",
                                            "ゾンビに囲まれちゃった…"};
    for (const auto& line : calls) {
        at(z, 490);
        EXPECT_NE(balloon(), line);
        at(z, 505);
        EXPECT_EQ(balloon(), line);
    }
    // The thanks do not loop: the balloon goes after the last line.
    Zadova* thanked = f.Add({200, 650}, 2, 101);
    f.h.Frames(1);
    thanked->SwitchValue();
    EXPECT_EQ(balloon(), "ゾンビに囲まれちゃった…");
    EXPECT_EQ(thanked->helpText->text, "ありがとう！");
    at(thanked, 505);
    EXPECT_EQ(thanked->helpText->text, "はぐれないようについていくね");
    at(thanked, 505);
    EXPECT_FALSE(thanked->helpTextFrame->gameObject().activeSelf());
    EXPECT_FALSE(thanked->displayTextIntervalTimer.has_value());

    // With a text speed the line is typed; the characters still to come stand as ideographic spaces.
    f.app->SaveData().SetTextSpeed(50);
    Zadova* typing = f.Add({550, 650}, 3, 101);
    f.h.Frames(1);
    EXPECT_EQ(typing->helpText->text, "た\u3000\u3000\u3000\u3000\u3000");
    f.AdvanceMs(55);
    f.h.Frames(1);
    EXPECT_EQ(typing->helpText->text, "たす\u3000\u3000\u3000\u3000");
}

}  // namespace

namespace {

TEST(Zadova, AGimmickFreesTheFollowerOfItsAreaNumberNotOfThatRegistryKey) {
    zadova_test::FollowerFixture f;
    // Registry keys count 1, 2 in the order made; the area numbers are the other way round.
    Zadova* second = f.Add({200, 650}, 2, 102, false);
    Zadova* first = f.Add({500, 650}, 1, 101, false);
    ASSERT_TRUE(second && first);
    ASSERT_EQ(second->AreaSequenceNo, 2);
    f.registry->CreatedRescue(2);
    EXPECT_EQ(f.registry->RescueSequenceNoList(), (std::vector<int>{2}));
    EXPECT_NE(first->nowState, State::AfterSwitch) << "the follower under registry key 2 stays where it is";
}

}  // namespace
