// Stage coordinates, the creation of rows one section ahead of the player, scrolling by scroll type and the
// section changes with their pop timers.
#include <gtest/gtest.h>

#include "core/AppData.h"
#include "enemies/EnemyManager.h"
#include "engine/core/Log.h"
#include "gimmicks/PartsManager.h"
#include "play/PlaySeams.h"
#include "tests/play/PlayTestSupport.h"

using play_test::BareStage;

TEST(StageLayout, CoordinateFunctions) {
    BareStage stage;
    GameController& gc = *stage.gc;
    ASSERT_FLOAT_EQ(gc.SceneSizeY(), 1034);
    EXPECT_EQ(gc.GetPos(0.5f, 0.25f, 2), eng::Vec3(375, 1.25f * 1034 + 150, 0));
    EXPECT_EQ(gc.GetPos(0, 0, 1), eng::Vec3(0, 150, 0));
    EXPECT_EQ(gc.GetPos(1, 1, 1), eng::Vec3(750, 1184, 0));
    struct {
        float y;
        int section;
    } ids[] = {{150, 1}, {149, 0}, {-1000, -1}, {1183.9f, 1}, {1184, 2}, {150 + 4 * 1034, 5}};
    for (auto c : ids) EXPECT_EQ(gc.GetNowPosSceneId({0, c.y, 0}), c.section) << c.y;

    stage.playerAt(150 + 0.5f * 1034);
    EXPECT_FLOAT_EQ(gc.GetPlayerYByScenePos(), 0.5f);
    gc.NowScene = 2;
    EXPECT_FLOAT_EQ(gc.GetPlayerYByScenePos(), -0.5f);
    stage.playerAt(150 + 1.25f * 1034);
    EXPECT_FLOAT_EQ(gc.GetPlayerYByScenePos(), 0.25f);
    EXPECT_FLOAT_EQ(gc.StopObjLength(), 1.5f * 1034);
}

TEST(StageLayout, ScrollRangesByScrollType) {
    using T = ConstValue::ScrollType;
    const float S = 1034, N = 5;
    struct Case {
        T type;
        float y;
        bool scrolls;
        float start;
    } cases[] = {
        {T::Scroll, 0.4f * S + 150 - 0.5f, false, 0.4f},
        {T::Scroll, 0.4f * S + 150, true, 0.4f},
        {T::Scroll, 2000, true, 0.4f},
        {T::Scroll, (N - 0.6f) * S + 150, true, 0.4f},
        {T::Scroll, (N - 0.6f) * S + 151, false, 0.4f},
        {T::ScrollCar, 149, false, 0},
        {T::ScrollCar, 150, true, 0},
        {T::ScrollCar, (N - 1) * S + 150, true, 0},
        {T::ScrollCar, (N - 1) * S + 151, false, 0},
        {T::Switching, 2000, false, 0},
    };
    for (const Case& c : cases) {
        BareStage stage(5, 1, c.type);
        stage.playerAt(c.y);
        stage.gc->changeSceneCheck();
        float expected = c.scrolls ? -667 - c.y + S * c.start + 150 : -667;
        for (auto* rect : {stage.worlds[0], stage.backgrounds[0], stage.worlds[1], stage.overlay})
            EXPECT_NEAR(rect->localPosition().y, expected, 0.01f) << static_cast<int>(c.type) << " y=" << c.y;
        EXPECT_FLOAT_EQ(stage.worlds[0]->localPosition().x, -375);
        if (c.scrolls) {
            // The player stays scrollStart of a section above the canvas's bottom.
            EXPECT_NEAR(stage.player->position().y - stage.canvas->position().y + 667, S * c.start + 150,
                        0.01f);
        }
    }
}

TEST(StageLayout, SectionChangesOnePerFrameWithTheirPopTimers) {
    BareStage stage;
    GameController& gc = *stage.gc;
    gc.EnemyMgr = std::make_unique<EnemyManager>(gc, 3);
    auto& timers = gc.EnemyMgr->PopTimerList;
    timers.emplace(1, Timer(4001.0f));
    const float S = gc.SceneSizeY();

    // Rushing up into section 3 changes the section over two frames.
    stage.playerAt(150 + 2.5f * S);
    gc.changeSceneCheck();
    EXPECT_EQ(gc.NowScene, 2);
    EXPECT_TRUE(timers.at(1).IsPause());
    ASSERT_TRUE(timers.count(2));
    EXPECT_FLOAT_EQ(timers.at(2).ElapMilliseconds, 4002);
    gc.changeSceneCheck();
    EXPECT_EQ(gc.NowScene, 3);
    EXPECT_TRUE(timers.at(2).IsPause());
    gc.changeSceneCheck();
    EXPECT_EQ(gc.NowScene, 3);

    // Walking back down pauses the upper section's timer and restarts the lower one's.
    stage.playerAt(150 + 1.5f * S);
    gc.changeSceneCheck();
    EXPECT_EQ(gc.NowScene, 2);
    EXPECT_TRUE(timers.at(3).IsPause());
    EXPECT_FALSE(timers.at(2).IsPause());

    // At the top of the scrolling range the player is in the last section, never beyond.
    stage.playerAt(150 + 4.4f * S);
    for (int i = 0; i < 6; ++i) gc.changeSceneCheck();
    EXPECT_EQ(gc.NowScene, 5);
    // Below the scrolling range nothing changes, and the section never goes below 1.
    stage.playerAt(100);
    gc.NowScene = 1;
    gc.changeSceneCheck();
    EXPECT_EQ(gc.NowScene, 1);
}

