// The tropical garden's stage objects on its own stages: the hiding tree's peeking and its one follower, the
// talker's groups and its gift, the fire whose human has nothing to say, the floating peach, the decoy and
// the background figures.
#include <gtest/gtest.h>

#include <cmath>

#include "core/DbListParsers.h"
#include "engine/core/Random.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "gimmicks/BgZombies.h"
#include "gimmicks/DummyOtariidae.h"
#include "gimmicks/FallTree.h"
#include "gimmicks/GimmickTree.h"
#include "gimmicks/MomoTaroStart.h"
#include "gimmicks/ObstacleFireRescueZadova.h"
#include "gimmicks/PopItem.h"
#include "gimmicks/TalkInfinite.h"
#include "gimmicks/ZadovaTree.h"
#include "player/Player.h"
#include "player/PlayerParts.h"
#include "player/ZadovaManager.h"
#include "tests/play/GameSceneHarness.h"
#include "tests/play/GimmickTestSupport.h"

namespace {
// The same point goes in twice, so the row starts as a point and not an area. A test that needs an
// area widens SceneAnchorMaxX and SceneAnchorMaxY on the returned row, as the fire test does.
GimmickEntity rowOf(int kind, int area, int stage, const std::string& list, eng::Vec2 at = {0.5f, 0.4f},
                    ConstValue::CanvasPattern pattern = ConstValue::CanvasPattern::BackGround) {
    GimmickEntity row = play_test::gimmickRow(kind, at, at, list);
    row.AreaId = area;
    row.StageId = stage;
    row.CanvasPattern = pattern;
    return row;
}

/// The newest object of a kind (made by the last createGimmick).
template <class T>
T* made(const std::vector<T*>& before) {
    // Compares pointers with the list taken earlier, so that list has to be read again right
    // before each createGimmick. With an older list an object from a previous call would also
    // count as new. The result is null when the call made nothing of this kind, so callers assert
    // on it first.
    for (T* t : eng::GameObject::FindObjectsOfType<T>())
        if (std::find(before.begin(), before.end(), t) == before.end()) return t;
    return nullptr;
}
}  // namespace

// Follows one tree through a whole peeking cycle and then through two shakes. The follower enters
// the stage's rescue total when the tree is made and enters ZadovaList when it falls. The two
// numbers are therefore checked at different moments.
TEST(HidingTree, PeeksHideAppearPerfectHideAndTwoShakesReleaseOneFollowerCountedBeforeItFalls) {
    play_test::GameScene scene(5, 2);
    GameController& gc = scene.controller();
    auto* followers = dynamic_cast<ZadovaManager*>(gc.Followers());
    ASSERT_NE(followers, nullptr);
    // Both counts are read before the tree exists, because the stage may bring followers of its
    // own. Everything below is stated relative to them.
    const int total = followers->GetRescueMaxCount();
    const size_t living = followers->ZadovaList.size();
    auto before = eng::GameObject::FindObjectsOfType<ZadovaTree>();
    gc.createGimmick(rowOf(9, 5, 2, "16/2", {0.5f, 0.6f}, ConstValue::CanvasPattern::World));
    ZadovaTree* tree = made(before);
    ASSERT_NE(tree, nullptr);
    // The same total + 1 is expected again after the shakes. If the falling follower were counted
    // a second time, that later check would see total + 2.
    EXPECT_EQ(followers->GetRescueMaxCount(), total + 1) << "counted from the start";

    using S = ZadovaTree::hideStatus;
    struct Step {
        float wait;
        S status;
        float distance;
    } steps[] = {
        {2.4f, S::hide, -50}, {0.5f, S::appear, 50}, {2.9f, S::perfectHide, -50}, {2.9f, S::hide, 0}};
    // Each wait starts where the last one ended, so the states are read 2.4, 2.9, 5.8 and 8.7
    // seconds after the tree was made. Changing one wait moves all the later readings.
    for (const Step& s : steps) {
        scene.harness.Seconds(s.wait);
        EXPECT_EQ(tree->status, s.status) << s.wait;
        EXPECT_FLOAT_EQ(tree->PeekDistance(), s.distance) << s.wait;
    }
    eng::Handle<ZadovaTree> handle(tree);
    // The pause after this shake matters: ShakeCount has to reach 2, which shows that the second
    // call was taken as a shake of its own. Only then does the single follower below prove that
    // the second shake released nobody.
    tree->SwitchValue();
    scene.harness.Seconds(1.2);
    tree->SwitchValue();  // a second shake once the first is over
    EXPECT_EQ(tree->ShakeCount(), 2);
    scene.harness.Seconds(1.5);
    EXPECT_EQ(followers->ZadovaList.size(), living + 1) << "one follower for two shakes";
    EXPECT_EQ(followers->GetRescueMaxCount(), total + 1) << "the stage's total does not grow";
    EXPECT_EQ(followers->GimmickCreateZadovaCount, 0);
    // The follower stands inside the stage on floor 1, at the tree's foot.
    const GimmickEntity row = tree->FollowerRow();
    // FollowerRow gives the place worked out for the follower. The bounds keep it in section 1 or
    // higher, not under that section's lower edge, and at least 0.05 of the width away from either
    // side.
    EXPECT_EQ(row.FloorId, 1);
    EXPECT_GE(row.SceneId, 1);
    EXPECT_GE(row.SceneAnchorMinY, 0);
    EXPECT_GE(row.SceneAnchorMinX, 0.05f);
    EXPECT_LE(row.SceneAnchorMinX, 0.95f);
}

