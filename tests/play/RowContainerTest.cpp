// Where a stage row is made: a part and a gimmick of the same canvas pattern and floor land in the same
// container, and both move their shadow into the floor's shadow container when the stage and the row have
// shadows.
#include <gtest/gtest.h>

#include <functional>

#include "engine/render/Image.h"
#include "gimmicks/PartsManager.h"
#include "tests/play/GimmickTestSupport.h"

namespace {
using P = ConstValue::CanvasPattern;
// Both factories load this one template, so a part and a gimmick can differ in parent or shadow
// only through the code that makes them. Its root needs a child named Shadow with an Image, since
// the case without shadow looks it up by that name.
constexpr const char* kTemplate = "Templates/Test/RowWithShadow";

class ShadowParts : public PartsManager {
public:
    using PartsManager::PartsManager;

protected:
    std::string resourcePath(int) override { return kTemplate; }
};

class ShadowGimmicks : public GimmickManager {
protected:
    std::string resourcePath(int) override { return kTemplate; }
};

struct RowStage : play_test::GimmickStage {
    eng::Transform* itemBefore = nullptr;
    // The bare stage has no container for BgBeforeItemBefore, so one is made here on the overlay.
    // The stage's own ShadowFlag is switched on for good, which leaves the row's flag to decide
    // whether a shadow moves.
    RowStage() : GimmickStage(5, 2) {
        gc->GimmickMgr = std::make_unique<ShadowGimmicks>();
        gc->PartsMgr = std::make_unique<ShadowParts>(*gc);
        itemBefore = &play_test::makeRect("BgBeforeItemBeforeContainer", overlay, {750, 1034})->transform();
        gc->BgBeforeItemBeforeContainer = itemBefore;
        gc->stageData->ShadowFlag = true;
    }
    // The floor counts from 1, while the container lists count from 0: floor 2 belongs to index 1.
    eng::GameObject* part(P pattern, int floor, bool shadow) {
        PartsEntity p;
        p.AreaId = 2;
        p.StageId = 2;
        p.SceneId = 2;
        p.FloorId = floor;
        p.SceneAnchorMinX = p.SceneAnchorMaxX = 0.5f;
        p.SceneAnchorMinY = p.SceneAnchorMaxY = 0.5f;
        p.CanvasPattern = pattern;
        p.ShadowFlag = shadow;
        p.CreateStartRank = 1;
        return gc->PartsMgr->CreateParts(p);
    }
    /// The gimmick made in `container` (the gimmick factory returns nothing): its last child, when one was
    /// added.
    eng::GameObject* gimmick(P pattern, int floor, bool shadow, eng::Transform* container) {
        GimmickEntity g = play_test::gimmickRow(22, {0.5f, 0.5f}, {0.5f, 0.5f}, "", 2, floor);
        g.CanvasPattern = pattern;
        g.ShadowFlag = shadow;
        // Counted before the gimmick is made, because the old count is also the index of the new
        // last child: with 0 children before, it is GetChild(0). A gimmick that lands in another
        // container leaves the count as it was, and the null result fails the test.
        const int before = container ? container->childCount() : 0;
        gc->createGimmick(g);
        if (!container || container->childCount() != before + 1) return nullptr;
        return &container->GetChild(before)->gameObject();
    }
};
}  // namespace

TEST(RowContainer, PartsAndGimmicksPickTheSameContainerAndMoveTheirShadowAlike) {
    struct Case {
        P pattern;
        int floor;
        bool shadow;
        std::function<eng::Transform*(RowStage&)> container;
    };
    // The containers are looked up through functions because each run builds its own stage. The
    // last case keeps the stage's shadows on and turns off only the row's.
    const Case cases[] = {
        {P::BackGround, 2, true, [](RowStage& s) { return s.gc->BgPartsContainerList[1].Get(); }},
        {P::World, 2, true, [](RowStage& s) { return s.worlds[1]; }},
        {P::WorldOverLay, 1, true, [](RowStage& s) { return s.gc->OverLayObjContainer.Get(); }},
        {P::BgBeforeItem, 2, true, [](RowStage& s) { return s.gc->BgBeforeItemContainerList[1].Get(); }},
        {P::BgBeforeShadow, 1, true, [](RowStage& s) { return s.gc->BgBeforeShadowContainerList[0].Get(); }},
        {P::BgBeforeItemBefore, 2, true, [](RowStage& s) { return s.itemBefore; }},
        {P::BackGround, 1, false, [](RowStage& s) { return s.gc->BgPartsContainerList[0].Get(); }},
    };
    for (const Case& c : cases) {
        for (bool asPart : {true, false}) {
            SCOPED_TRACE(std::string(asPart ? "part" : "gimmick") + " of pattern " +
                         std::to_string(static_cast<int>(c.pattern)) + " on floor " +
                         std::to_string(c.floor) + (c.shadow ? " with its shadow" : " without shadow"));
            // A fresh stage for each run, so the shadow container starts empty and a count of 1
            // can only come from this object.
            RowStage s;
            eng::Transform* container = c.container(s);
            eng::Transform* shadows = s.gc->ShadowContainerList[c.floor - 1].Get();
            eng::GameObject* obj = asPart ? s.part(c.pattern, c.floor, c.shadow)
                                          : s.gimmick(c.pattern, c.floor, c.shadow, container);
            ASSERT_NE(obj, nullptr);
            EXPECT_EQ(obj->transform().parent(), container);
            ASSERT_EQ(shadows->childCount(), c.shadow ? 1 : 0);
            // A moved shadow is the single child of the floor's shadow container; one that was not
            // moved still hangs under its own object, with its image disabled.
            eng::GameObject* shadow = c.shadow ? &shadows->GetChild(0)->gameObject()
                                               : &obj->transform().Find("Shadow")->gameObject();
            EXPECT_EQ(shadow->GetComponent<eng::Image>()->enabled(), c.shadow);
        }
    }
}
