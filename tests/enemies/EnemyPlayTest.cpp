// Enemies in area 1 stage 1, headless on the fake clock: asleep until the player comes near, the chase, the
// blow on the character, weapon hits, death with score and sound, and the registry's bookkeeping.
#include <gtest/gtest.h>

#include <cmath>

#include "core/AppData.h"
#include "enemies/Enemy.h"
#include "enemies/move/MoveTrack.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "play/PlaySeams.h"
#include "player/weapons/Explosion.h"
#include "screens/Guage.h"
#include "stage/IZadovaManager.h"
#include "tests/enemies/EnemyTestSupport.h"

namespace {
using enemy_test::Stage;
using State = AbstractEnemy::state;

TEST(EnemyPlay, SleepsWakesChasesHitsTheCharacterAndDiesToHitsWithScoreAndSound) {
    Stage s;
    GameController& gc = s.controller();
    AbstractEnemy* first = s.enemy(1, 1);
    ASSERT_NE(first, nullptr) << "the fixed pops of section 1 exist when play begins";
    ASSERT_NE(s.enemy(1, 2), nullptr);
    EXPECT_EQ(first->parent()->gameObject().name, "1,1");
    s.harness.Frames(30);
    EXPECT_EQ(first->NowState(), State::beforeAwake) << "the player is beyond the search range";

    // The player walks up to it: it wakes, chases and strikes.
    s.playerAt({375, 560});
    ASSERT_TRUE(s.harness.RunUntil([&] { return first->NowState() == State::moving; }, 60));
    const float hp = s.player().NowHp;
    const float hud = gc.PlayerHpGuage->GetValue();
    ASSERT_TRUE(s.harness.RunUntil([&] { return s.player().NowHp < hp; }, 300)) << "the enemy never hit";
    s.harness.Frames(20);
    EXPECT_LT(gc.PlayerHpGuage->GetValue(), hud) << "the HUD shows the hit points falling";

    // Strikes on its hit area until it dies: the kill is counted and scored, the death sound plays, the
    // registry lets it go and the object is removed a second later.
    const float score = gc.score;
    const int blows = static_cast<int>(std::ceil(first->Hp() / 10));  // the striker's 10 a hit
    eng::Handle<eng::GameObject> root(&first->parent()->gameObject());
    auto* striker = enemy_test::makeStriker(gc.StageRectWorldList[0].Get(),
                                            root->transform().localPosition() + eng::Vec3{0, 60, 0}, 80);
    ASSERT_TRUE(s.harness.RunUntil([&] { return s.enemy(1, 1) == nullptr; }, 30));
    EXPECT_EQ(striker->hits, blows) << "its hit points at 10 a hit";
    EXPECT_EQ(s.registry().KillCount, 1);
    EXPECT_FLOAT_EQ(gc.score, score + 100);
    EXPECT_TRUE(first->SeList[static_cast<size_t>(AbstractEnemy::SeIndex::Dead)]->isPlaying());
    ASSERT_TRUE(first->ParticleValue) << "the death burst is on the template";
    EXPECT_TRUE(first->ParticleValue->isPlaying());
    s.harness.Frames(2);
    EXPECT_GT(first->ParticleValue->particleCount(), 0) << "and shows while the body waits to be removed";
    s.harness.Seconds(1.2);
    EXPECT_FALSE(root) << "removed after the death wait";

    // The clear stores the kill as the stage's best.
    gc.GoalFlag = true;
    s.harness.Frames(1);
    ASSERT_TRUE(gc.saveFlag);
    EXPECT_EQ(s.app().SaveData().HighKillCount()[0][0], 1);
}

TEST(EnemyPlay, OnlyTheFirstTrueEntryRunsAndAPauseRestoresVelocityAndTimers) {
    Stage s;
    AbstractEnemy* e = s.enemy(1, 1);
    ASSERT_NE(e, nullptr);
    // Enemy's list: 2 radio, 3 dance end, 4 pitfall, 5 wind-up, 6 leap, 7 stand, 997, 998, 999.
    ASSERT_EQ(e->UpdateFlagAndActionList().size(), 9u);
    e->hitStopTimer.emplace(100000.0f);
    EXPECT_EQ(e->updateValue(), 6) << "hit stop";
    e->PitfallsAction(100000);
    EXPECT_EQ(e->updateValue(), 2) << "the pitfall comes before the hit stop, and only it runs";
    EXPECT_TRUE(e->hitStopTimer.has_value());
    e->pitfallsTimer.reset();
    e->hitStopTimer.reset();

    GameController& gc = s.controller();
    auto* body = e->ParentRigidBody.Get();
    body->SetVelocity({12, -7});
    e->attackIntervalTimer.emplace(1000.0f);
    s.harness.clock().AdvanceMs(400);
    gc.OnClick_PauseButton();
    EXPECT_EQ(body->velocity(), eng::Vec2(0, 0));
    EXPECT_TRUE(e->attackIntervalTimer->IsPause());
    s.harness.clock().AdvanceMs(5000);
    gc.OnClick_RestartButton();
    EXPECT_EQ(body->velocity(), eng::Vec2(12, -7));
    s.harness.clock().AdvanceMs(599);
    EXPECT_FALSE(e->attackIntervalTimer->CheckElapd()) << "the paused span does not count";
    s.harness.clock().AdvanceMs(1);
    EXPECT_TRUE(e->attackIntervalTimer->CheckElapd());
}

TEST(EnemyPlay, WeaponHitsOfOneUseCountOnceAndBulletsAreNotRecorded) {
    Stage s;
    AbstractEnemy* e = s.enemy(1, 1);
    ASSERT_NE(e, nullptr);
    const float full = e->Hp();
    struct Case {
        WeaponType type;
        int chara;
        long use;
        bool fresh;
    };
    const Case cases[] = {
        {WeaponType::Bat, 0, 1, true},  {WeaponType::Bat, 0, 1, false}, {WeaponType::Bat, 0, 2, true},
        {WeaponType::Bat, 3, 1, true},  {WeaponType::Bomb, 0, 1, true}, {WeaponType::Bomb, 0, 1, false},
        {WeaponType::Mine, 0, 1, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(e->checkWeaponHit(c.type, c.chara, c.use), c.fresh)
            << static_cast<int>(c.type) << " chara " << c.chara << " use " << c.use;

    // Through the hit intake: a swing touching over several frames hurts once; a second swing again; a
    // bullet is asked at every touch.
    eng::GameObject& obj = *eng::GameObject::Create("Swing");
    auto* swing = obj.AddComponent<enemy_test::TestStriker>();
    obj.tag = "Script";
    obj.SetLayer(10);
    swing->hitType = HitWeaponType::Hammer;
    swing->damage = 1;
    swing->useCount = 7;
    e->HitTriggerAction(obj);
    e->HitTriggerAction(obj);
    EXPECT_EQ(swing->hits, 1);
    swing->useCount = 8;
    e->HitTriggerAction(obj);
    EXPECT_EQ(swing->hits, 2);
    swing->hitType = HitWeaponType::Explosion;  // an explosion of another weapon than bomb or mine
    swing->useCount = 9;
    e->HitTriggerAction(obj);
    EXPECT_EQ(swing->hits, 2);
    swing->hitType = HitWeaponType::Bullet;
    e->HitTriggerAction(obj);
    e->HitTriggerAction(obj);
    EXPECT_EQ(swing->hits, 4);
    EXPECT_FLOAT_EQ(e->Hp(), full - 4);
}

TEST(EnemyPlay, TheDropTableCountsTheStagesBonus) {
    Stage s;
    AppData& app = s.app();
    app.SaveData().SetUseEvaluationCount(40);
    const float b = app.SaveData().GetBonusProbability(app.AreaId, app.StageId);
    ASSERT_GT(b, 2) << "a bonus to count";
    AbstractEnemy* e = s.enemy(1, 1);
    ASSERT_NE(e, nullptr);
    const EnemyEntity& row = e->EnemyData();
    // A draw just inside the band the bonus widens: the item with the bonus, another without it.
    const float r = row.DropItem > 0 ? b + row.DropProbability - 0.01f : b * 0.5f + 1 - 0.01f;
    ASSERT_NE(AbstractEnemy::ChooseDropItem(row, r, b), AbstractEnemy::ChooseDropItem(row, r, 0));
    EXPECT_EQ(e->dropItemValue(r), AbstractEnemy::ChooseDropItem(row, r, b));
}

TEST(EnemyPlay, ABlastAboveTheFloorsHurtsOnlyTheEnemiesOfItsOwnFloor) {
    Stage s;
    GameController& gc = s.controller();
    gc.stageData->UseFloor = 2;  // the stage's floors told apart: a blast belongs to none of them
    AbstractEnemy* e = s.enemy(1, 1);
    ASSERT_NE(e, nullptr);
    ASSERT_EQ(e->NowFloor(), 1);
    const eng::Vec2 at(e->HitColliderList[0]->transform().position());
    const float full = e->Hp();
    int use = 100;
    for (int floor : {2, 1}) {
        SCOPED_TRACE(floor);
        ASSERT_NE(Explosion::Create(&gc, WeaponType::Bomb, 1, floor, ++use, at, 0), nullptr);
        s.harness.Frames(15);
        if (floor == 2)
            EXPECT_FLOAT_EQ(e->Hp(), full) << "a blast of the other floor passes it by";
        else
            EXPECT_LT(e->Hp(), full) << "a blast of its floor hurts it";
    }
}

TEST(EnemyPlay, DropTableWithInjectedDraws) {
    EnemyEntity row;
    struct Case {
        int dropItem, probability;
        float r, bonus;
        int expected;
    };
    const int ammo = static_cast<int>(ConstValue::PopItem::EquipBullet);
    const Case cases[] = {
        {-1, 0, 0.99f, 0, ammo},  {-1, 0, 1.0f, 0, -1},      // no row item: ammunition 1 %
        {5, 30, 39.9f, 10, 5},    {5, 30, 40.0f, 10, ammo},  // row item 40 % with bonus 10 ...
        {5, 30, 45.9f, 10, ammo}, {5, 30, 46.0f, 10, -1},    // ... ammunition a further 6 %
        {0, 50, 0.5f, 0, ammo},                              // 0 is no row item
    };
    for (const Case& c : cases) {
        row.DropItem = c.dropItem;
        row.DropProbability = c.probability;
        EXPECT_EQ(AbstractEnemy::ChooseDropItem(row, c.r, c.bonus), c.expected)
            << c.dropItem << "/" << c.probability << " r " << c.r << " bonus " << c.bonus;
    }
}

}  // namespace

namespace {

using enemy_test::RadioWeapons;

TEST(EnemyPlay, WakingByAwakingPatternPlayerSpeedAndRadio) {
    Stage s;
    GameController& gc = s.controller();
    RadioWeapons& w = s.useWeapons<RadioWeapons>();
    EnemyManager& reg = s.registry();
    auto* playerBody = gc.PlayerRect->GetComponent<eng::Rigidbody2D>();
    struct Case {
        int pattern;
        bool running, radio;
        bool dash;        // leaps at once, without its wind-up
        bool awakeSound;  // the Awake sound (only an ordinary wake without the radio)
    };
    const Case cases[] = {
        {0, false, false, false, true},  {0, true, false, false, true},  {0, false, true, false, false},
        {2, false, false, false, false}, {2, true, false, true, false},  {2, true, true, false, false},
        {3, false, false, true, false},  {3, false, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "pattern " << c.pattern << " running " << c.running << " radio " << c.radio);
        reg.EnemyEntityDict[1].AwakingPattern = c.pattern;
        w.radio = c.radio;
        playerBody->SetVelocity(c.running ? eng::Vec2{0, 2 * s.player().RealSpeed()} : eng::Vec2{});
        int seq = reg.CreateEnemyByKeyAndPos(1, {375, 1600, 0});
        auto* e = dynamic_cast<Enemy*>(reg.Find(2, seq));
        ASSERT_NE(e, nullptr);
        e->SearchedAction();
        EXPECT_EQ(e->NowState(), AbstractEnemy::state::moving);
        EXPECT_EQ(e->jumpingTimer.has_value(), c.dash);
        EXPECT_EQ(e->SeList[static_cast<size_t>(AbstractEnemy::SeIndex::Awake)]->isPlaying(), c.awakeSound);
        EXPECT_EQ(e->SeList[static_cast<size_t>(AbstractEnemy::SeIndex::StartDash)]->isPlaying(), c.dash);
    }
}

TEST(EnemyPlay, ARowWithoutItsPictureIsReportedAndNotCreatedAndABackgroundDuringLoadingFreezesNothing) {
    Stage s;
    EnemyManager& reg = s.registry();
    PopEnemyEntity bad = reg.Find(1, 1)->GetPopData();
    bad.SceneId = 3;
    bad.SequenceNo = 40;
    bad.PopPositionY = 0.1f;
    bad.ImagePath = std::vector<std::string>{"no_such_set"};
    reg.SetPopEnemyListFirst(3, {bad});
    reg.SetEnemy(2, 0.5f);
    EXPECT_EQ(reg.Find(3, 40), nullptr);
    EXPECT_EQ(reg.popEnemyListFirst.count(3), 0u) << "the row is used up: the stage goes on without it";

    // The app goes to the background before play has begun: the enemy is not frozen, and play later finds
    // it running (nothing waits in the resume list for a pause of play that never came).
    GameController& gc = s.controller();
    AbstractEnemy* e = reg.Find(1, 2);
    ASSERT_NE(e, nullptr);
    e->attackIntervalTimer.emplace(1000.0f);
    gc.startFlag = false;
    e->OnApplicationPause(true);
    gc.startFlag = true;
    EXPECT_FALSE(e->attackIntervalTimer->IsPause());
    EXPECT_TRUE(gc.PauseRestartAction.empty());
}

}  // namespace

namespace {

/// Followers of the play as their body areas.
struct TestFollowers : IZadovaManager {
    void Pause() override {}
    int RescueCount() const override { return 0; }
    void SetDissolutionFlag(bool) override {}
    void DissolutionZadova() override {}
    std::vector<eng::Transform*> bodies;
    std::vector<eng::Transform*> ZadovaBodyAreaList() const override { return bodies; }
};

eng::Transform* solidAt(eng::Vec3 world, int layer, eng::Vec2 size) {
    eng::GameObject* g = eng::GameObject::Create(layer == 16 ? "Wall" : "Follower");
    g->SetLayer(layer);
    g->transform().SetPosition(world);
    g->AddComponent<eng::BoxCollider2D>()->SetSize(size);
    return &g->transform();
}

TEST(EnemyPlay, TheHumanToChaseIsTheNearestInSightThenTheNearestBehindAWallThenThePlayer) {
    Stage s;
    GameController& gc = s.controller();
    auto followers = std::make_unique<TestFollowers>();
    TestFollowers& f = *followers;
    gc.ZadovaMgr = std::move(followers);
    AbstractEnemy* e = s.enemy(1, 1);
    ASSERT_NE(e, nullptr);
    const eng::Vec3 at = e->BodyAreaPos();
    const int follower = static_cast<int>(ConstValue::GameLayer::Zadova1F);
    // Up and down the open middle of the street: a follower 150 above behind a wall, one 250 below in sight.
    eng::Transform* behindWall = solidAt(at + eng::Vec3{0, 150, 0}, follower, {40, 40});
    solidAt(at + eng::Vec3{0, 80, 0}, static_cast<int>(ConstValue::GameLayer::Wall1F), {200, 20});
    eng::Transform* inSight = solidAt(at + eng::Vec3{0, -250, 0}, follower, {40, 40});
    eng::Transform* player = gc.PlayerBodyAreaRect();
    s.playerAt({375, 100});  // farther than both followers

    auto isPlayer = [&](eng::Transform* t) {
        return t && (t == gc.PlayerRect.Get() || t->IsChildOf(gc.PlayerRect.Get()));
    };
    f.bodies = {behindWall, inSight};
    eng::Physics2D::SyncTransforms();
    EXPECT_EQ(e->targetHuman(), inSight) << "in sight before a nearer one behind a wall";
    f.bodies = {behindWall};
    inSight->gameObject().SetActive(false);  // (standing on the line, it would hide the player)
    EXPECT_TRUE(isPlayer(e->targetHuman())) << "the far player in sight before the follower behind the wall";
    // With the player out of sight too (behind a wall of its own), the follower behind the wall is nearer.
    solidAt(player->position() + eng::Vec3{0, 120, 0}, static_cast<int>(ConstValue::GameLayer::Wall1F),
            {400, 20});
    eng::Physics2D::SyncTransforms();
    EXPECT_EQ(e->targetHuman(), behindWall) << "the nearest behind a wall";
    f.bodies = {};
    EXPECT_TRUE(isPlayer(e->targetHuman())) << "without followers the player";
}

}  // namespace

namespace {

TEST(EnemyPlay, APlayerInsideTheSearchCircleBehindAWallWakesItOnceTheLineIsClear) {
    Stage s;
    AbstractEnemy* e = s.enemy(1, 1);
    ASSERT_NE(e, nullptr);
    // A wall across the street between the enemy and where the player stands, inside the search range.
    eng::Transform* wall = solidAt(e->BodyAreaPos() + eng::Vec3{0, -120, 0},
                                   static_cast<int>(ConstValue::GameLayer::Wall1F), {750, 20});
    s.playerAt({375, 560});
    s.harness.Seconds(1.0);
    EXPECT_EQ(e->NowState(), AbstractEnemy::state::beforeAwake) << "no clear line to the player";
    wall->gameObject().SetActive(false);
    EXPECT_TRUE(s.harness.RunUntil([&] { return e->NowState() == AbstractEnemy::state::moving; }, 15))
        << "tested again within 0.3 s while the player stays inside";
}

}  // namespace

namespace {

TEST(EnemyPlay, AChaserWalksRoundAHouseOfTheFirstStageOnItsWaypoints) {
    Stage s;
    GameController& gc = s.controller();
    EnemyManager& reg = s.registry();
    // Section 2 of 1-1: a house from x 400 to the right edge, y 1649 to 1856, the player below it and the
    // zombie above: the way round is the house's left end, away from the player. The waypoint at that end
    // lies closer to the house than half the zombie's body, so the body reaches it still hanging over the
    // house's corner.
    const eng::Vec3 player{620, 1500, 0};
    const eng::Vec3 start{600, 1930, 0};
    s.playerAt(player);
    const int seq = reg.CreateEnemyByKeyAndPos(1, start);
    AbstractEnemy* e = reg.Find(2, seq);
    ASSERT_NE(e, nullptr);
    e->SearchedAction();
    auto* chase = dynamic_cast<MoveTrack*>(e->MoveAction());
    ASSERT_NE(chase, nullptr) << "the plain zombie chases";
    ASSERT_TRUE(gc.Detours() && gc.Detours()->IsDetouringPos(2, 1)) << "section 2 has its waypoints";
    bool detoured = false;
    float leftmost = 1e9f;
    bool insideHouse = false;
    s.harness.RunUntil(
        [&] {
            s.playerAt(player);
            const eng::Vec3 at = e->LocalPos();
            detoured = detoured || chase->DetouringPos().has_value();
            leftmost = std::min(leftmost, at.x);
            insideHouse = insideHouse || (at.x > 400 && at.y > 1649 && at.y < 1856);
            return at.y < 1649;
        },
        30 * 20);
    const eng::Vec3 end = e->LocalPos();
    EXPECT_TRUE(detoured) << "the house hid the player: a waypoint was taken";
    EXPECT_LT(leftmost, 400) << "round the house's left end";
    EXPECT_FALSE(insideHouse);
    EXPECT_LT(end.y, 1649) << "past the house, on the player's side (at " << end.x << ", " << end.y << ")";
    EXPECT_LT(eng::Vec2::Distance(eng::Vec2(end), eng::Vec2(player)),
              eng::Vec2::Distance(eng::Vec2(start), eng::Vec2(player)))
        << "closer to the player than where it started";
}

}  // namespace
