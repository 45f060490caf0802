// The gimmick factory: which rows exist in the cycle, where a row's object is placed and how big, its
// mirroring, its colliders fitted and put on the row's floor; rows lacking a required key are skipped.
#include <gtest/gtest.h>

#include "engine/physics/BoxCollider2D.h"
#include "tests/play/GimmickTestSupport.h"

namespace {
using play_test::gimmickRow;

/// Every template index loads the plain test gimmick (100 x 50, a box collider on HardGimmick1F).
class PlainGimmicks : public GimmickManager {
protected:
    std::string resourcePath(int) override { return "Templates/Test/GimmickPlain"; }
};

struct FactoryStage : play_test::GimmickStage {
    FactoryStage() : GimmickStage(5, 2) { gc->GimmickMgr = std::make_unique<PlainGimmicks>(); }
};
}  // namespace

TEST(GimmickFactory, CirclingRankRangeDecidesWhetherARowExists) {
    struct Case {
        const char* list;
        int rank;
        bool created;
    } cases[] = {{"22/2", 1, false},     {"22/2", 2, true},       {"22/2", 5, true},
                 {"22/1,22/3", 3, true}, {"22/1,22/3", 4, false}, {"", 9, true}};
    for (const Case& c : cases) {
        FactoryStage s;
        s.app->SaveData().SetCirclingRank(c.rank);
        s.gc->createGimmick(gimmickRow(22, {0.2f, 0.5f}, {0.2f, 0.5f}, c.list));
        EXPECT_EQ(s.createdCount(), c.created ? 1 : 0) << c.list << " at rank " << c.rank;
    }
}

TEST(GimmickFactory, PlacementSizeMirroringAndColliders) {
    struct Case {
        const char* what;
        eng::Vec2 min, max;
        int floor;
        eng::Vec3 pos;   // in section 2
        eng::Vec2 size;  // of the placed rectangle
        eng::Vec3 scale;
        eng::Vec2 box;  // the collider's size after fitting
        int layer;
    };
    const float W = 750, H = 1334 - 300;
    auto at = [&](float x, float y) { return eng::Vec3{x * W, (1 + y) * H + 150, 0}; };
    const Case cases[] = {
        {"a point keeps its size and colliders, scaled by the stage",
         {0.2f, 0.5f},
         {0.2f, 0.5f},
         1,
         at(0.2f, 0.5f),
         {100, 50},
         {1.5f, 1.5f, 1.5f},
         {100, 50},
         29},
        {"a span is placed at its middle and bottom",
         {0.2f, 0.4f},
         {0.6f, 0.5f},
         1,
         at(0.4f, 0.4f),
         {0.4f * W, 0.1f * H},
         {1, 1, 1},
         {0.4f * W, 0.1f * H},
         29},
        {"right to left mirrors on x",
         {0.8f, 0.4f},
         {0.2f, 0.5f},
         1,
         at(0.5f, 0.4f),
         {0.6f * W, 0.1f * H},
         {-1, 1, 1},
         {0.6f * W, 0.1f * H},
         29},
        {"top to bottom mirrors on y",
         {0.2f, 0.5f},
         {0.6f, 0.4f},
         1,
         at(0.4f, 0.4f),
         {0.4f * W, 0.1f * H},
         {1, -1, 1},
         {0.4f * W, 0.1f * H},
         29},
        {"on floor 2 the collider takes the floor's layer",
         {0.2f, 0.4f},
         {0.6f, 0.5f},
         2,
         at(0.4f, 0.4f),
         {0.4f * W, 0.1f * H},
         {1, 1, 1},
         {0.4f * W, 0.1f * H},
         28},
    };
    for (const Case& c : cases) {
        FactoryStage s;
        s.gc->StageScale = {1.5f, 1.5f, 1};
        s.gc->createGimmick(gimmickRow(22, c.min, c.max, "", 2, c.floor));
        ASSERT_EQ(s.createdCount(c.floor), 1) << c.what;
        eng::Transform* t = s.created(0, c.floor);
        EXPECT_NEAR(t->localPosition().x, c.pos.x, 0.01f) << c.what;
        EXPECT_NEAR(t->localPosition().y, c.pos.y, 0.01f) << c.what;
        auto* rt = dynamic_cast<eng::RectTransform*>(t);
        EXPECT_NEAR(rt->rect().width, c.size.x, 0.01f) << c.what;
        EXPECT_NEAR(rt->rect().height, c.size.y, 0.01f) << c.what;
        EXPECT_EQ(t->localScale(), c.scale) << c.what;
        auto* box = t->gameObject().GetComponent<eng::BoxCollider2D>();
        EXPECT_NEAR(box->size().x, c.box.x, 0.01f) << c.what;
        EXPECT_NEAR(box->size().y, c.box.y, 0.01f) << c.what;
        EXPECT_EQ(t->gameObject().layer(), c.layer) << c.what;
    }
}

TEST(GimmickFactory, ARowLackingARequiredKeyIsSkippedAtLoadAndAtCreation) {
    FactoryStage s;
    s.gc->createGimmick(gimmickRow(38, {0.5f, 0.5f}, {0.5f, 0.5f}, "5/3"));  // a sign without its text
    s.gc->createGimmick(gimmickRow(32, {0, 0.5f}, {1, 0.52f}, ""));  // a time-stop line without direction
    EXPECT_EQ(s.createdCount(), 0);
    EXPECT_FALSE(s.gc->CheckGimmickRow(gimmickRow(41, {0.5f, 0.5f}, {0.5f, 0.5f}, "1/1,15/0")));
    EXPECT_TRUE(s.gc->CheckGimmickRow(gimmickRow(41, {0.5f, 0.5f}, {0.5f, 0.5f}, "1/1,15/0,5/111")));
}

TEST(GimmickFactory, ATemplateWithItsOwnCanvasIsFittedFromItsOwnRectangle) {
    // The fire's root carries a canvas: made outside the stage it would start as a screen-sized canvas.
    play_test::GimmickStage s;
    s.gc->createGimmick(gimmickRow(18, {0.3333f, 0.9f}, {0.6667f, 0.98f}, "", 1));
    ASSERT_EQ(s.createdCount(), 1);
    auto* box = s.created(0)->gameObject().GetComponent<eng::BoxCollider2D>();
    ASSERT_NE(box, nullptr);
    EXPECT_NEAR(box->size().x, 0.3334f * 750, 0.5f);               // the template's 150 stretched to the span
    EXPECT_NEAR(box->size().y, 50 * (0.08f * s.S()) / 120, 0.5f);  // 50 of the template's 120, at its height
}
