// Drawing order by height on every floor, and culling of objects far from the player.
#include <gtest/gtest.h>

#include "engine/render/Canvas.h"
#include "player/Player.h"
#include "tests/play/PlayTestSupport.h"

using play_test::BareStage;

TEST(DrawingOrder, StageSortTable) {
    BareStage stage;
    GameController& gc = *stage.gc;
    auto* low = stage.object("low", 100, 300);
    auto* high = stage.object("high", 100, 900);
    auto* left = stage.object("left", 50, 600);
    auto* right = stage.object("right", 400, 600);
    stage.playerAt(600, 200);
    struct {
        eng::Transform* a;
        eng::Transform* b;
        int sign;
    } cases[] = {{high, low, -1}, {low, high, 1}, {left, right, -1}, {right, left, 1}, {left, left, 0}};
    for (auto c : cases) {
        int r = gc.StageSort(*c.a, *c.b);
        EXPECT_EQ((r > 0) - (r < 0), c.sign) << c.a->gameObject().name << " vs " << c.b->gameObject().name;
    }
    // The dying player is drawn above everything on its floor, even the lowest object.
    Player player(0, 0);
    gc.PlayerData = &player;
    gc.startFlag = true;
    ASSERT_EQ(gc.NowGameStatus(), ConstValue::GameStatus::Hp0);
    EXPECT_GT(gc.StageSort(*stage.player, *low), 0);
    EXPECT_LT(gc.StageSort(*low, *stage.player), 0);
    EXPECT_LT(GameController::hpBarSort(*stage.player, *low), 0);
}

TEST(DrawingOrder, SortedEveryFrameIntoEvenCanvasOrders) {
    BareStage stage;
    GameController& gc = *stage.gc;
    stage.playerAt(600, 375);
    auto* playerCanvas = stage.player->gameObject().AddComponent<eng::Canvas>();
    gc.AddCanvasList(1, stage.player, playerCanvas);
    auto* a = stage.object("a", 100, 700);
    auto* b = stage.object("b", 300, 500);
    auto* c = stage.object("c", 200, 500);
    auto* d = stage.object("d", 50, 900, false);  // without a canvas of its own
    gc.controlDrawingOrder();
    // Higher first; equal heights left to right; the player by its height.
    std::vector<eng::Transform*> expected{d, a, stage.player, c, b};
    ASSERT_EQ(gc.stageSortList[1].size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(gc.stageSortList[1][i].Get(), expected[i]) << i;
        EXPECT_EQ(expected[i]->GetSiblingIndex(), static_cast<int>(i));
    }
    auto order = [](eng::Transform* t) { return t->gameObject().GetComponent<eng::Canvas>()->sortingOrder; };
    EXPECT_EQ(order(a), 2);
    EXPECT_EQ(order(stage.player), 4);
    EXPECT_EQ(order(c), 6);
    EXPECT_EQ(order(b), 8);
    EXPECT_EQ(a->gameObject().GetComponent<eng::Canvas>()->sortingLayerName, "ObjUnder");

    // The next frame follows the objects' moves.
    b->SetLocalPosition({300, 1000, 0});
    gc.controlDrawingOrder();
    EXPECT_EQ(order(b), 0);
    EXPECT_EQ(order(a), 4);
}

TEST(DrawingOrder, FloorsKeepTheirOwnOrderAndLayer) {
    BareStage stage(5, 2);
    GameController& gc = *stage.gc;
    auto* upper = play_test::makeRect("upper", stage.worlds[1], {10, 10}, {0.5f, 0}, {0, 0});
    upper->SetLocalPosition({10, 100, 0});
    auto* canvas = upper->gameObject().AddComponent<eng::Canvas>();
    gc.AddCanvasList(2, upper, canvas);
    gc.controlDrawingOrder();
    EXPECT_EQ(canvas->sortingLayerName, "ObjTop");
    EXPECT_EQ(canvas->sortingOrder, 0);
    // Moving to floor 1 re-parents it into the floor-1 world keeping its place on the screen.
    eng::Vec3 before = upper->position();
    gc.MoveFloorCanvasList(2, 1, upper);
    EXPECT_EQ(upper->parent(), stage.worlds[0]);
    EXPECT_NEAR(upper->position().y, before.y, 0.01f);
    EXPECT_EQ(canvas->sortingLayerName, "ObjUnder");
    EXPECT_TRUE(gc.stageSortList[2].empty());
    EXPECT_EQ(gc.stageSortList[1].size(), 1u);
}

TEST(DrawingOrder, CullingAtOneAndAHalfSections) {
    BareStage stage;
    GameController& gc = *stage.gc;
    const float S = gc.SceneSizeY();
    stage.playerAt(200);
    auto* near = stage.object("near", 100, 200 + 1.5f * S);
    auto* far = stage.object("far", 100, 201 + 1.5f * S);
    auto* bullet = stage.object("Bullet", 100, 200 + 3 * S);
    auto* off = stage.object("off", 100, 200 + 2 * S);
    off->gameObject().SetActive(false);
    auto* doomed = stage.object("doomed", 100, 200 + 2 * S);
    gc.controlObjActiveSelf();
    EXPECT_TRUE(near->gameObject().activeSelf());
    EXPECT_FALSE(far->gameObject().activeSelf());
    EXPECT_TRUE(gc.IsCulled(far));
    EXPECT_TRUE(bullet->gameObject().activeSelf());
    EXPECT_FALSE(gc.IsCulled(bullet));
    EXPECT_TRUE(gc.IsCulled(off));
    EXPECT_TRUE(gc.IsCulled(doomed));

    // A culled object destroyed meanwhile is dropped, not kept as a dangling entry.
    eng::GameObject::Destroy(&doomed->gameObject());
    stage.harness.Frames(1);
    gc.controlObjActiveSelf();
    EXPECT_EQ(gc.stageSortList[1].size(), 4u);

    // Coming back within range: active again when it was active before culling; off stays off.
    stage.playerAt(200 + 2 * S);
    gc.controlObjActiveSelf();
    EXPECT_TRUE(far->gameObject().activeSelf());
    EXPECT_FALSE(gc.IsCulled(far));
    EXPECT_FALSE(off->gameObject().activeSelf());
    EXPECT_FALSE(gc.IsCulled(off));
    EXPECT_TRUE(near->gameObject().activeSelf());
}