// The tree stands at 0.99 of the width and 0.02 of the height, where a follower put at its foot
// could land outside on both axes. The row has to stay in section 1 with y not negative, and x has
// to come back from 0.99 to 0.95 or less. No shake is needed, since the row can be asked of the
// tree directly.
TEST(HidingTree, AtTheStagesBottomEdgeItsFollowerStaysInsideTheStage) {
    play_test::GameScene scene(5, 2);
    GameController& gc = scene.controller();
    auto before = eng::GameObject::FindObjectsOfType<ZadovaTree>();
    gc.createGimmick(rowOf(9, 5, 2, "16/2", {0.99f, 0.02f}, ConstValue::CanvasPattern::World));
    ZadovaTree* tree = made(before);
    ASSERT_NE(tree, nullptr);
    const GimmickEntity row = tree->FollowerRow();
    EXPECT_EQ(row.SceneId, 1);
    EXPECT_GE(row.SceneAnchorMinY, 0) << "not below the first section";
    EXPECT_LE(row.SceneAnchorMinX, 0.95f) << "not beyond the right edge";
}

// Both talkers are made before either is tapped, so each decides on the rare item while the save
// still says it was not given. The second one must then notice, when it hands over its gift, that
// the first has been quicker.
TEST(Talker, ShowsGroupsZeroOneTwoTwoTwoAndOfTwoTalkersOnlyTheFirstGivesTheRareItem) {
    play_test::GameScene scene(5, 1);
    GameController& gc = scene.controller();
    AppData& app = scene.app();
    // A precondition of the whole test: with the rare item already marked in the save, the two
    // rareFlag checks below would have no ground.
    ASSERT_FALSE(app.SaveData().IsGetRareItem(5, 1));
    PopItemEntity pool;
    pool.PopItemId = {22, 5};  // the rare peach first; a draw gives the apple
    // The weights belong to the ids at the same index, so item 22 has 0 and item 5 has 100. A draw
    // from this pool gives item 5 whatever the random number, and item 22 can only come by the
    // rare way.
    pool.Probability = {0, 100};
    gc.PopItemList[0] = {pool};
    auto before = eng::GameObject::FindObjectsOfType<TalkInfinite>();
    gc.createGimmick(rowOf(27, 5, 1, "4/501,5/2,13/1"));
    TalkInfinite* first = made(before);
    // Read again so that the first talker is in the list; otherwise made could hand it back as the
    // second.
    before = eng::GameObject::FindObjectsOfType<TalkInfinite>();
    gc.createGimmick(rowOf(27, 5, 1, "4/501,5/3,13/1", {0.3f, 0.4f}));
    TalkInfinite* second = made(before);
    ASSERT_TRUE(first && second);
    EXPECT_TRUE(first->rareFlag && second->rareFlag) << "both chose the rare item before either gave it";

    std::vector<int> groups;
    std::vector<std::string> gifts;
    for (int tap = 0; tap < 5; ++tap) {
        // The index is noted before the tap, so the five readings are the groups that the five
        // taps show. After 0 and 1 the talker stays on group 2 and repeats it.
        groups.push_back(first->serifIndex);
        first->SwitchValue();
        EXPECT_NE(play_test::ShownText(gc), "");
        gc.OnClick_NextTextButton();  // to the end of the group: the close hands over the gift
        // Presses on until the talker reports that it has finished. The limit of 10 keeps a talker
        // that never finishes from hanging the test; it would fail at the checks instead.
        for (int i = 0; i < 10 && first->executeFlag; ++i) {
            gc.OnClick_NextTextButton();
            scene.harness.Frames(1);
        }
        // Only the first tap's gift is kept. It is read before CloseTexts, which would take the
        // message away.
        if (tap == 0) gifts.push_back(play_test::ShownText(gc));
        play_test::CloseTexts(scene.harness, gc);
    }
    EXPECT_EQ(groups, (std::vector<int>{0, 1, 2, 2, 2}));
    EXPECT_TRUE(app.SaveData().IsGetRareItem(5, 1));
    // This talker still carries the rareFlag it got when it was made, but the save now marks the
    // item as given. It has to fall back on the draw, which with weights 0 and 100 gives the
    // apple.
    second->SwitchValue();
    for (int i = 0; i < 10 && second->executeFlag; ++i) {
        gc.OnClick_NextTextButton();
        scene.harness.Frames(1);
    }
    gifts.push_back(play_test::ShownText(gc));
    play_test::CloseTexts(scene.harness, gc);
    ASSERT_EQ(gifts.size(), 2u);
    EXPECT_NE(gifts[0].find("桃"), std::string::npos) << gifts[0];
    EXPECT_EQ(gifts[1].find("桃"), std::string::npos) << "the rare item once: " << gifts[1];
    EXPECT_NE(gifts[1].find("林檎"), std::string::npos) << gifts[1];
}

