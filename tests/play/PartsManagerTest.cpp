// Decorative parts: the circling-rank gate, placement by canvas pattern, sizes and colliders following the
// anchors, mirroring, floor images, shadows, and a template without size.
#include <gtest/gtest.h>

#include "core/AppData.h"
#include "engine/core/Log.h"
#include "engine/physics/EdgeCollider2D.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/render/Canvas.h"
#include "engine/render/Image.h"
#include "gimmicks/PartsManager.h"
#include "tests/play/PlayTestSupport.h"

namespace {
// A bare stage with the save data and a PartsManager added. The controller owns the manager, and
// parts is only a shortcut to it.
struct PartsStage : play_test::BareStage {
    AppData* app = nullptr;
    PartsManager* parts = nullptr;
    PartsStage() : BareStage(5, 2) {
        app = eng::GameObject::Create("AppData")->AddComponent<AppData>();
        // The same area and stage numbers as in the rows made below.
        app->AreaId = 1;
        app->StageId = 1;
        gc->PartsMgr = std::make_unique<PartsManager>(*gc);
        parts = gc->PartsMgr.get();
    }
    // Makes a part row for section 3 that a test then adjusts. Since the section is not the first,
    // a part's y must include the two sections below it.
    static PartsEntity row(int tpl, ConstValue::CanvasPattern pattern, float x0, float y0, float x1, float y1,
                           int floor = 1) {
        PartsEntity p;
        p.AreaId = 1;
        p.StageId = 1;
        p.SceneId = 3;
        p.FloorId = floor;
        p.SequenceNo = 12;
        p.TemplateIndex = tpl;
        p.SceneAnchorMinX = x0;
        p.SceneAnchorMinY = y0;
        p.SceneAnchorMaxX = x1;
        p.SceneAnchorMaxY = y1;
        p.CanvasPattern = pattern;
        p.CreateStartRank = 1;
        return p;
    }
};
constexpr int WALL = 2, TREE = 5;
using P = ConstValue::CanvasPattern;
}  // namespace

// Checks the rank rule by itself first, then through CreateParts, which returns null for a part
// the rank rules out.
TEST(PartsManager, CirclingRankGate) {
    // Both bounds are inclusive: 1 to 3 lets rank 3 in and keeps rank 4 out. An end of 0 means no
    // upper limit, so {1, 0} accepts rank 2.
    struct {
        int start, end, rank;
        bool created;
    } cases[] = {{3, 0, 2, false}, {1, 1, 2, false}, {1, 0, 2, true}, {2, 2, 2, true},
                 {0, 0, 1, true},  {2, 0, 1, false}, {1, 3, 3, true}, {1, 3, 4, false}};
    for (auto c : cases) {
        PartsEntity p;
        p.CreateStartRank = c.start;
        p.CreateEndRank = c.end;
        EXPECT_EQ(PartsManager::IsCreateRank(p, c.rank), c.created)
            << c.start << ".." << c.end << " at " << c.rank;
    }
    PartsStage s;
    // The rank comes from the save, so it must be set before CreateParts: start rank 3 is refused
    // at 2, start rank 1 passes.
    s.app->SaveData().SetCirclingRank(2);
    auto p = PartsStage::row(WALL, P::BackGround, 0.1f, 0.1f, 0.2f, 0.2f);
    p.CreateStartRank = 3;
    EXPECT_EQ(s.parts->CreateParts(p), nullptr);
    p.CreateStartRank = 1;
    EXPECT_NE(s.parts->CreateParts(p), nullptr);
}

// The inputs are maximum minus minimum on each axis. An axis is flipped only when its difference
// is negative and the other's is not; with both negative the part stays as it is. A flipped scale
// has a z of 0, an unflipped one a z of 1.
TEST(PartsManager, MirrorScaleTable) {
    struct {
        float dx, dy;
        eng::Vec3 scale;
    } cases[] = {{0.1f, -0.1f, {1, -1, 0}}, {0, -0.1f, {1, -1, 0}},    {-0.1f, 0.1f, {-1, 1, 0}},
                 {-0.1f, 0, {-1, 1, 0}},    {-0.1f, -0.1f, {1, 1, 1}}, {0.1f, 0.1f, {1, 1, 1}},
                 {0, 0, {1, 1, 1}}};
    for (auto c : cases) EXPECT_EQ(PartsManager::MirrorScale(c.dx, c.dy), c.scale) << c.dx << "," << c.dy;
}