namespace {
/// A bare stage with the game-wide state (master data) and a parts manager.
struct StageWithData : BareStage {
    AppData* app = nullptr;
    StageWithData() {
        app = eng::GameObject::Create("AppData")->AddComponent<AppData>();
        app->AreaId = 1;
        app->StageId = 1;
        gc->PartsMgr = std::make_unique<PartsManager>(*gc);
    }
    PartsEntity wall(int scene, int seq, float minY, float minX = 0.1f) {
        PartsEntity p;
        p.AreaId = 1;
        p.StageId = 1;
        p.SceneId = scene;
        p.FloorId = 1;
        p.SequenceNo = seq;
        p.TemplateIndex = 2;  // Templates/S5/Parts/PartsWall
        p.SceneAnchorMinX = minX;
        p.SceneAnchorMaxX = minX + 0.1f;
        p.SceneAnchorMinY = minY;
        p.SceneAnchorMaxY = minY + 0.1f;
        p.CanvasPattern = ConstValue::CanvasPattern::BackGround;
        p.CreateStartRank = 1;
        return p;
    }
    bool exists(const std::string& name) { return eng::GameObject::Find(name) != nullptr; }
};
}  // namespace

TEST(StageLayout, RowsAreCreatedOneSectionAheadInOrder) {
    StageWithData stage;
    GameController& gc = *stage.gc;
    const float S = gc.SceneSizeY();
    // Rows handed over out of order come back ordered by height, then sequence number.
    stage.gc->PartsMgr->SetPatsData(
        2, {stage.wall(2, 3, 0.5f), stage.wall(2, 2, 0.0f, 0.5f), stage.wall(2, 1, 0.0f),
            stage.wall(2, 4, 0.9f), stage.wall(2, 5, 0.6f)});
    GimmickEntity g;
    g.SceneId = 2;
    g.SceneAnchorMinY = 0.5f;
    gc.GimmickList[2] = {g};
    PopItemEntity item;
    item.SceneId = 2;
    item.PopItemId = {-1};
    item.Probability = {100};
    item.PopPositionY = 0.45f;
    gc.PopItemList[2] = {item};

    // Below the scrolling start nothing is created.
    stage.playerAt(150 + 0.39f * S);
    gc.changeSceneCheck();
    EXPECT_FALSE(stage.exists("Parts2,1"));
    // The first scrolling frame (0.4 of section 1) creates the rows at y = 0 of section 2, both in the same
    // frame and in sequence-number order.
    stage.playerAt(150 + 0.4f * S);
    gc.changeSceneCheck();
    EXPECT_TRUE(stage.exists("Parts2,1"));
    EXPECT_TRUE(stage.exists("Parts2,2"));
    EXPECT_FALSE(stage.exists("Parts2,3"));
    EXPECT_EQ(gc.PopItemList.count(2), 1u);
    ASSERT_EQ(gc.PartsMgr->PartsDict.at(2).size(), 3u);
    EXPECT_EQ(gc.PartsMgr->PartsDict.at(2).front().SequenceNo, 3);
    // Half-way up section 1: the rows at 0.45 and 0.5 of section 2.
    stage.playerAt(150 + 0.5f * S);
    gc.changeSceneCheck();
    EXPECT_TRUE(stage.exists("Parts2,3"));
    EXPECT_EQ(gc.GimmickList.count(2), 0u);
    EXPECT_EQ(gc.PopItemList.count(2), 0u);
    EXPECT_FALSE(stage.exists("Parts2,5"));
    // A row still too high holds back the rows behind it.
    stage.playerAt(150 + 0.95f * S);
    gc.changeSceneCheck();
    EXPECT_TRUE(stage.exists("Parts2,5"));
    EXPECT_TRUE(stage.exists("Parts2,4"));
    EXPECT_EQ(gc.PartsMgr->PartsDict.count(2), 0u);
}

TEST(StageLayout, FloorOutsideTheStageIsReportedAndSkipped) {
    BareStage stage(5, 1);
    GameController& gc = *stage.gc;
    auto* rt = play_test::makeRect("Obj", stage.worlds[0], {10, 10});
    int errors = eng::Log::ErrorCount();
    gc.AddCanvasList(2, rt, nullptr);
    gc.AddStageSortList(0, rt);
    gc.AddCanvasList(3, rt, nullptr);
    EXPECT_EQ(eng::Log::ErrorCount(), errors + 3);
    EXPECT_TRUE(gc.stageSortList[1].empty());
    EXPECT_EQ(gc.stageSortList.count(2), 0u);
    gc.AddCanvasList(1, rt, nullptr);
    EXPECT_EQ(gc.stageSortList[1].size(), 1u);
    gc.AddCanvasList(1, rt, nullptr);  // once per floor
    EXPECT_EQ(gc.stageSortList[1].size(), 1u);
    gc.RemoveCanvasList(1, rt);
    EXPECT_TRUE(gc.stageSortList[1].empty());
    gc.RemoveCanvasList(1, rt);  // an absent key is ignored
}