// The first half compares two humans whose rows differ in the speech entry 4/502 alone, so the
// balloon can depend on nothing else in the row. The second half puts one fire out and follows the
// human into the player's group.
TEST(FireRescue, AHumanWithoutASpeechShowsNoBalloonOneWithASpeechCallsForHelpAndPutOutItsHumanJoins) {
    play_test::GameScene scene(5, 3);
    GameController& gc = scene.controller();
    GimmickEntity quiet = rowOf(2, 5, 3, "3/0,16/3", {0.5f, 0.5f}, ConstValue::CanvasPattern::World);
    GimmickEntity calling = rowOf(2, 5, 3, "3/0,4/502,16/3", {0.5f, 0.5f}, ConstValue::CanvasPattern::World);
    // The fire names its human by a number counted from 1 in this list: 14/1 is the quiet row and
    // 14/2 the calling one. The list has to be in place before the fires are made.
    gc.GimmickList[0] = {quiet, calling};
    struct Case {
        int row;
        bool balloon;
    } cases[] = {{1, false}, {2, true}};
    for (const Case& c : cases) {
        auto before = eng::GameObject::FindObjectsOfType<ObstacleFireRescueZadova>();
        GimmickEntity fire = rowOf(19, 5, 3, "14/" + std::to_string(c.row), {0.3f, 0.3f});
        // Turns the point into an area from 0.3 to 0.6 across and from 0.3 to 0.35 up.
        fire.SceneAnchorMaxX = 0.6f;
        fire.SceneAnchorMaxY = 0.35f;
        gc.createGimmick(fire);
        ObstacleFireRescueZadova* f = made(before);
        ASSERT_NE(f, nullptr);
        scene.harness.Frames(2);
        EXPECT_EQ(f->IsBalloonShown(), c.balloon) << c.row;
    }
    // Put out, the human walks out and joins at once; the fire's place becomes a wall.
    auto fires = eng::GameObject::FindObjectsOfType<ObstacleFireRescueZadova>();
    // Both fires of the loop still stand, and either would do here: their humans differ only in
    // the speech, and nothing below asks about the balloon.
    ObstacleFireRescueZadova* fire = fires.back();
    ASSERT_TRUE(gc.Followers() && gc.PlayerRect);
    const int rescued = gc.Followers()->RescueCount();
    // Puts the player 150 units below the fire before the tap. IsExtinguishing is asserted
    // straight after the tap, with no frame run in between, so the work has to start at once.
    gc.PlayerRect->SetLocalPosition(fire->transform().localPosition() + eng::Vec3{0, -150, 0});
    gc.KeyCount = 1;
    fire->SwitchValue();
    ASSERT_TRUE(fire->IsExtinguishing());
    scene.harness.Seconds(3.0);
    EXPECT_EQ(gc.Followers()->RescueCount(), rescued + 1);
    EXPECT_EQ(fire->gameObject().layer(), static_cast<int>(ConstValue::GameLayer::Wall1F));
    // The rescue must not leave the game in another state, such as one that waits for the player.
    EXPECT_EQ(gc.NowGameStatus(), ConstValue::GameStatus::Playing);
}