TEST(PartsManager, BackgroundWallFollowsItsAnchors) {
    PartsStage s;
    // The width and height of one section, from which the expected sizes and positions are worked
    // out.
    const float W = 750, H = 1034;
    auto p = PartsStage::row(WALL, P::BackGround, 0.2f, 0.5f, 0.6f, 0.75f, 2);
    p.ImagePath = "house";
    eng::GameObject* obj = s.parts->CreateParts(p);
    ASSERT_NE(obj, nullptr);
    EXPECT_EQ(obj->name, "Parts3,12");
    // Floors count from 1 but this list from 0, so floor 2 is entry 1.
    EXPECT_EQ(obj->transform().parent(), s.gc->BgPartsContainerList[1].Get());
    auto* rt = obj->rectTransform();
    // The anchors span 0.6 - 0.2 = 0.4 of the width, 300 units, and 0.25 of the height, 258.5
    // units.
    EXPECT_NEAR(rt->rect().width, 0.4f * W, 0.01f);
    EXPECT_NEAR(rt->rect().height, 0.25f * H, 0.01f);
    eng::Vec3 pos = rt->localPosition();
    // A part sits at the middle of its x anchors and at the lower y anchor: x is 0.4 * 750 = 300,
    // y is 2.5 * 1034 + 150 = 2735.
    EXPECT_NEAR(pos.x, 0.4f * W, 0.01f);
    EXPECT_NEAR(pos.y, (3 - 1 + 0.5f) * H + 150, 0.01f);
    EXPECT_EQ(rt->localScale(), eng::Vec3(1, 1, 1));
    // The outline spans the part; the wall is on the second floor's wall layer.
    auto* poly = obj->GetComponent<eng::PolygonCollider2D>();
    ASSERT_NE(poly, nullptr);
    // Points are relative to that bottom middle, so x runs from -150 to 150 and y from 0 to 258.5.
    std::vector<eng::Vec2> expected{
        {-0.2f * W, 0}, {0.2f * W, 0}, {0.2f * W, 0.25f * H}, {-0.2f * W, 0.25f * H}};
    // The loop reads four points, so a shorter path has to stop the test here.
    ASSERT_EQ(poly->GetPath(0).size(), 4u);
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_NEAR(poly->GetPath(0)[i].x, expected[i].x, 0.05f);
        EXPECT_NEAR(poly->GetPath(0)[i].y, expected[i].y, 0.05f);
    }
    EXPECT_EQ(obj->layer(), static_cast<int>(ConstValue::GameLayer::Wall2F));
    auto* image = obj->transform().Find("Image")->gameObject().GetComponent<eng::Image>();
    EXPECT_TRUE(image->enabled());
    ASSERT_TRUE(image->sprite);
    // A floor-2 background part shows at half alpha while the player is on floor 1.
    EXPECT_FLOAT_EQ(image->color.a, 0.5f);
    // Unlike the containers, this list is indexed by the floor number itself.
    EXPECT_EQ(s.gc->ImageinFloor[2].size(), 1u);
}

// Covers the two cases in the scene: only y reversed, which flips the part, and both axes
// reversed, which cancels out.
TEST(PartsManager, MirroredWhenAMaximumIsBelowItsMinimum) {
    PartsStage s;
    auto flipped = s.parts->CreateParts(PartsStage::row(WALL, P::BackGround, 0.2f, 0.5f, 0.4f, 0.3f));
    ASSERT_NE(flipped, nullptr);
    EXPECT_EQ(flipped->transform().localScale(), eng::Vec3(1, -1, 0));
    // A reversed part is still placed by its lower edge, here the maximum anchor 0.3: 2.3 * 1034 +
    // 150 = 2528.2.
    EXPECT_NEAR(flipped->transform().localPosition().y, (2 + 0.3f) * 1034 + 150, 0.01f);
    auto both = s.parts->CreateParts(PartsStage::row(WALL, P::BackGround, 0.4f, 0.5f, 0.2f, 0.3f));
    EXPECT_EQ(both->transform().localScale(), eng::Vec3(1, 1, 1));
}

