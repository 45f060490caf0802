// The companions of the dumpling event on the tropical garden's first stage: the refusal and the dumpling,
// the monkey's sweeps, the bird's loop and bomb, a companion at 0 hit points, the dog's paused swing.
#include <gtest/gtest.h>

#include "enemies/AbstractEnemy.h"
#include "engine/scene/GameObject.h"
#include "play/GetItemEffects.h"
#include "player/BombServant.h"
#include "player/HammerServant.h"
#include "player/MachineGunServant.h"
#include "player/weapons/CreatedBomb.h"
#include "player/weapons/Explosion.h"
#include "tests/play/GameSceneHarness.h"
#include "tests/play/GimmickTestSupport.h"

namespace {
/// A companion row of area 5 stage 1 at x, in the first section just above the player.
template <class K>
K* makeServant(GameController& gc, int templateIndex, int sequenceNo, float x = 0.5f) {
    GimmickEntity row = play_test::gimmickRow(15, {x, 0.35f}, {x, 0.35f});
    row.AreaId = 5;
    row.StageId = 1;
    // The index picks the companion: 152 makes the dog, 151 the bird and 15 the monkey, as the
    // case table in the first test shows.
    row.TemplateIndex = templateIndex;
    // This number later marks the companion's attacks: the bird made with 102 is expected as the
    // attacker on its bomb and its blast.
    row.SequenceNo = sequenceNo;
    row.CanvasPattern = ConstValue::CanvasPattern::World;
    // The new companion is recognised by the list growing by exactly one, with the new entry at
    // the back. A row that adds nothing, or a companion of another class than K, gives nullptr, so
    // callers assert on the result before using it.
    const size_t before = gc.ServantList.size();
    gc.createGimmick(row);
    if (gc.ServantList.size() != before + 1) return nullptr;
    return dynamic_cast<K*>(gc.ServantList.back().Get());
}

// Makes a companion join by meeting both conditions before the tap: the event is on and one more
// dumpling is held. With either one missing the tap ends in a refusal. The resulting state is not
// checked here.
void recruit(GameController& gc, Servant& s) {
    gc.IsMomotaro = true;
    gc.KeyCount += 1;
    s.SwitchValue();
}
}  // namespace

TEST(Servants, WithoutADumplingEachSaysItsLineOnceAtATimeAndWithTwoOneJoinsAndOneIsLeft) {
    play_test::GameScene scene(5, 1);
    GameController& gc = scene.controller();
    gc.IsMomotaro = false;  // whatever the stage's own dumplings did: none held
    gc.KeyCount = 0;
    struct Case {
        int templateIndex;
        Servant::servantType type;
    } cases[] = {{152, Servant::servantType::Dog},
                 {151, Servant::servantType::Bird},
                 {15, Servant::servantType::Monkey}};
    std::vector<Servant*> made;
    for (const Case& c : cases) {
        // The size is read before the push, so the three get numbers 101, 102 and 103 at x 0.2,
        // 0.5 and 0.8.
        Servant* s = makeServant<Servant>(gc, c.templateIndex, 101 + static_cast<int>(made.size()),
                                          0.2f + 0.3f * static_cast<float>(made.size()));
        ASSERT_NE(s, nullptr) << c.templateIndex;
        EXPECT_EQ(s->imageType, c.type);
        made.push_back(s);
    }
    scene.harness.Frames(2);
    for (Servant* s : made) {
        SCOPED_TRACE(Servant::TypeName(s->imageType));
        s->SwitchValue();
        EXPECT_EQ(play_test::ShownText(gc), Servant::RefusalText(s->imageType));
        EXPECT_TRUE(s->isExecute);
        s->SwitchValue();  // while the line shows: nothing more is queued
        ASSERT_TRUE(gc.textController);
        EXPECT_EQ(gc.textController->TextDataList.size(), 1u) << "one line, not two";
        gc.OnClick_NextTextButton();
        scene.harness.Frames(2);
        play_test::CloseTexts(scene.harness, gc);
        EXPECT_EQ(play_test::ShownText(gc), "") << "one line, not two";
        EXPECT_FALSE(s->isExecute);
        // The cleared isExecute lets this tap through; a flag left set would silence the companion
        // for good.
        s->SwitchValue();  // after it closed it says it again
        EXPECT_EQ(play_test::ShownText(gc), Servant::RefusalText(s->imageType));
        play_test::CloseTexts(scene.harness, gc);
        // Refusals leave the state untouched, which is what lets the bird, made[1], still join
        // further down.
        EXPECT_EQ(s->nowState, GimmickCharacter::GimmickCharaState::BeforeSwitch);
    }
    // A dumpling held but the event not on (a key of another kind): still a refusal.
    gc.KeyCount = 2;
    made[1]->SwitchValue();
    EXPECT_EQ(gc.KeyCount, 2);
    play_test::CloseTexts(scene.harness, gc);
    // Only the event flag changes between the refused tap and this one, so the count going from 2
    // to 1 is the price of joining.
    gc.IsMomotaro = true;
    made[1]->SwitchValue();
    EXPECT_EQ(made[1]->nowState, GimmickCharacter::GimmickCharaState::AfterSwitch);
    EXPECT_EQ(gc.KeyCount, 1);
    EXPECT_FALSE(made[1]->touchArea) << "it takes no more taps";
    GetItemEffects* display = GetItemEffects::Of(gc);
    ASSERT_NE(display, nullptr);
    ASSERT_NE(display->kibidangoCount.Get(), nullptr);
    EXPECT_EQ(display->kibidangoCount->text, "× 1");
    EXPECT_TRUE(display->kibidangoCount->gameObject().activeInHierarchy());
    EXPECT_EQ(play_test::ShownText(gc), "") << "joining says nothing";
}

