// Items placed by the play controller: the choice of a row's item (rare first, the bag for a masked row), the
// slingshot bullets topped up at the start, and the fall of a dropped item.
#include <gtest/gtest.h>

#include "core/AppData.h"
#include "gimmicks/PopItemManager.h"
#include "tests/play/PlayTestSupport.h"

namespace {
/// Every item id loads a plain object; the ids asked for are recorded.
class RecordingItems : public PopItemManager {
public:
    std::vector<int> asked;

protected:
    std::string resourcePath(int index) override {
        asked.push_back(index);
        return "Templates/Test/PopItemPlain";
    }
};

struct ItemStage : play_test::BareStage {
    AppData* app = nullptr;
    RecordingItems* items = nullptr;
    ItemStage() {
        app = eng::GameObject::Create("AppData")->AddComponent<AppData>();
        app->AreaId = 1;
        app->StageId = 1;
        auto mgr = std::make_unique<RecordingItems>();
        items = mgr.get();
        gc->PopItemMgr = std::move(mgr);
    }
    int itemCount() const { return gc->BgItemContainerList[0]->childCount(); }
};

PopItemEntity itemRow(std::vector<int> ids, std::vector<int> probability, bool mask = false) {
    PopItemEntity p;
    p.SceneId = 2;
    p.FloorId = 1;
    p.PopItemId = std::move(ids);
    p.Probability = std::move(probability);
    p.MaskFlag = mask;
    p.PopPositionX = 0.2f;
    p.PopPositionY = 0.5f;
    return p;
}
}  // namespace

TEST(PopItemPlacement, RowChoosesTheRareItemFirstAndTheBagWhenMasked) {
    ItemStage s;
    s.gc->createPopItem(itemRow({5, 12}, {0, 100}));
    ASSERT_EQ(s.itemCount(), 1);
    EXPECT_EQ(s.items->asked.back(), 5);  // the rare first id, whatever the probabilities
    auto* item = s.gc->BgItemContainerList[0]->GetChild(0);
    EXPECT_EQ(item->localPosition(), s.gc->GetPos(0.2f, 0.5f, 2));
    // Once the rare item is taken, the row draws by probability.
    s.app->SaveData().ChangeRareItem(1, 1);
    s.gc->createPopItem(itemRow({5, 12}, {0, 100}));
    EXPECT_EQ(s.items->asked.back(), 12);
    // A masked row shows the bag (template 0); an empty draw creates nothing.
    s.gc->createPopItem(itemRow({6}, {100}, true));
    EXPECT_EQ(s.items->asked.back(), 0);
    int before = s.itemCount();
    s.gc->createPopItem(itemRow({6}, {0}));
    EXPECT_EQ(s.itemCount(), before);
}

TEST(PopItemPlacement, SlingshotBulletsToppedUpToTen) {
    struct {
        int held;
        int fives, ones;
        int stage;
    } cases[] = {{7, 0, 3, 1}, {3, 1, 2, 1}, {10, 0, 0, 1}, {12, 0, 0, 1}, {0, 2, 0, 1}, {3, 0, 0, 0}};
    for (auto c : cases) {
        ItemStage s;
        s.app->StageId = c.stage;
        s.app->SaveData().SetPossessionBullet(1, c.held);
        s.gc->StartCoroutine(s.gc->setPopSlingshotBullet());
        s.harness.Frames(12);
        int fives = 0, ones = 0;
        for (int id : s.items->asked) (id == 2 ? fives : ones) += 1;
        EXPECT_EQ(s.itemCount(), c.fives + c.ones) << c.held;
        EXPECT_EQ(fives, c.fives > 0 ? 1 : 0) << c.held;  // the template of each id is loaded once
        if (s.itemCount() > 0) {
            // All on one free spot in the left of the lower half of section 1.
            eng::Vec3 p = s.gc->BgItemContainerList[0]->GetChild(0)->localPosition();
            EXPECT_GE(p.x, 0.1f * 750 - 0.01f);
            EXPECT_LE(p.x, 0.5f * 750 + 0.01f);
            EXPECT_GE(p.y, 150 + 0.1f * 1034 - 0.01f);
            EXPECT_LE(p.y, 150 + 0.5f * 1034 + 0.01f);
            for (int i = 1; i < s.itemCount(); ++i)
                EXPECT_EQ(s.gc->BgItemContainerList[0]->GetChild(i)->localPosition(), p);
        }
    }
}

TEST(PopItemPlacement, DroppedItemFallsOverFiveFrames) {
    ItemStage s;
    s.gc->DropAction(false, -1, {100, 500, 0}, false, 60, 1, 0);  // -1: nothing
    s.harness.Frames(8);
    EXPECT_EQ(s.itemCount(), 0);
    s.gc->DropAction(false, 3, {100, 500, 0}, false, 60, 1, 30);
    ASSERT_EQ(s.itemCount(), 1);
    eng::Transform* item = s.gc->BgItemContainerList[0]->GetChild(0);
    EXPECT_EQ(item->localPosition(), eng::Vec3(100, 560, 0));
    EXPECT_EQ(item->localEulerAngles().z, 30);
    s.harness.Frames(3);
    EXPECT_LT(item->localPosition().y, 560);
    s.harness.Frames(5);
    EXPECT_NEAR(item->localPosition().y, 500, 0.01f);
    // An item taken during its fall ends the fall.
    s.gc->DropAction(false, 3, {200, 500, 0}, false, 60, 1, 0);
    eng::GameObject::Destroy(&s.gc->BgItemContainerList[0]->GetChild(1)->gameObject());
    s.harness.Frames(8);
    EXPECT_EQ(s.itemCount(), 1);
}