// Equal minimum and maximum anchors describe a point with no area to stretch over, so the size and
// collider must stay those of the template.
TEST(PartsManager, PointPartInTheWorldKeepsItsTemplate) {
    PartsStage s;
    // The stage and the row each have a shadow flag, and the test sets both.
    s.gc->stageData->ShadowFlag = true;
    auto p = PartsStage::row(TREE, P::World, 0.5f, 0.25f, 0.5f, 0.25f, 2);
    p.ShadowFlag = true;
    eng::GameObject* tree = s.parts->CreateParts(p);
    ASSERT_NE(tree, nullptr);
    EXPECT_EQ(tree->transform().parent(), s.worlds[1]);
    EXPECT_EQ(tree->transform().localPosition(), s.gc->GetPos(0.5f, 0.25f, 3));
    auto* child = tree->transform().GetChild(0)->gameObject().rectTransform();
    EXPECT_FLOAT_EQ(child->rect().width, 120);
    EXPECT_FLOAT_EQ(child->rect().height, 160);
    auto* poly = tree->GetComponentInChildren<eng::PolygonCollider2D>();
    ASSERT_NE(poly, nullptr);
    EXPECT_EQ(poly->GetPath(0)[2], eng::Vec2(18, 36));  // unchanged
    EXPECT_EQ(poly->gameObject().layer(), static_cast<int>(ConstValue::GameLayer::Wall2F));
    // Registered for the second floor's drawing order, on its sorting layer.
    ASSERT_EQ(s.gc->stageSortList[2].size(), 1u);
    // This list too is indexed by the floor number, while worlds and ShadowContainerList count
    // from 0.
    EXPECT_EQ(s.gc->stageSortList[2][0].Get(), &tree->transform());
    EXPECT_EQ(child->gameObject().GetComponent<eng::Canvas>()->sortingLayerName, "ObjTop");
    // The shadow lies in the floor's shadow container, shown.
    ASSERT_EQ(s.gc->ShadowContainerList[1]->childCount(), 1);
    auto* shadow = s.gc->ShadowContainerList[1]->GetChild(0)->gameObject().GetComponent<eng::Image>();
    EXPECT_TRUE(shadow->enabled());
}

namespace {
// Replaces only the template lookup, so the real placement code runs on a template whose rectangle
// has no size on one axis. The index 99 passed below is therefore not used to find it.
class ZeroSizeParts : public PartsManager {
public:
    using PartsManager::PartsManager;

protected:
    std::string resourcePath(int) override { return "Templates/Test/PartsZeroSize"; }
};
}  // namespace

TEST(PartsManager, TemplateWithoutSizeKeepsItsShapeOnThatAxis) {
    PartsStage s;
    ZeroSizeParts parts(*s.gc);
    // The counter runs on for the whole program, so only the difference to this value says
    // anything.
    int warnings = eng::Log::WarningCount();
    eng::GameObject* obj = parts.CreateParts(PartsStage::row(99, P::BackGround, 0.1f, 0.1f, 0.3f, 0.2f));
    ASSERT_NE(obj, nullptr);
    EXPECT_EQ(eng::Log::WarningCount(), warnings + 1);
    auto* edge = obj->GetComponent<eng::EdgeCollider2D>();
    ASSERT_EQ(edge->pointCount(), 2);
    // Scaling divides the new size by the template's. With a width of 0 that cannot be done, so x
    // keeps its 10, while y still stretches to 0.1 * 1034 = 103.4.
    EXPECT_FLOAT_EQ(edge->points()[1].x, 10);  // no width to scale from: kept
    EXPECT_NEAR(edge->points()[1].y, 0.1f * 1034, 0.05f);
    // Dividing zero by a zero width would give NaN, which this catches.
    EXPECT_TRUE(std::isfinite(edge->points()[0].x));
}