TEST(Servants, TheMonkeySweepsFiveTimesAboutThirtyAimsEachThenRestsFiveSecondsAndFightsOnAtZeroHp) {
    play_test::GameScene scene(5, 1);
    GameController& gc = scene.controller();
    auto* monkey = makeServant<MachineGunServant>(gc, 15, 101);
    ASSERT_NE(monkey, nullptr);
    recruit(gc, *monkey);
    // Far more damage than it has hit points: the value must stop at 0, and everything below then
    // runs with the monkey in that state.
    monkey->ChangeHp(-10000);
    EXPECT_EQ(monkey->nowHp, 0);
    scene.harness.Frames(1);  // the first sweep begins
    // AimCount is a running total, so each sweep is measured as a difference from the last
    // reading: a total going from 30 to 60 means 30 aims in that second.
    int last = monkey->AimCount();
    for (int sweep = 0; sweep < 5; ++sweep) {
        scene.harness.Seconds(1.0);
        const int aims = monkey->AimCount() - last;
        EXPECT_GE(aims, 27) << "sweep " << sweep;
        EXPECT_LE(aims, 32) << "sweep " << sweep;
        last = monkey->AimCount();
    }
    scene.harness.Frames(2);
    EXPECT_TRUE(monkey->IsResting());
    last = monkey->AimCount();
    // Together with the two frames above this stays just short of the five seconds of rest; the
    // next 0.5 s carries the clock past their end, and 0.3 s more leaves time for new aims.
    scene.harness.Seconds(4.8);
    EXPECT_EQ(monkey->AimCount(), last) << "no aim while resting";
    scene.harness.Seconds(0.5);
    EXPECT_FALSE(monkey->IsResting());
    scene.harness.Seconds(0.3);
    EXPECT_GT(monkey->AimCount(), last) << "the next burst, at 0 hit points";
    EXPECT_EQ(monkey->nowState, GimmickCharacter::GimmickCharaState::AfterSwitch);
}

TEST(Servants, TheBirdLoopsThroughItsFourCornersAndDropsItsFirstBombAtTheTopLeftCorner) {
    play_test::GameScene scene(5, 1);
    GameController& gc = scene.controller();
    auto* bird = makeServant<BombServant>(gc, 151, 102, 0.1f);
    ASSERT_NE(bird, nullptr);
    recruit(gc, *bird);
    // Seeded with the starting target, so five entries are the start plus four changes, one full
    // loop.
    std::vector<BombServant::movePattern> seen{bird->targetPoint};
    bool bombAtCorner = false;
    // The limit of 600 passes ends the loop for a bird that is stuck; the comparison of the whole
    // path then fails.
    for (int f = 0; f < 30 * 20 && seen.size() < 5; ++f) {
        scene.harness.Frames(1);
        if (bird->targetPoint != seen.back()) {
            seen.push_back(bird->targetPoint);
            // The target turns to the top right when the bird has reached the top left, so this is
            // the moment to look for the bomb.
            if (bird->targetPoint == BombServant::movePattern::rightTop) {
                scene.harness.Frames(1);
                auto bombs = eng::GameObject::FindObjectsOfType<CreatedBomb>();
                bombAtCorner = !bombs.empty();
                for (auto* b : bombs) EXPECT_EQ(b->attackChara, 102) << "the bird's bomb";
                // Targets are not recorded during this wait, so it must stay shorter than the bird
                // needs to pass two corners, or one would be missing from the path.
                scene.harness.Seconds(0.6);  // it falls, lies and goes off
                auto blasts = eng::GameObject::FindObjectsOfType<Explosion>();
                EXPECT_FALSE(blasts.empty());
                for (auto* e : blasts) EXPECT_EQ(e->AttackChara(), 102) << "the kill counts for the bird";
            }
        }
    }
    using M = BombServant::movePattern;
    EXPECT_EQ(seen, (std::vector<M>{M::leftBottom, M::leftTop, M::rightTop, M::rightBottom, M::leftBottom}));
    EXPECT_TRUE(bombAtCorner) << "the first bomb drops at once";
}

