// The enemy kinds on the fake clock: the close-combat attack timeline and its variants (retreat, tackle,
// under the floor, the fruit heap), the nest's spawn times, the standing one, the thrower and the pump, and
// the machine-gun soldier's route.
#include <gtest/gtest.h>

#include <cmath>

#include "core/AppData.h"
#include "core/MyMath.h"
#include "enemies/DontMoveEnemy.h"
#include "enemies/Foe5.h"
#include "enemies/HitAndAwayEnemy.h"
#include "enemies/MachineGunEnemy.h"
#include "enemies/PumpEnemy.h"
#include "enemies/SpawnEnemy.h"
#include "enemies/TackleEnemy.h"
#include "enemies/ThrowEnemy.h"
#include "enemies/UnderFloorEnemy.h"
#include "enemies/move/MovePoint.h"
#include "engine/core/Time.h"
#include "engine/physics/EdgeCollider2D.h"
#include "gimmicks/PopItem.h"
#include "tests/enemies/EnemyTestSupport.h"

namespace {
using enemy_test::Stage;
using State = AbstractEnemy::state;
using AState = AbstractEnemy::AttackColliderState;

/// An enemy of that id made at once as a fixed pop of the section, at (x, y) of it.
template <class K>
K* make(Stage& s, int enemyId, int sceneId, float x, float y, int seq = 60) {
    EnemyManager& reg = s.registry();
    reg.SetPopEnemyListFirst(
        sceneId, {enemy_test::popRow(s.app().AreaId, s.app().StageId, sceneId, seq, enemyId, x, y)});
    reg.DoorTargetCheck(sceneId, seq);
    K* k = dynamic_cast<K*>(reg.Find(sceneId, seq));
    EXPECT_NE(k, nullptr) << "enemy " << enemyId;
    return k;
}

/// ms of the fake clock until pred holds (frame by frame); -1 when it never does.
template <class F>
double msUntil(Stage& s, F&& pred, int maxFrames = 600) {
    const double start = static_cast<double>(s.harness.clock().NowMs());
    if (!s.harness.RunUntil(pred, maxFrames)) return -1;
    return static_cast<double>(s.harness.clock().NowMs()) - start;
}

constexpr double FRAME = 1000.0 / 30;

TEST(EnemyKinds, TheAttackTimelineWindsUpLeapsHitsStandsAndTheHitAndAwayKindBacksOff) {
    Stage s;
    GameController& gc = s.controller();
    eng::Transform* player = gc.PlayerRect.Get();
    auto* e = make<HitAndAwayEnemy>(s, 4, 2, 0.5f, 0.5f);
    ASSERT_NE(e, nullptr);
    e->SearchedAction();
    ASSERT_EQ(e->NowState(), State::moving);

    e->AttackTriggerAction(player);
    EXPECT_EQ(e->nowAttackColloderScale(), AState::Interval);
    EXPECT_EQ(e->ThisImage->color, eng::Color::red()) << "the wind-up";
    EXPECT_NEAR(msUntil(s, [&] { return e->jumpingTimer.has_value(); }), 1000, FRAME + 1);
    EXPECT_EQ(e->ThisImage->color, eng::Color(1, 1, 0, 1)) << "the leap";
    EXPECT_EQ(e->nowAttackColloderScale(), AState::Preparation) << "a human met during the leap is caught";

    // The human touched during the leap: the blow, then 0.3 s of standing, then 1 s of backing off.
    const float hp = s.player().NowHp;
    e->AttackTriggerAction(player);
    s.harness.Frames(1);
    EXPECT_FALSE(e->jumpingTimer.has_value());
    EXPECT_LT(s.player().NowHp, hp);
    ASSERT_TRUE(e->endAttackTimer.has_value());
    EXPECT_NEAR(msUntil(s, [&] { return !e->endAttackTimer.has_value(); }), 300, FRAME + 1);
    ASSERT_TRUE(e->hitAndAwayTimer.has_value());
    s.harness.Frames(2);
    eng::Vec2 v = e->ParentRigidBody->velocity();
    eng::Vec2 toTarget = eng::Vec2(e->targetHuman()->position()) - eng::Vec2(e->BodyAreaPos());
    EXPECT_LT(eng::Vec2::Dot(v, toTarget), 0) << "it backs away from the human";
    EXPECT_NEAR(msUntil(s, [&] { return !e->hitAndAwayTimer.has_value(); }), 1000 - 2 * FRAME, FRAME + 1);

    // A leap that meets nobody ends quietly after 1.5 s.
    auto* lone = make<Enemy>(s, 1, 2, 0.2f, 0.55f, 61);
    ASSERT_NE(lone, nullptr);
    lone->SearchedAction();
    lone->AttackTriggerAction(player);
    ASSERT_GE(msUntil(s, [&] { return lone->jumpingTimer.has_value(); }), 0);
    EXPECT_NEAR(msUntil(s, [&] { return !lone->jumpingTimer.has_value(); }), 1500, FRAME + 1);
    EXPECT_FALSE(lone->endAttackTimer.has_value());
    EXPECT_EQ(lone->ThisImage->color, eng::Color::white());
}

TEST(EnemyKinds, ATacklerCostsAThirdOfTheHitPointsThrowsThePlayerBackAndWalksBackToItsStart) {
    Stage s;
    GameController& gc = s.controller();
    eng::Transform* player = gc.PlayerRect.Get();
    auto* t = make<TackleEnemy>(s, 5, 1, 0.5f, 0.9f);
    ASSERT_NE(t, nullptr);
    const eng::Vec3 start = t->LocalPos();
    t->SearchedAction();  // its row wakes it with a dash: the charge starts at once
    ASSERT_TRUE(t->jumpingTimer.has_value());
    ASSERT_TRUE(t->ReturnPos().has_value());
    EXPECT_NEAR(t->ReturnPos()->y, start.y, 1e-3);
    EXPECT_NEAR(t->ParentRigidBody->velocity().magnitude(), t->getForce(player).magnitude(), 1);

    const float before = s.player().NowHp;
    const float rotation = MyMath::GetRotateZ(t->parent()->position(), player->position());
    const float factor = s.player().DamageFactor(rotation);
    t->AttackTriggerAction(player);
    s.harness.Frames(1);
    EXPECT_NEAR(s.player().NowHp, before - factor * before / 3, 0.5f);
    ASSERT_TRUE(s.harness.RunUntil([&] { return !t->ReturnPos().has_value(); }, 300)) << "it walks back";
    EXPECT_LT(eng::Vec2::Distance(eng::Vec2(t->LocalPos()), eng::Vec2(start)), 120);
}

// The fastest tackler's charge carries its body farther in a fixed step than half its depth; it still stops
// at the thinnest wall there is (an edge of a stage part, with no thickness), whatever the distance to it.
TEST(EnemyKinds, TheFastestTacklerStopsAtTheThinnestWall) {
    constexpr int kFastest = 31;  // of the tacklers (kinds 5 and 31), the faster
    // The charge as aimed (along the body's depth), turned across (its thinner side) and at a slant; the
    // wall at distances that put the step reaching it at every depth of the body.
    for (float turn : {0.0f, 90.0f, -90.0f, 45.0f})
        for (float distance = 40; distance < 100; distance += 5) {
            SCOPED_TRACE("turned " + std::to_string(turn) + "; wall at " + std::to_string(distance));
            Stage s;
            ASSERT_GT(s.app().Db().GetEnemyByKey(kFastest)->Speed, s.app().Db().GetEnemyByKey(5)->Speed);
            // Kind 5 (whose art area 1 has) at the faster kind's speed.
            const float fastest = s.app().Db().GetEnemyByKey(kFastest)->Speed;
            s.registry().EnemyEntityDict[5] = *s.app().Db().GetEnemyByKey(5);
            s.registry().EnemyEntityDict[5].Speed = fastest;
            auto* t = make<TackleEnemy>(s, 5, 1, 0.5f, 0.9f);
            ASSERT_NE(t, nullptr);
            t->SearchedAction();  // the charge starts at once
            eng::Rigidbody2D* body = t->ParentRigidBody.Get();
            const float r = turn * eng::kDeg2Rad;
            const eng::Vec2 v = body->velocity();
            body->SetVelocity({v.x * std::cos(r) - v.y * std::sin(r), v.x * std::sin(r) + v.y * std::cos(r)});
            // Farther in a step than half the body's depth (34 across, 40 to 45 along).
            const float step = body->velocity().magnitude() * eng::Time::fixedDeltaTime();
            ASSERT_NEAR(step, fastest * Enemy::JUMP_SPEED_MAGNIFICATION * t->tackleSpeedMagnification / 30.0f,
                        1);
            ASSERT_GT(step, 40);
            const eng::Vec2 way = body->velocity().normalized();
            const eng::Vec2 wallAt = eng::Vec2(t->BodyAreaPos()) + way * distance;
            eng::GameObject* wall = eng::GameObject::Create("Wall");
            wall->SetLayer(static_cast<int>(ConstValue::GameLayer::Wall1F));
            wall->transform().SetPosition({wallAt.x, wallAt.y, 0});
            wall->transform().SetLocalEulerAngles({0, 0, std::atan2(way.y, way.x) * eng::kRad2Deg + 90});
            wall->AddComponent<eng::EdgeCollider2D>()->SetPoints({{-400, 0}, {400, 0}});
            float nearest = 1e9f;
            for (int i = 0; i < 20; ++i) {
                s.harness.Frames(1);
                nearest = std::min(nearest, eng::Vec2::Dot(wallAt - eng::Vec2(t->BodyAreaPos()), way));
            }
            EXPECT_GT(nearest, 0) << "the tackler went through the wall";
            EXPECT_LT(nearest, 60) << "the charge did not reach the wall";
        }
}

TEST(EnemyKinds, UnderFloorSleepsWhileThePlayerIsUpstairsAndTheStandingOneKeepsItsOwnRow) {
    Stage s;
    auto* u = make<UnderFloorEnemy>(s, 6, 2, 0.5f, 0.5f);
    ASSERT_NE(u, nullptr);
    EXPECT_FALSE(u->IsActive()) << "hidden under the floor";
    u->SearchedAction();
    EXPECT_EQ(u->NowState(), State::moving);
    EXPECT_TRUE(u->IsActive());
    s.player().SetNowFloor(2);
    u->updateValue();
    EXPECT_EQ(u->NowState(), State::beforeAwake);
    EXPECT_FALSE(u->IsActive());
    EXPECT_TRUE(u->SearchCollider->enabled()) << "its search area is armed again";
    s.player().SetNowFloor(1);
    u->SearchedAction();
    EXPECT_EQ(u->NowState(), State::moving);

    // The standing kind makes its own copy of the row stand: the stage's shared row keeps its pattern.
    EnemyManager& reg = s.registry();
    reg.EnemyEntityDict[11] = *s.app().Db().GetEnemyByKey(11);
    reg.EnemyEntityDict[11].MovePattern = 0;
    auto* d = make<DontMoveEnemy>(s, 11, 2, 0.3f, 0.5f, 61);
    ASSERT_NE(d, nullptr);
    d->SearchedAction();
    EXPECT_EQ(d->EnemyData().MovePattern, 8);
    EXPECT_EQ(d->MoveAction(), nullptr);
    EXPECT_EQ(reg.EnemyEntityDict[11].MovePattern, 0);
    d->AttackTriggerAction(s.controller().PlayerRect.Get());
    EXPECT_EQ(d->nowAttackColloderScale(), AState::Preparation) << "it never attacks";
}

TEST(EnemyKinds, TheFruitHeapStaysAsAWallShedsFruitAndTheBalloonSwordFromTheThirdCycleThenFades) {
    Stage s;
    s.app().SaveData().SetCirclingRank(3);
    auto* f = make<Foe5>(s, 12, 2, 0.5f, 0.5f);
    ASSERT_NE(f, nullptr);
    eng::Handle<eng::GameObject> root(&f->parent()->gameObject());
    const size_t items = eng::GameObject::FindObjectsOfType<PopItem>().size();
    f->hpCheck(1000, 0);
    s.harness.Frames(1);
    EXPECT_TRUE(f->BodyCollider()->enabled());
    EXPECT_EQ(f->BodyCollider()->gameObject().layer(), static_cast<int>(ConstValue::GameLayer::Wall1F));
    s.harness.Seconds(2.5);
    const auto dropped = eng::GameObject::FindObjectsOfType<PopItem>();
    EXPECT_GE(dropped.size(), items + 5) << "four fruits and the sword";
    EXPECT_TRUE(s.app().SaveData().IsGetRareItem(s.app().AreaId, s.app().StageId));
    EXPECT_TRUE(root) << "still there, fading";
    EXPECT_TRUE(s.harness.RunUntil([&] { return !root; }, 90)) << "gone once faded";
    s.app().SaveData().SetCirclingRank(1);
}

TEST(EnemyKinds, TheNestWindsUpAtWakePlusAPlusKTimesBPlusAAndBringsOutTemplateZeroBMsLater) {
    Stage s(2, 3);
    EnemyManager& reg = s.registry();
    auto* nest = make<SpawnEnemy>(s, 10, 2, 0.5f, 0.5f);
    ASSERT_NE(nest, nullptr);
    ASSERT_TRUE(nest->CanSpawn());
    const double A = nest->EnemyData().AttackInterval, B = nest->beforeSpawnTime;
    nest->SearchedAction();
    // What the nest brought out: the stage's template enemy 0 standing where the nest stands.
    auto broughtOut = [&] {
        int n = 0;
        for (auto& [section, table] : reg.EnemyList)
            for (auto& [seq, e] : table)
                if (AbstractEnemy* x = e.Get();
                    x && seq < 0 && x->EnemyData().EnemyId == 13 &&
                    eng::Vec2::Distance(eng::Vec2(x->LocalPos()), eng::Vec2(nest->LocalPos())) < 5)
                    ++n;
        return n;
    };
    EXPECT_NEAR(msUntil(s, [&] { return nest->beforeSpawnTimer.has_value(); }), A, FRAME + 1);
    EXPECT_EQ(broughtOut(), 0);
    EXPECT_NEAR(msUntil(s, [&] { return !nest->beforeSpawnTimer.has_value(); }), B, FRAME + 1);
    EXPECT_EQ(broughtOut(), 1);
    EXPECT_NEAR(msUntil(s, [&] { return nest->beforeSpawnTimer.has_value(); }), A, 2 * FRAME + 1)
        << "the next wind-up B + A after the first";
}

TEST(EnemyKinds, ANestDancingThroughAPauseOfPlayKeepsItsSpawnClockStoppedUntilTheDanceEnds) {
    Stage s(2, 3);
    GameController& gc = s.controller();
    auto& radio = s.useWeapons<enemy_test::RadioWeapons>();
    auto* nest = make<SpawnEnemy>(s, 10, 2, 0.5f, 0.5f);
    ASSERT_NE(nest, nullptr);
    nest->SearchedAction();
    s.harness.Frames(1);  // its first frame subscribes it to the pause broadcast
    ASSERT_TRUE(nest->spawnIntervalTimer.has_value());
    ASSERT_EQ(gc.NowGameStatus(), ConstValue::GameStatus::Playing);

    // Without a dance the clock stops with play and goes on at the resume.
    gc.OnClick_PauseButton();
    EXPECT_TRUE(nest->spawnIntervalTimer->IsPause());
    gc.OnClick_RestartButton();
    EXPECT_FALSE(nest->spawnIntervalTimer->IsPause());

    radio.radio = true;
    ASSERT_TRUE(s.harness.RunUntil([&] { return nest->BeforeDance(); }, 30));
    EXPECT_TRUE(nest->spawnIntervalTimer->IsPause()) << "stopped by the dance";
    gc.OnClick_PauseButton();
    s.harness.Seconds(1);
    gc.OnClick_RestartButton();
    EXPECT_TRUE(nest->spawnIntervalTimer->IsPause()) << "the resume of play leaves it to the dance";
    const int64_t elapsed = nest->spawnIntervalTimer->ElapsedMs();
    radio.radio = false;
    ASSERT_TRUE(s.harness.RunUntil([&] { return !nest->BeforeDance(); }, 30));
    EXPECT_FALSE(nest->spawnIntervalTimer->IsPause()) << "the end of the dance";
    EXPECT_LE(nest->spawnIntervalTimer->ElapsedMs() - elapsed, 2 * FRAME);
}

TEST(EnemyKinds, ANestOnAStageWithoutTemplateEnemyZeroIsReportedAndBringsOutNothing) {
    Stage plain;
    auto* empty = make<SpawnEnemy>(plain, 10, 2, 0.5f, 0.5f);
    ASSERT_NE(empty, nullptr);
    EXPECT_FALSE(empty->CanSpawn());
}

TEST(EnemyKinds, TheThrowerThrowsAfterItsWindUpAndADashWakeAimsAtTheHumanItChases) {
    Stage s;
    GameController& gc = s.controller();
    auto* t = make<ThrowEnemy>(s, 7, 2, 0.5f, 0.2f);
    ASSERT_NE(t, nullptr);
    // Its two attack areas sit 50 above and below it whatever its range, each of the row's range.
    ASSERT_EQ(t->AttackColliderList.size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        eng::CircleCollider2D* area = t->AttackColliderList[i].Get();
        ASSERT_NE(area, nullptr);
        EXPECT_FLOAT_EQ(area->transform().localPosition().y, i == 0 ? 50.0f : -50.0f) << i;
        EXPECT_FLOAT_EQ(area->radius(), t->EnemyData().AttackRange) << i;
    }
    t->SearchedAction();
    const size_t before = eng::GameObject::FindObjectsOfType<EnemyThrowItem>().size();
    t->AttackTriggerAction(gc.PlayerRect.Get());
    EXPECT_EQ(t->ThisImage->color, eng::Color::red());
    EXPECT_NEAR(msUntil(s, [&] { return !t->beforeThrowTimer.has_value(); }), 1000, FRAME + 1);
    auto items = eng::GameObject::FindObjectsOfType<EnemyThrowItem>();
    ASSERT_EQ(items.size(), before + 1);
    EnemyThrowItem* stone = items.back();
    eng::Vec2 toPlayer = eng::Vec2(gc.PlayerRect->position()) - eng::Vec2(stone->ParentObj()->position());
    EXPECT_GT(eng::Vec2::Dot(stone->MoveVector().normalized(), toPlayer.normalized()), 0.9f);
    EXPECT_NEAR(msUntil(s, [&] { return !t->endAttackTimer.has_value(); }), 300, FRAME + 1);
    EXPECT_EQ(t->ThisImage->color, eng::Color::white());

    // A dash wake throws before any human touched it: aimed at the one it chases, and its areas come back.
    EnemyManager& reg = s.registry();
    reg.EnemyEntityDict[7].AwakingPattern = 3;
    auto* dash = make<ThrowEnemy>(s, 7, 2, 0.3f, 0.2f, 61);
    ASSERT_NE(dash, nullptr);
    dash->SearchedAction();
    ASSERT_TRUE(s.harness.RunUntil([&] { return !dash->beforeThrowTimer.has_value(); }, 10));
    EXPECT_EQ(eng::GameObject::FindObjectsOfType<EnemyThrowItem>().size(), before + 2);
    EXPECT_GE(msUntil(s, [&] { return dash->nowAttackColloderScale() == AState::Preparation; }), 0);
}

TEST(EnemyKinds, ThePumpFacesTheHumanAndBlastsItsGustTowardIt) {
    Stage s;
    GameController& gc = s.controller();
    auto* p = make<PumpEnemy>(s, 8, 1, 0.9f, 0.6f);
    ASSERT_NE(p, nullptr);
    p->SearchedAction();
    s.harness.Frames(2);
    EXPECT_EQ(p->Facing(), 1) << "the player is on its left";
    // A wall between it and the player may have made its area miss: it is ready again half a second later.
    ASSERT_TRUE(s.harness.RunUntil([&] { return p->nowAttackColloderScale() == AState::Preparation; }, 30));
    p->AttackTriggerAction(gc.PlayerRect.Get());
    ASSERT_TRUE(s.harness.RunUntil([&] { return !p->beforeThrowTimer.has_value(); }, 40));
    auto items = eng::GameObject::FindObjectsOfType<EnemyThrowItem>();
    ASSERT_FALSE(items.empty());
    EXPECT_LT(items.back()->MoveVector().x, 0);
    EXPECT_FLOAT_EQ(items.back()->MoveVector().y, 0);
}

TEST(EnemyKinds, TheRouteWrapsAfterItsLastPointAndAnEmptyRouteStandsStill) {
    eng::HeadlessHarness harness(ZOMBIE_TEST_ASSETS);
    eng::GameObject* node = eng::GameObject::Create("Node", nullptr, true);
    std::vector<MachineGunEnemyTargetPoint> route(3);
    route[0].TargetLocalPos = {0, 100, 0};
    route[1].TargetLocalPos = {100, 100, 0};
    route[2].TargetLocalPos = {100, 0, 0};
    route[1].Pattern = MachineGunEnemyTargetPoint::MovePattern::Attack;
    MovePoint move(&node->transform(), route);
    EXPECT_EQ(move.Move(10, nullptr, 1), eng::Vec2(0, 10));
    node->transform().SetLocalPosition({0, 80, 0});
    move.Move(10, nullptr, 1);
    EXPECT_EQ(move.TargetPointIndex(), 1);
    EXPECT_EQ(move.MovePattern(), MachineGunEnemyTargetPoint::MovePattern::Attack);
    move.SetNextIndex(3);
    EXPECT_EQ(move.TargetPointIndex(), 0) << "after the last point the route starts again";
    move.SetNextIndex(-1);
    EXPECT_EQ(move.TargetPointIndex(), 2);

    MovePoint none(&node->transform(), {});
    EXPECT_EQ(none.Move(10, nullptr, 1), eng::Vec2(0, 0));
    EXPECT_NO_THROW(none.SetNextIndex(5));
    EXPECT_EQ(none.TargetPointIndex(), 0);
}

TEST(EnemyKinds, ASoldierChargesAtAnAttackPointAndGoesOnToTheNextPointWhenTheChargeMisses) {
    Stage s(3, 1);
    // The section's own zombies out of the way.
    std::vector<eng::Handle<AbstractEnemy>> others;
    for (auto& [seq, e] : s.registry().EnemyList[1]) others.push_back(e);
    for (auto& e : others)
        if (AbstractEnemy* other = e.Get()) other->hpCheck(1000, 0);
    s.harness.Seconds(1.2);
    s.playerAt({375, 780, 0});  // straight below, on open floor
    auto* m = make<MachineGunEnemy>(s, 9, 1, 0.5f, 0.9f);
    ASSERT_NE(m, nullptr);
    eng::Vec3 here = m->LocalPos();
    std::vector<MachineGunEnemyTargetPoint> route(3);
    route[0].TargetLocalPos = here + eng::Vec3{0, 60, 0};
    route[1].Pattern = MachineGunEnemyTargetPoint::MovePattern::Attack;
    route[2].TargetLocalPos = here + eng::Vec3{200, 0, 0};
    route[2].Pattern = MachineGunEnemyTargetPoint::MovePattern::Jump;
    m->InitMachineGunEnemy(route);
    ASSERT_NE(m->Route(), nullptr);
    ASSERT_TRUE(s.harness.RunUntil([&] { return m->AttackTargetPos().has_value(); }, 60))
        << "reaches the first point";
    EXPECT_EQ(m->nowAttackColloderScale(), AState::Preparation);
    EXPECT_FALSE(m->ThisImage->enabled()) << "the charge picture instead";
    // The player stepped aside: the charge ends where the player stood, and the leap to point 2 follows.
    s.playerAt({675, 780, 0});
    ASSERT_TRUE(s.harness.RunUntil([&] { return !m->AttackTargetPos().has_value(); }, 300));
    EXPECT_EQ(m->Route()->TargetPointIndex(), 2);
    EXPECT_EQ(m->movePattern(), MachineGunEnemyTargetPoint::MovePattern::Jump);
    EXPECT_TRUE(m->ThisImage->enabled());
}

}  // namespace