// Covers when a peach appears, then the ways of taking it: a direct trigger while paused, a tap, a
// repeated trigger and a physical contact. Time is simulated by moving the saved moment of the
// last peach back, not by waiting.
TEST(Peach, FloatsOnlyFromAFillOfNinetyPercentWithAKeyItemAndIsTakenOnceNotWhilePaused) {
    play_test::GameScene scene(5, 3);
    GameController& gc = scene.controller();
    SaveData& save = scene.app().SaveData();
    struct Case {
        double minutesAgo;
        int keys;
        bool floats;
    } cases[] = {{648.5, 1, true}, {640.0, 1, false}, {720.0, 0, false}};
    // The limit lies at 90 percent of 720 minutes, which is 648. So 648.5 minutes is just enough,
    // 640 is about 89 percent and too little, and a full 720 still gives no peach without a key.
    for (const Case& c : cases) {
        // The save holds milliseconds. The product is formed as a double before the cast, so the
        // half minute of 648.5 survives: 38,910,000 ms.
        save.SetLastMomotaro(Timer::Now() - static_cast<int64_t>(c.minutesAgo * 60000));
        gc.KeyCount = c.keys;
        auto before = eng::GameObject::FindObjectsOfType<MomoTaroStart>();
        gc.createGimmick(rowOf(47, 5, 3, ""));
        MomoTaroStart* start = made(before);
        ASSERT_NE(start, nullptr);
        // Read with no frame run since createGimmick, so the saved time and KeyCount must be set
        // before the object is made.
        EXPECT_EQ(static_cast<bool>(start->peach), c.floats) << c.minutesAgo << " min, " << c.keys << " keys";
    }
    save.SetLastMomotaro(Timer::Now() - 720 * 60000);
    gc.KeyCount = 1;
    auto before = eng::GameObject::FindObjectsOfType<MomoTaroStart>();
    gc.createGimmick(rowOf(47, 5, 3, ""));
    MomoTaroStart* start = made(before);
    ASSERT_TRUE(start && start->peach);
    scene.harness.Frames(10);
    // The sum is above 0 if index has moved on or if x has left -300. Either one counts as
    // movement, so the check doesn't depend on how far the peach got in ten frames.
    EXPECT_GT(start->index + static_cast<int>(start->peach->anchoredPosition.x != -300), 0) << "it floats";
    gc.pause(true);
    start->TriggerAction();  // a touch while paused
    ASSERT_TRUE(start->peach) << "not taken while paused";
    gc.restart();
    scene.harness.Frames(1);
    // The tap goes through the component on the peach's own object, while the touch above calls
    // the start object directly. Both ways have to end in the same taking.
    auto* tap = start->peach->gameObject().GetComponent<MomoTaroPeach>();
    ASSERT_NE(tap, nullptr);
    tap->SwitchValue();
    EXPECT_FALSE(start->peach) << "taken by the tap";
    EXPECT_NE(play_test::ShownText(gc), "") << "its message";
    play_test::CloseTexts(scene.harness, gc);
    // The first message was closed before this call, so an empty text shows that nothing was given
    // again and not that an old message was overlooked.
    start->TriggerAction();  // once only
    EXPECT_EQ(play_test::ShownText(gc), "");

    // A second peach, touched: the player's body is set on it and the contact takes it.
    before = eng::GameObject::FindObjectsOfType<MomoTaroStart>();
    // The saved time and KeyCount are not set again here. The assert on the second peach therefore
    // also shows that taking the first one left both sufficient.
    gc.createGimmick(rowOf(47, 5, 3, ""));
    MomoTaroStart* touched = made(before);
    ASSERT_TRUE(touched && touched->peach);
    scene.harness.Frames(2);
    ASSERT_TRUE(gc.PlayerData && gc.PlayerData->Parts() && gc.PlayerData->Parts()->PlayerRigidbody);
    eng::Rigidbody2D* body = gc.PlayerData->Parts()->PlayerRigidbody.Get();
    // The start object may be gone once its peach is taken, so the loop goes through a handle. A
    // dead handle and an empty peach both count as taken.
    eng::Handle<MomoTaroStart> handle(touched);
    ASSERT_TRUE(scene.harness.RunUntil(
        [&] {
            MomoTaroStart* t = handle.Get();
            if (!t || !t->peach) return true;
            // The peach keeps floating, so its place is read anew on each try. The body is moved
            // through the physics engine so that a real contact can arise; the test itself never
            // calls TriggerAction here.
            const eng::Vec3 at = t->peach->position();
            body->MovePosition({at.x, at.y});
            return false;
        },
        60))
        << "taken by the touch";
    EXPECT_NE(play_test::ShownText(gc), "") << "its message";
}