TEST(Servants, TheDogsSwingStopsWithThePause) {
    play_test::GameScene scene(5, 1);
    GameController& gc = scene.controller();
    auto* dog = makeServant<HammerServant>(gc, 152, 103);
    ASSERT_NE(dog, nullptr);
    ASSERT_NE(dog->swingHammer.Get(), nullptr);
    recruit(gc, *dog);
    dog->equipWeapon->Use(103, eng::Vec3{0, 1, 0});
    // IsHammerDefaultPos reads true while the hammer is out and false once it is put away; the
    // checks below and in the next test rely on that sense.
    EXPECT_TRUE(dog->swingHammer->IsHammerDefaultPos());
    dog->equipWeapon->Use(103, eng::Vec3{1, 0, 0});  // still out: nothing
    gc.pause(true);
    // Twice the 750 ms of the swing, so a timer that ignored the pause would have put the hammer
    // away by now.
    scene.harness.Seconds(1.5);
    EXPECT_TRUE(dog->swingHammer->IsHammerDefaultPos()) << "the swing waits for the resume";
    gc.restart();
    scene.harness.Seconds(1.0);
    EXPECT_FALSE(dog->swingHammer->IsHammerDefaultPos()) << "put away 750 ms after the swing";
}

TEST(Servants, TheDogChargesAnEnemyWithinItsReturnDistanceAndFollowsThePlayerPastIt) {
    play_test::GameScene scene(5, 1);
    GameController& gc = scene.controller();
    auto* dog = makeServant<HammerServant>(gc, 152, 103);
    ASSERT_NE(dog, nullptr);
    recruit(gc, *dog);
    ASSERT_TRUE(gc.EnemyMgr && gc.PlayerRect);
    // Only the enemies made here: the stage's own are taken away.
    for (AbstractEnemy* e : eng::GameObject::FindObjectsOfType<AbstractEnemy>())
        eng::GameObject::Destroy(&e->gameObject());
    scene.harness.Frames(1);
    const float section = gc.SceneSizeY();
    // An enemy 0.5 section heights above the dog: beyond 0.45, so the dog keeps to the player.
    const eng::Vec3 dogAt = dog->parent()->localPosition();
    const int far = gc.EnemyMgr->CreateEnemyByKeyAndPos(0, dogAt + eng::Vec3{0, section * 0.5f, 0});
    ASSERT_NE(far, 0) << "made (its number counts down from -1)";
    scene.harness.Seconds(0.4);
    EXPECT_FALSE(dog->holdDirection) << "no charge at an enemy beyond its reach";
    // The enemy stands straight above, so only the upward way counts; 40 units leave room for
    // small moves while following the player.
    EXPECT_LT(dog->parent()->localPosition().y - dogAt.y, 40) << "it does not run at it either";
    EXPECT_FALSE(dog->swingHammer->IsHammerDefaultPos());
    // One 100 units from it: the dog runs at it and swings once it is within its contact distance.
    gc.EnemyMgr->CreateEnemyByKeyAndPos(0, dog->parent()->localPosition() + eng::Vec3{100, 0, 0});
    bool swung = false;
    // Checked on every frame because the hammer is out only briefly; a single look after 60 frames
    // could miss the swing.
    for (int f = 0; f < 60 && !swung; ++f) {
        scene.harness.Frames(1);
        swung = dog->swingHammer->IsHammerDefaultPos();
    }
    EXPECT_TRUE(swung) << "the dog charged and swung";
}