// Runs the same bite twice, once with health to spare and once with 5 points left. The first shows
// the full sequence of lock, damage, line and throw-back; the second shows that death cuts it
// short after the damage.
TEST(Decoy, ThrowsBackWithItsLineAndGivesTheBodyBackButALethalBiteSkipsTheThrowBack) {
    play_test::GameScene scene(8, 1);
    GameController& gc = scene.controller();
    Player* player = gc.PlayerData;
    ASSERT_NE(player, nullptr);
    PlayerParts* parts = player->Parts();
    ASSERT_TRUE(parts && parts->PlayerBodyCollider);
    auto before = eng::GameObject::FindObjectsOfType<DummyOtariidae>();
    gc.createGimmick(rowOf(44, 8, 1, "5/1", {0.5f, 0.3f}));
    DummyOtariidae* decoy = made(before);
    ASSERT_NE(decoy, nullptr);
    const float hp = player->NowHp;
    decoy->SwitchValue();
    // The controls are locked from the tap on and must be free again when the animation is over,
    // one second later.
    EXPECT_TRUE(player->IsNoOperation);
    scene.harness.Seconds(1.0);  // the anger animation ends
    EXPECT_FALSE(player->IsNoOperation);
    EXPECT_LT(player->NowHp, hp);
    EXPECT_EQ(play_test::ShownText(gc), DummyOtariidae::AngryText);
    scene.harness.Seconds(0.5);
    EXPECT_TRUE(parts->PlayerBodyCollider->enabled()) << "the body is given back after the throw-back";
    play_test::CloseTexts(scene.harness, gc);
    // The decoy can be used again only after its line was closed, so this check has to follow
    // CloseTexts.
    EXPECT_FALSE(decoy->isExecute);

    scene.harness.Seconds(3.0);  // no longer invulnerable after the first bite
    player->NowHp = 5;
    decoy->SwitchValue();
    // Called by hand instead of waiting a second, so the damage can be checked on the next line
    // without any frame in between.
    decoy->EndAnime();  // the end of the anger animation
    EXPECT_LE(player->NowHp, 0);
    scene.harness.Frames(2);
    EXPECT_NE(play_test::ShownText(gc), DummyOtariidae::AngryText) << "no throw-back and no line";
    EXPECT_TRUE(decoy->isExecute) << "it stays switched off";
}

// Needs no game scene: one root, one figure and a component with its fields set by hand are enough
// to watch the bobbing frame by frame.
TEST(BackgroundFigures, FourBobStepsThenRestAndAnEmptyListHidesThem) {
    eng::HeadlessHarness harness(ZOMBIE_TEST_ASSETS);
    eng::RectTransform* rootRect = play_test::makeRect("BGZombies", nullptr, {720, 200});
    eng::RectTransform* figureRect = play_test::makeRect("Figure", rootRect, {110, 140});
    auto* figures = rootRect->gameObject().AddComponent<BgZombies>();
    eng::GameObject* figure = &figureRect->gameObject();
    auto* image = figure->AddComponent<eng::Image>();
    figures->imageList = {image};
    // Four steps of 200 ms take about 0.8 seconds. The rest of 3000 ms that follows is longer than
    // what remains of the 40 watched frames, so no fifth step can show up in the list.
    figures->maxCount = 4;
    figures->shakeInterval = 200;
    figures->stopInterval = 3000;
    figures->Init({1});
    figures->timerList[0] = Timer(Timer::Now(), 200);  // in step from now on
    std::vector<float> anchors;
    for (int f = 0; f < 40; ++f) {
        const float was = figure->rectTransform()->anchorMin.y;
        harness.Frames(1);
        const float now = figure->rectTransform()->anchorMin.y;
        // A height is recorded when it changes, so one held over several frames counts once. The
        // second half catches a figure that already stood at 0.525 when watching began, which
        // would show no change; it can act only while the list is empty.
        if (now != was || (f > 0 && anchors.empty() && now == 0.525f)) anchors.push_back(now);
    }
    EXPECT_EQ(anchors, (std::vector<float>{0.525f, 0.5f, 0.525f, 0.5f}));
    // The timer's interval has gone from the 200 ms of a step to the 3000 ms of the pause.
    EXPECT_EQ(figures->timerList[0].ElapMilliseconds, 3000) << "resting";

    figures->Init({});
    EXPECT_FALSE(figure->activeSelf()) << "nothing to show";
}

// Feeds each kind of object a number that leads nowhere. The object must still be made, must leave
// the follower total alone and must not disturb the running game.
TEST(TreesAndTalkers, RowsNamingMissingRowsAreReportedAndTheStageGoesOn) {
    play_test::GameScene scene(5, 1);
    GameController& gc = scene.controller();
    IZadovaManager* followers = gc.Followers();
    ASSERT_NE(followers, nullptr);
    const int total = followers->GetRescueMaxCount();
    // A hiding tree whose follower number names no m_zadova row: a plain tree that counts nobody.
    auto trees = eng::GameObject::FindObjectsOfType<ZadovaTree>();
    gc.createGimmick(rowOf(9, 5, 1, "16/99", {0.5f, 0.6f}, ConstValue::CanvasPattern::World));
    ZadovaTree* tree = made(trees);
    ASSERT_NE(tree, nullptr);
    // Shaking is the moment when a follower would fall, so the total is compared after the shake
    // and not just after the tree was made.
    tree->SwitchValue();
    scene.harness.Seconds(1.5);
    EXPECT_EQ(followers->GetRescueMaxCount(), total);
    // A fire whose follower row (14/9) is not in section 0: a plain fire.
    auto fires = eng::GameObject::FindObjectsOfType<ObstacleFireRescueZadova>();
    gc.createGimmick(rowOf(19, 5, 1, "14/9", {0.3f, 0.3f}));
    ASSERT_NE(made(fires), nullptr);
    EXPECT_EQ(followers->GetRescueMaxCount(), total);
    // Talkers whose speech (4/9999) or gift row (13/9) is missing: silent, and no gift.
    struct Case {
        const char* list;
        bool speaks;
    } cases[] = {{"4/9999,5/2", false}, {"4/501,5/2,13/9", true}};
    for (const Case& c : cases) {
        auto talkers = eng::GameObject::FindObjectsOfType<TalkInfinite>();
        gc.createGimmick(rowOf(27, 5, 1, c.list));
        TalkInfinite* t = made(talkers);
        ASSERT_NE(t, nullptr) << c.list;
        // Empty for two different reasons: the first list has no gift entry at all, the second
        // names row 9, which is not there.
        EXPECT_FALSE(t->getItemId) << c.list;
        t->SwitchValue();
        EXPECT_EQ(play_test::ShownText(gc) != "", c.speaks) << c.list;
        play_test::CloseTexts(scene.harness, gc);
    }
    EXPECT_EQ(gc.NowGameStatus(), ConstValue::GameStatus::Playing);
}

// A fruit tree standing in a wall that fills the stage, its fruits flattened to no height (so a step down
// of 5 x their scale moves nothing): no drop point below a fruit is ever clear, the search gives up after
// its steps, and one shake drops at most four fruits whatever the draws.
TEST(FruitTree, InAWallEverywhereAShakeEndsWithAtMostFourDropsEachPlacedAfterABoundedSearch) {
    play_test::GameScene scene(5, 1);
    GameController& gc = scene.controller();
    // A box of one million units around the world's origin reaches 500,000 units each way, so
    // every drop point that the search tries lies inside it.
    auto* wall = eng::GameObject::Create("Wall", gc.StageRectWorldList[0].Get(), true);
    wall->SetLayer(static_cast<int>(ConstValue::GameLayer::Wall1F));
    wall->transform().SetPosition({0, 0, 0});
    wall->AddComponent<eng::BoxCollider2D>()->SetSize({1e6f, 1e6f});
    for (uint64_t seed : {1u, 2u, 3u, 4u, 5u, 6u}) {
        // Seeded before the tree is made, so that both its fruits and the draws of the shake
        // repeat from run to run. Six seeds give six different sets of draws.
        eng::Random::Seed(seed);
        auto before = eng::GameObject::FindObjectsOfType<GimmickTree>();
        gc.createGimmick(rowOf(6, 5, 1, "6/2", {0.5f, 0.5f}, ConstValue::CanvasPattern::World));
        GimmickTree* tree = made(before);
        ASSERT_NE(tree, nullptr);
        for (auto& fruit : tree->fruitImageList) fruit->transform().SetLocalScale({1, 0, 1});
        const int hanging = tree->FruitCount();
        // Without this the upper bound below could hold merely because the tree had too few fruits
        // to break it.
        ASSERT_GT(hanging, GimmickTree::MAX_DROPS) << "more fruits than one shake may drop";
        // Items dropped under earlier seeds are still lying about, so the new ones are counted as
        // a difference.
        const size_t items = eng::GameObject::FindObjectsOfType<PopItem>().size();
        tree->SwitchValue();
        scene.harness.Seconds(0.5);
        const int dropped = hanging - tree->FruitCount();
        EXPECT_GE(dropped, 1) << "the first fruit always falls; seed " << seed;
        EXPECT_LE(dropped, GimmickTree::MAX_DROPS) << seed;
        // Each fruit that left the tree must have become exactly one item, even though no clear
        // place was found for it.
        EXPECT_EQ(eng::GameObject::FindObjectsOfType<PopItem>().size(), items + static_cast<size_t>(dropped))
            << seed;
    }
}

// The two shapes differ in their greatest height. The upright line reaches 60 and can be stretched
// in proportion; the flat one has height 0, where a division by the height would give infinity or
// NaN.
TEST(FallingTree, FallsOnceItsTicksHaveRunReleasingOneEnemyPerKeyAndATrunkColliderAtItsFootDividesNothing) {
    play_test::GameScene scene(5, 2);
    GameController& gc = scene.controller();
    struct Case {
        std::vector<eng::Vec2> points;
        bool stretches;
    } cases[] = {{{{0, 0}, {0, 60}}, true}, {{{-20, 0}, {20, 0}}, false}};
    for (const Case& c : cases) {
        auto before = eng::GameObject::FindObjectsOfType<FallTree>();
        gc.createGimmick(rowOf(7, 5, 2, "8/0,9/1,3/0,3/0", {0.5f, 0.5f}));
        FallTree* tree = made(before);
        ASSERT_NE(tree, nullptr);
        ASSERT_TRUE(tree->Collider);
        // The tree took its default points from its own collider when it was made. All three
        // values are replaced together, since the stretching works from the stored points and
        // their maximum: 60 for the first case, 0 for the second.
        tree->Collider->SetPoints(c.points);
        tree->defaultPoints = c.points;
        tree->defaultPointsMaxY = 0;
        for (const auto& p : c.points) tree->defaultPointsMaxY = std::max(tree->defaultPointsMaxY, p.y);
        // The tree has three figures, but the list in its row has two 3/0 entries, so only two of
        // them have an enemy to release.
        EXPECT_EQ(tree->EnemyImageRectList.size(), 3u);
        scene.harness.Seconds(3.0);  // no ticks to wait for: it falls as soon as play runs
        EXPECT_TRUE(tree->IsFalling());
        EXPECT_NEAR(tree->Lean(), 90, 1);
        EXPECT_TRUE(tree->createEnemyFlag);
        int shown = 0;
        for (auto& f : tree->EnemyImageRectList) shown += f && f->gameObject().activeSelf();
        EXPECT_EQ(shown, 0) << "the two figures jumped off; the third was never shown";
        // An infinite or undefined height from a division by 0 would be caught here, in both
        // cases.
        for (const auto& p : tree->Collider->points()) EXPECT_TRUE(std::isfinite(p.y));
        if (c.stretches) {
            EXPECT_GT(tree->Collider->points().back().y, 60) << "over the whole lying tree";
        }
    }
}
